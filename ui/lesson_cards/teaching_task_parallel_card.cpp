// The partner groups and teachers of a new parallel teaching task.
#include "ui/lesson_cards/teaching_task_parallel_card.h"

#include "domain/project_aggregate.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui/lesson_cards/multi_entity_picker.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

// Lets the user pick partner groups and teachers for a new parallel task and previews what will be
// created. The owning form calls offer() to refill both pickers from the current group, classes
// and teacher, then show_preview() with the number of occurrences, and asks complete() before it
// allows submission. The selections live in the pickers alone, so each call reads them afresh.
TeachingTaskParallelCard::TeachingTaskParallelCard(QWidget* parent) : SectionCard(parent) {
  auto* layout = vertical_box(this, {16, 14, 16, 14}, 8);
  auto* heading = named_label(QStringLiteral("Párhuzamos kapcsolat"), QStringLiteral("SectionHeading"), this);
  layout->addWidget(heading);
  auto* text = new QLabel(QStringLiteral("A kijelölt foglalkozások csak azonos időpontban tarthatók meg."), this);
  text->setWordWrap(true);
  layout->addWidget(text);
  parallel_rule_enabled = new QCheckBox(QStringLiteral("Párhuzamos szabálykapcsolat létrehozása"), this);
  parallel_rule_enabled->setFocusPolicy(Qt::TabFocus);
  parallel_rule_enabled->setChecked(true);
  parallel_rule_enabled->setAccessibleDescription(
      QStringLiteral("Bekapcsolva létrejön a meglévő kötelező párhuzamoscsoport-szabály."));
  layout->addWidget(parallel_rule_enabled);
  auto* grid = new QGridLayout();
  grid->setColumnStretch(1, 1);
  parallel_groups = new MultiEntityPicker(QStringLiteral("Válassz további csoportot"), this);
  parallel_groups->setAccessibleName(QStringLiteral("Párhuzamos partnercsoportok"));
  parallel_teachers = new MultiEntityPicker(QStringLiteral("Válassz tagonként tanárt"), this);
  parallel_teachers->setAccessibleName(QStringLiteral("Párhuzamos tagok tanárai"));
  grid->addWidget(new QLabel(QStringLiteral("További csoportok"), this), 0, 0);
  grid->addWidget(parallel_groups, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("További tagok tanárai"), this), 1, 0);
  grid->addWidget(parallel_teachers, 1, 1);
  layout->addLayout(grid);
  parallel_warning = new WarningBanner(
      QStringLiteral("A kártyák létrejönnek, de a rendszer nem fogja őket automatikusan azonos időponthoz kötni."),
      this);
  // Matches the checkbox, which starts checked; show_preview shows the banner once the rule is
  // switched off.
  parallel_warning->hide();
  layout->addWidget(parallel_warning);
  parallel_preview = new InfoBanner(QString(), this);
  layout->addWidget(parallel_preview);
  // The card starts hidden, and the form shows it when a parallel template is chosen.
  hide();
}

// Refills both pickers while carrying the user's selections over.
void TeachingTaskParallelCard::offer(const ProjectAggregate& project, const std::optional<QString>& own_group,
                                     const QStringList& class_ids, const std::optional<QString>& primary_teacher) {
  // Both selections are copied before set_items replaces the lists they belong to.
  const QStringList groups_chosen = parallel_groups->selected_ids();
  const QStringList teachers_chosen = parallel_teachers->selected_ids();
  // Keeps the refill from triggering reactions while one picker is new and the other still old.
  // The caller therefore has to refresh the preview and submit state afterwards.
  const QSignalBlocker groups_blocker(parallel_groups);
  const QSignalBlocker teachers_blocker(parallel_teachers);
  QList<MultiEntityItem> groups;
  for (const Group* candidate : by_name(project.groups)) {
    const QStringList sources = candidate->class_ids();
    const bool covers = std::all_of(class_ids.begin(), class_ids.end(),
                                    [&sources](const QString& id) { return sources.contains(id); });
    // A partner group must cover all the classes and differ from the task's own group. Without an
    // own group the comparison holds for every candidate. Inactive groups are passed on with their
    // flag rather than dropped.
    if (candidate->id != own_group && covers) {
      groups.push_back({.id = candidate->id, .label = candidate->name, .active = candidate->active});
    }
  }
  parallel_groups->set_items(groups, QSet<QString>(groups_chosen.begin(), groups_chosen.end()));
  QList<MultiEntityItem> teachers;
  for (const Teacher* record : by_name(project.teachers)) {
    if (record->id != primary_teacher) {
      teachers.push_back({.id = record->id, .label = record->name, .active = record->active});
    }
  }
  parallel_teachers->set_items(teachers, QSet<QString>(teachers_chosen.begin(), teachers_chosen.end()));
}

// Every member gets the full split: two partner groups and 3 occurrences give (1 + 2) * 3 = 9
// cards. The teacher count is shown separately so that a mismatch with the groups can be seen.
void TeachingTaskParallelCard::show_preview(int occurrences) {
  const int partner_groups = static_cast<int>(parallel_groups->selected_ids().size());
  const int partner_teachers = static_cast<int>(parallel_teachers->selected_ids().size());
  const bool linked = parallel_rule_enabled->isChecked();
  parallel_warning->setVisible(!linked);
  const QString relationship = linked ? QStringLiteral("1 kötelező párhuzamos szabálykapcsolat")
                                      : QStringLiteral("0 párhuzamos szabálykapcsolat");
  parallel_preview->setText(
      QStringLiteral("Létrejön · %1 csoporttag · %2 órakártya · %3. Kiválasztott további tanárok: %4.")
          .arg(QString::number(1 + partner_groups), QString::number((1 + partner_groups) * occurrences), relationship,
               QString::number(partner_teachers)));
}

// The task's own group is required, plus at least one partner and as many further teachers as
// partner groups: two groups with one teacher fail. Only the counts are compared; which teacher
// goes with which group is not looked at here.
bool TeachingTaskParallelCard::complete(bool has_own_group) const {
  const qsizetype partners = parallel_groups->selected_ids().size();
  return has_own_group && partners > 0 && parallel_teachers->selected_ids().size() == partners;
}

}  // namespace zorvek

/*
 * Builds the form for a subject's timetable constraints and turns it back into one settings
 * object. The constructor reads the stored rules, ticks their targets (or proposes some from the
 * lesson cards), fills the widgets and only then connects the signals. From there update_enabled()
 * keeps dependent fields in step with the checkbox and the arrangement choice. The primary button
 * runs save(), which collects the ticked rows and the field values and hands them to the session's
 * rule edits. The dialog accepts only if that call returns without throwing.
 */
#include "ui/data/subject_scheduling_dialog.h"

#include "application/editing/entity_constraint_planner.h"
#include "domain/user_failure_text.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "ui/data/editor_frame.h"
#include "ui/data/named_rows.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/vertical_scroll.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace zorvek {

namespace {

// Both roles are stored on column 0 of the child items. save() relies on them to tell which id a
// ticked row stands for and which list it belongs to.
constexpr int KIND_ROLE = Qt::UserRole;
constexpr int ID_ROLE = Qt::UserRole + 1;
// Used for display, for parsing stored times and for writing them back, so a change here also
// changes what is saved and how existing rules are read.
const QString TIME_FORMAT = QStringLiteral("HH:mm");

}  // namespace

// The title is built from the constructor's parameters because the base class is initialised
// before the session and subject_id members exist.
SubjectSchedulingDialog::SubjectSchedulingDialog(MasterDataSession session_, const QString& subject_id_, QWidget* parent)
    : ConstraintsDialog(QStringLiteral("%1 órarendi korlátai")
                            .arg(record_name(session_.commands->projects().project().subjects, subject_id_,
                                             "SubjectSchedulingDialog: unknown subject")),
                        QStringLiteral("Válaszd ki, mely osztályokra vagy csoportokra vonatkozzon az idősáv és az órák "
                                       "egymás utáni elrendezése."),
                        parent),
      session(session_),
      subject_id(subject_id_) {
  fit_to_screen({760, 620, 620, 460});
  const ProjectAggregate& project = session.commands->projects().project();
  // The list has to stay alive to the end of the constructor: window_rule, arrangement_rule and
  // strength_rule below point into it.
  const QList<TimetableRule> existing = EntityConstraintPlanner(session.commands->rule_service()).subject_constraint_rules(subject_id);
  std::set<QString> class_ids;
  std::set<QString> group_ids;
  // The form has a single target list for both settings, so the targets of all found rules are
  // merged. If the time window names class A and the arrangement names class B, both start ticked.
  for (const TimetableRule& rule : existing) {
    class_ids.insert(rule.targets.classes.begin(), rule.targets.classes.end());
    group_ids.insert(rule.targets.groups.begin(), rule.targets.groups.end());
  }
  if (existing.isEmpty()) {
    // Nothing stored yet: propose the classes and groups that the subject's cards teach.
    for (const auto& [id, card] : project.lesson_cards) {
      if (card.subject_id != subject_id) continue;
      class_ids.insert(card.class_id);
      if (card.group_id) group_ids.insert(*card.group_id);
    }
  }

  auto* scroll = named(new QScrollArea(), QStringLiteral("SubjectConstraintsScrollArea"));
  make_vertical_scroll(*scroll);
  // With no minimum height and an ignored vertical size hint, the long form scrolls inside the
  // dialog instead of forcing the window to grow to its full height.
  scroll->setMinimumHeight(0);
  scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  auto* body = new QWidget();
  auto* body_layout = vertical_box(body, {0, 0, 0, 0}, 12);

  auto* targets_card = named(new QFrame(), QStringLiteral("EntityConstraintCard"));
  auto* targets_layout = vertical_box(targets_card, {16, 14, 16, 14}, 8);
  auto* heading = new QLabel(QStringLiteral("Érintett osztályok és csoportok"));
  heading->setObjectName(QStringLiteral("DataSectionSubheading"));
  targets_layout->addWidget(heading);
  targets = new QTreeWidget();
  targets->setHeaderHidden(true);
  targets->setRootIsDecorated(true);
  targets->setAccessibleName(QStringLiteral("A tantárgyi korlát érintett céljai"));
  targets->setMinimumHeight(190);
  targets->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The new items are owned by the tree through their parent. Children can be ticked but not
  // selected, and only they carry a kind and an id; the branch item is just a heading.
  const auto add_branch = [&](const QString& title, const QString& kind, const auto& rows, const std::set<QString>& checked) {
    auto* top = new QTreeWidgetItem(targets, {title});
    for (const auto& [name, id] : rows) {
      auto* child = new QTreeWidgetItem(top, {name});
      child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      child->setData(0, KIND_ROLE, kind);
      child->setData(0, ID_ROLE, id);
      child->setCheckState(0, checked.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    return top;
  };
  // The kind strings form a contract with save(), which puts "class" rows in class_ids and rows of
  // any other kind in group_ids.
  QTreeWidgetItem* classes_item =
      add_branch(QStringLiteral("Osztályok"), QStringLiteral("class"), rows_by_name(project.classes, true), class_ids);
  QTreeWidgetItem* groups_item =
      add_branch(QStringLiteral("Csoportok"), QStringLiteral("group"), rows_by_name(project.groups, true), group_ids);
  classes_item->setExpanded(true);
  // Expanded when a stored or proposed group id is among the targets, listed or not.
  groups_item->setExpanded(!group_ids.empty());
  targets_layout->addWidget(targets);
  body_layout->addWidget(targets_card);

  auto [time_card, form] = card();
  use_time_window = new QCheckBox(QStringLiteral("Csak meghatározott idősávban legyen"));
  use_time_window->setAccessibleName(QStringLiteral("Tantárgyi idősáv használata"));
  form->addRow(use_time_window);
  earliest = new QTimeEdit(QTime(8, 0));
  latest = new QTimeEdit(QTime(14, 30));
  earliest->setDisplayFormat(TIME_FORMAT);
  latest->setDisplayFormat(TIME_FORMAT);
  earliest->setAccessibleName(QStringLiteral("Tantárgyi idősáv kezdete"));
  latest->setAccessibleName(QStringLiteral("Tantárgyi idősáv vége"));
  auto* window_row = new QHBoxLayout();
  window_row->addWidget(earliest);
  window_row->addWidget(new QLabel(QStringLiteral("–")));
  window_row->addWidget(latest);
  window_row->addStretch(1);
  form->addRow(QStringLiteral("Tanítási idősáv"), window_row);
  // The second argument of each entry is the value that save() passes on and that the prefill
  // below looks up, so labels may be reworded freely but these strings may not.
  arrangement = new ComboField();
  arrangement->addItem(QStringLiteral("Nincs külön elrendezési kérés"), QStringLiteral("none"));
  arrangement->addItem(QStringLiteral("Egymás után legyenek"), QStringLiteral("required"));
  arrangement->addItem(QStringLiteral("Ne legyenek egymás után"), QStringLiteral("avoid"));
  form->addRow(QStringLiteral("Órák elrendezése"), arrangement);
  block_size = new QSpinBox();
  // The range also limits what is loaded: a stored block size of 8 would show, and then be saved,
  // as 6.
  block_size->setRange(2, 6);
  block_size->setValue(2);
  block_size->setSuffix(QStringLiteral(" tanóra"));
  form->addRow(QStringLiteral("Összefüggő blokk mérete"), block_size);
  level = new ComboField();
  level->addItem(QStringLiteral("Kötelező – nem sérthető meg"), QStringLiteral("mandatory"));
  level->addItem(QStringLiteral("Ajánlott – eltérés jelezhető"), QStringLiteral("recommended"));
  form->addRow(QStringLiteral("Korlát erőssége"), level);
  body_layout->addWidget(time_card);
  body_layout->addStretch(1);
  scroll->setWidget(body);
  content->addWidget(scroll, 1);

  const TimetableRule* window_rule = nullptr;
  const TimetableRule* arrangement_rule = nullptr;
  // The first rule of each sort wins; later ones add their targets above but do not affect the
  // fields.
  for (const TimetableRule& rule : existing) {
    if (window_rule == nullptr && rule.rule_type == u"subject_time_window") window_rule = &rule;
    if (arrangement_rule == nullptr && rule.rule_type.startsWith(u"consecutive_lessons_")) arrangement_rule = &rule;
  }
  if (window_rule != nullptr) {
    use_time_window->setChecked(true);
    earliest->setTime(QTime::fromString(window_rule->config.value(u"earliest_time").toString(), TIME_FORMAT));
    latest->setTime(QTime::fromString(window_rule->config.value(u"latest_time").toString(), TIME_FORMAT));
  }
  if (arrangement_rule != nullptr) {
    // Any consecutive_lessons_ type other than the required one selects "avoid", so a further type
    // with that prefix would need its own case here.
    arrangement->setCurrentIndex(arrangement->findData(
        arrangement_rule->rule_type == u"consecutive_lessons_required" ? QStringLiteral("required") : QStringLiteral("avoid")));
    // A missing or non-numeric block size falls back to 2, the lowest value the spin box takes.
    block_size->setValue(arrangement_rule->config.value(u"block_size").toInt(2));
  }
  // One strength field serves both settings, and the window rule decides it when both exist. With
  // a recommended window and a mandatory arrangement the field shows recommended.
  const TimetableRule* strength_rule = window_rule != nullptr ? window_rule : arrangement_rule;
  if (strength_rule != nullptr) {
    const int index = level->findData(strength_rule->requirement_level);
    // findData() gives -1 for a level the list lacks. Skipping it keeps the first entry,
    // mandatory, selected instead of blanking the field.
    if (index >= 0) level->setCurrentIndex(index);
  }
  // The signals are not connected yet, so the prefill above has not triggered this; without the
  // call, fields that do not apply would start enabled.
  update_enabled();

  connect(use_time_window, &QCheckBox::toggled, this,
          guarded("SubjectSchedulingDialog::window", [this] { update_enabled(); }));
  connect(arrangement, &QComboBox::currentIndexChanged, this,
          guarded("SubjectSchedulingDialog::arrangement", [this] { update_enabled(); }));
  // The button leads to save() and not straight to accept(), so that a refused change can keep the
  // dialog open.
  connect(buttons->primary_button, &QPushButton::clicked, this,
          guarded("SubjectSchedulingDialog::save", [this] { save(); }));
}

// Disabling a field keeps its value, so unticking and reticking the window brings back the times
// entered before.
void SubjectSchedulingDialog::update_enabled() {
  earliest->setEnabled(use_time_window->isChecked());
  latest->setEnabled(use_time_window->isChecked());
  block_size->setEnabled(arrangement->currentData().toString() != u"none");
}

// Walks both branches and gathers the ids of the ticked rows. With nothing ticked both lists stay
// empty and the call is still made, which leaves the verdict on an empty target list to
// set_subject_constraints().
void SubjectSchedulingDialog::save() {
  SubjectConstraintSettings settings;
  for (int top = 0; top < targets->topLevelItemCount(); ++top) {
    const QTreeWidgetItem* branch = targets->topLevelItem(top);
    for (int row = 0; row < branch->childCount(); ++row) {
      const QTreeWidgetItem* child = branch->child(row);
      if (child->checkState(0) != Qt::Checked) continue;
      const QString id = child->data(0, ID_ROLE).toString();
      (child->data(0, KIND_ROLE).toString() == u"class" ? settings.class_ids : settings.group_ids) << id;
    }
  }
  // The checkbox decides, not the content of the time fields. When it is off, both times keep the
  // defaults of the settings type, though the disabled fields still show hours.
  if (use_time_window->isChecked()) {
    settings.earliest_time = earliest->time().toString(TIME_FORMAT);
    settings.latest_time = latest->time().toString(TIME_FORMAT);
  }
  settings.arrangement = arrangement->currentData().toString();
  // Block size and strength are passed on even when the arrangement is "none", so the receiver has
  // to look at the arrangement first.
  settings.block_size = block_size->value();
  settings.requirement_level = level->currentData().toString();
  try {
    session.rules->set_subject_constraints(subject_id, settings);
  } catch (...) {
    // A failure is shown in the dialog and the return skips accept(), so the user's ticks and
    // values survive for another attempt.
    invalid(user_failure_text(std::current_exception()));
    return;
  }
  accept();
}

}  // namespace zorvek

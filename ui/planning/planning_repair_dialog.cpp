/*
 * Turns a repair report into a list of rows, each carrying its action's id, and finds the action
 * again by that id whenever a row, a tick or a button needs it. Changing the current row refills
 * the detail pane and the navigation button, while changing a tick re-evaluates the apply button.
 * The free functions at the top compose the texts and tolerate ids whose record is gone. The
 * outcome leaves in two ways: as ticked ids to be read after acceptance, or as a navigation signal
 * sent after rejection.
 */
#include "ui/planning/planning_repair_dialog.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_fact.h"
#include "ui/planning/screen_share_size.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zorvek {
namespace {

constexpr int ACTION_ID_ROLE = Qt::UserRole;
// The detail describes this many cards of an action and counts the rest.
constexpr qsizetype DESCRIBED_CARDS = 6;

const QString SEPARATOR = QStringLiteral(" — ");

// Puts all ids into one set, so a repeated id counts once: cards c1, c1 and c2 with rule r1 give
// 3.
qsizetype affected_count(const PlanningRepairAction& action) {
  QSet<QString> ids(action.card_ids.begin(), action.card_ids.end());
  ids.unite(QSet<QString>(action.rule_ids.begin(), action.rule_ids.end()));
  ids.unite(QSet<QString>(action.class_ids.begin(), action.class_ids.end()));
  return ids.size();
}

// An action that concerns nothing gets a single line, without a count of 0.
QString row_text(const PlanningRepairAction& action) {
  QString text = (action.selectable ? QStringLiteral("Javítható") : QStringLiteral("Ellenőrzendő")) +
                 QStringLiteral(": ") + action.title_hu;
  const qsizetype affected = affected_count(action);
  if (affected > 0) text += QStringLiteral("\n%1 érintett elem").arg(affected);
  return text;
}

// Keeps the order of the ids and skips those without a record, so the result can be shorter than
// ids or empty. Callers therefore test the names, not the ids, before they write a heading. Record
// can be any type with a name that is held in such a map.
template <typename Record>
QStringList existing_names(const OrderedMap<QString, Record>& records, const QStringList& ids) {
  QStringList names;
  for (const QString& id : ids) {
    if (const Record* record = records.find(id)) names.push_back(record->name);
  }
  return names;
}

// The group's name wins. A card without a group, or whose group is no longer in the project, falls
// back to its classes, and to a fixed text if none of those are found either.
QString card_target_name(const ProjectAggregate& project, const LessonCard& card) {
  if (card.group_id) {
    if (const Group* group = project.groups.find(*card.group_id)) return group->name;
  }
  const QStringList classes = existing_names(project.classes, card.all_class_ids());
  return classes.isEmpty() ? QStringLiteral("Nincs osztály/csoport") : classes.join(QStringLiteral(", "));
}

// Gives two lines per card: subject, target and teachers on the first, the kind of activity and
// the planning state on the second. Missing subjects and teachers get a fixed text, so the entry
// keeps its shape.
QString card_entry(const ProjectAggregate& project, const LessonCard& card) {
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  const QStringList teachers = existing_names(project.teachers, card.all_teacher_ids());
  // Either condition is enough: a terminal activity, or a card that does not count towards the
  // daily maximum of its class.
  const bool outside_lessons = card_is_terminal_activity(project, &card) || !counts_towards_class_daily_max(project, card);
  return QStringLiteral("• ") + (subject != nullptr ? subject->name : QStringLiteral("Ismeretlen tantárgy")) + SEPARATOR +
         card_target_name(project, card) + SEPARATOR +
         (teachers.isEmpty() ? QStringLiteral("Nincs tanár") : teachers.join(QStringLiteral(", "))) +
         QStringLiteral("\n  ") +
         (outside_lessons ? QStringLiteral("délutáni vagy nem tanórai foglalkozás") : QStringLiteral("rendes tanóra")) +
         QStringLiteral("; ") +
         (card.planning_enabled ? QStringLiteral("Órarendben elhelyezendő") : QStringLiteral("Órarendből kizárva"));
}

}  // namespace

// Members are initialized in the order of their declaration, so both buttons still read the
// parameter before report_ takes its contents. Declaring report_ above them would make them read a
// moved-from report. The list, the detail title and the detail browser start without a parent and
// get one when they are added to the splitter or the panel.
PlanningRepairDialog::PlanningRepairDialog(PlanningRepairReport report, QWidget* parent,
                                           const ProjectAggregate* project)
    : QDialog(parent),
      title(plain_label(QStringLiteral("DialogTitle"), this)),
      summary(wrapped_plain_label(QStringLiteral("PlanningRepairSummary"), QString(), this)),
      body(new QSplitter(Qt::Horizontal, this)),
      actions(new QListWidget),
      detail_title(plain_label(QStringLiteral("PlanningRepairDetailTitle"), nullptr)),
      detail(new QTextBrowser),
      note(wrapped_plain_label(QStringLiteral("HelperText"),
                               QStringLiteral("A program nem ír át TTF-ből importált nevet, csoportot vagy külső "
                                              "azonosítót. A módosítás egy lépésben visszavonható."),
                               this)),
      navigation_button(new SecondaryButton(QStringLiteral("Kapcsolat szerkesztése"), this)),
      close_button(new SecondaryButton(
          report.applicable_actions().isEmpty() ? QStringLiteral("Bezárás") : QStringLiteral("Mégse"), this)),
      apply_button(report.applicable_actions().isEmpty()
                       ? nullptr
                       : new PrimaryButton(QStringLiteral("Kijelölt javítások alkalmazása"), this)),
      report_(std::move(report)),
      project_(project) {
  setObjectName(QStringLiteral("PlanningRepairDialog"));
  setWindowTitle(QStringLiteral("Tervezés előtti ellenőrzés"));
  setModal(true);
  setAccessibleName(QStringLiteral("Automatikus tervezés előtti javítósegéd"));
  // Most of a small screen, and a comfortable size on a large one.
  resize(screen_share_size(parent, {760, 500}, {960, 620}, {900, 580}));
  setMinimumSize(720, 480);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 20);
  layout->setSpacing(12);
  title->setText(QStringLiteral("Tervezés előtti ellenőrzés"));
  layout->addWidget(title);

  // From here on report_ must be used, as the parameter has been moved from. With 5 actions of
  // which 2 are applicable, the summary speaks of 2 repairs and 3 settings to check.
  const qsizetype applicable = report_.applicable_actions().size();
  summary->setText(report_.actions.isEmpty()
                       ? QStringLiteral("A kijelölt órákhoz nem találtunk előzetes beállítási problémát.")
                       : QStringLiteral("%1 alkalmazható javítás és %2 ellenőrzendő beállítás található a kijelölt "
                                        "%3 órakártyánál.")
                             .arg(QString::number(applicable), QString::number(report_.actions.size() - applicable),
                                  QString::number(report_.selected_card_ids.size())));
  layout->addWidget(summary);

  body->setObjectName(QStringLiteral("PlanningRepairBody"));
  body->setChildrenCollapsible(false);
  actions->setObjectName(QStringLiteral("PlanningRepairList"));
  actions->setAccessibleName(QStringLiteral("Javasolt javítások és ellenőrzések"));
  actions->viewport()->setCursor(Qt::PointingHandCursor);
  actions->setWordWrap(true);
  actions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  actions->setMinimumWidth(300);
  body->addWidget(actions);

  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("PlanningRepairDetailPanel"));
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(16, 14, 16, 14);
  panel_layout->setSpacing(8);
  detail_title->setText(QStringLiteral("A kiválasztott ellenőrzés részletei"));
  panel_layout->addWidget(detail_title);
  detail->setObjectName(QStringLiteral("PlanningRepairDetail"));
  detail->setAccessibleName(QStringLiteral("A kiválasztott ellenőrzés magyarázata"));
  detail->setReadOnly(true);
  detail->setOpenLinks(false);
  detail->setPlainText(QStringLiteral("Válassz egy sort a részletes ok és a teendő megtekintéséhez."));
  panel_layout->addWidget(detail, 1);
  body->addWidget(panel);
  // The stretch factors share out later changes of width 2 to 3, while the sizes below set the
  // starting proportions.
  body->setStretchFactor(0, 2);
  body->setStretchFactor(1, 3);
  body->setSizes({340, 520});
  layout->addWidget(body, 1);
  layout->addWidget(note);

  auto* buttons = new QHBoxLayout;
  // Stays hidden until the current row names a rule or a class; show_current_action decides that
  // for each row.
  navigation_button->setEnabled(false);
  navigation_button->hide();
  buttons->addWidget(navigation_button);
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  if (apply_button != nullptr) buttons->addWidget(apply_button);
  layout->addLayout(buttons);

  for (const PlanningRepairAction& action : report_.actions) {
    // The hash and the row are tied by the id alone, so ids must be unique within a report: a
    // second action with the same id would replace the first in the hash while both rows remained.
    actions_by_id_.insert(action.id, action);
    auto* row = new QListWidgetItem(row_text(action), actions);
    row->setData(ACTION_ID_ROLE, action.id);
    row->setToolTip(plain_tooltip(action.change_hu));
    if (action.selectable) {
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      // Recommended repairs start ticked, so accepting without touching the list applies exactly
      // those.
      row->setCheckState(action.recommended ? Qt::Checked : Qt::Unchecked);
    } else {
      // Review rows only explain; their grey text tells them from the rows that change data.
      row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
      row->setForeground(QColor(Qt::darkGray));
    }
  }

  // Connected after the rows are filled, since setting an item's data, flags or check state emits
  // itemChanged and would run the handler during the filling.
  connect(actions, &QListWidget::currentRowChanged, this,
          [this] { run_guarded("PlanningRepairDialog current row", [&] { show_current_action(); }); });
  connect(actions, &QListWidget::itemChanged, this,
          [this] { run_guarded("PlanningRepairDialog tick", [&] { update_apply_button(); }); });
  connect(navigation_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningRepairDialog navigation", [&] { navigate(); }); });
  connect(close_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningRepairDialog close", [&] { reject(); }); });
  if (apply_button != nullptr) {
    connect(apply_button, &QPushButton::clicked, this,
            [this] { run_guarded("PlanningRepairDialog apply", [&] { accept(); }); });
  }

  // Selecting the first row fires the handler connected above and so fills the detail pane. With
  // an empty list nothing fires and the invitation text set earlier stays.
  if (actions->count() > 0) actions->setCurrentRow(0);
  // The initial ticks were set before the connection existed, so the button's first state has to
  // be computed here.
  update_apply_button();
}

QStringList PlanningRepairDialog::selected_action_ids() const {
  QStringList ids;
  for (int row = 0; row < actions->count(); ++row) {
    const QListWidgetItem* item = actions->item(row);
    const QString id = item->data(ACTION_ID_ROLE).toString();
    const auto action = actions_by_id_.constFind(id);
    // Looks at the action as well as the tick, so a row counts when its id is known, its action is
    // selectable and its box is checked.
    if (action != actions_by_id_.cend() && action->selectable && item->checkState() == Qt::Checked) ids.push_back(id);
  }
  return ids;
}

// The pointer leads into the hash, which is filled in the constructor and not changed by the other
// methods here, so it stays valid while the dialog lives. Null means that there is no current row
// or that its id is unknown.
const PlanningRepairAction* PlanningRepairDialog::current_action() const {
  const QListWidgetItem* item = actions->currentItem();
  if (item == nullptr) return nullptr;
  const auto action = actions_by_id_.constFind(item->data(ACTION_ID_ROLE).toString());
  return action != actions_by_id_.cend() ? &*action : nullptr;
}

// Without a current action the pane is emptied and the navigation button is hidden, so that no
// text or target of an earlier row remains.
void PlanningRepairDialog::show_current_action() {
  const PlanningRepairAction* action = current_action();
  if (action == nullptr) {
    detail->clear();
    navigation_button->setEnabled(false);
    navigation_button->hide();
    return;
  }
  QString text = QStringLiteral("Miért jelzi?\n%1\n\nMit érdemes ellenőrizni?\n%2").arg(action->reason_hu, action->change_hu);
  const QString affected = affected_detail(*action);
  if (!affected.isEmpty()) text += QStringLiteral("\n\n") + affected;
  detail->setPlainText(text);
  // This must match the cases navigate handles. Rules come before classes in both: an action with
  // a rule and a class offers to edit the rule, one with just a class offers to open the classes,
  // and one with neither has no button.
  const bool navigable = !action->rule_ids.isEmpty() || !action->class_ids.isEmpty();
  navigation_button->setText(action->rule_ids.isEmpty() ? QStringLiteral("Osztályok megnyitása")
                                                        : QStringLiteral("Kapcsolat szerkesztése"));
  navigation_button->setAccessibleName(navigation_button->text());
  navigation_button->setEnabled(navigable);
  navigation_button->setVisible(navigable);
}

// Returns an empty text without a project, and the caller then leaves out the separating blank
// line too.
QString PlanningRepairDialog::affected_detail(const PlanningRepairAction& action) const {
  if (project_ == nullptr) return {};
  QStringList lines;
  if (!action.card_ids.isEmpty()) {
    lines.push_back(QStringLiteral("Érintett órakártyák:"));
    // A card that no longer exists is left out rather than replaced by a later one, so the
    // count of the last entry always means the ids beyond the first six.
    for (const QString& id : action.card_ids.mid(0, DESCRIBED_CARDS)) {
      if (const LessonCard* card = project_->lesson_cards.find(id)) lines.push_back(card_entry(*project_, *card));
    }
    // With 9 card ids the first 6 are looked up and this line reports 3 more. If 2 of those 6 no
    // longer exist, 4 entries are shown and the number is still 3.
    if (action.card_ids.size() > DESCRIBED_CARDS) {
      lines.push_back(QStringLiteral("• és további %1 órakártya").arg(action.card_ids.size() - DESCRIBED_CARDS));
    }
  }
  const QStringList rules = existing_names(project_->timetable_rules, action.rule_ids);
  if (!rules.isEmpty()) lines.push_back(QStringLiteral("Kapcsolati szabály: ") + rules.join(QStringLiteral(", ")));
  const QStringList classes = existing_names(project_->classes, action.class_ids);
  if (!classes.isEmpty()) lines.push_back(QStringLiteral("Érintett osztályok: ") + classes.join(QStringLiteral(", ")));
  return lines.join(u'\n');
}

void PlanningRepairDialog::update_apply_button() {
  // The button does not exist when the report has no applicable action. Otherwise it is enabled
  // while at least one selectable row is ticked.
  if (apply_button != nullptr) apply_button->setEnabled(!selected_action_ids().isEmpty());
}

void PlanningRepairDialog::navigate() {
  const PlanningRepairAction* action = current_action();
  if (action == nullptr) return;
  QString kind;
  QString id;
  if (!action->rule_ids.isEmpty()) {
    kind = QStringLiteral("rule");
    id = action->rule_ids.first();
  } else if (!action->class_ids.isEmpty()) {
    kind = QStringLiteral("class");
    id = action->class_ids.first();
  } else {
    return;
  }
  // The dialog is modal, so it is closed before the signal asks for another view. Kind and id are
  // local copies by then, and an action without a target has already returned with the dialog
  // still open.
  reject();
  emit navigationRequested(kind, id);
}

}  // namespace zorvek

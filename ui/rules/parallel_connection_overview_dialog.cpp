/*
 * Lists the planning units tied together by parallel or alternating lessons and explains the
 * selected one. The constructor compiles the graph, keeps the units that matter in sorted order,
 * builds the widgets and fills the list. Each list item carries its unit's identifier, which leads
 * back through unit_index_ to the unit whenever the selection changes or the rule is opened. Rule
 * navigation leaves as a signal after the dialog has closed.
 */
#include "ui/rules/parallel_connection_overview_dialog.h"

#include "editing_session/editing_session.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zorvek {

ParallelOverviewSession::ParallelOverviewSession(const EditingSession& session)
    : commands(session.commands()), grid(session.grid()) {}

namespace {

const QString PLACEHOLDER = QStringLiteral("Válassz egy egységet az összetartozó órák megtekintéséhez.");

// A unit also qualifies through an issue whose code mentions "parallel", so a connection with a
// problem is listed even when neither relation kind is recorded on the unit.
bool shown(const CompoundPlanningComponent& unit) {
  if (unit.relation_kinds.contains(QStringLiteral("parallel")) || unit.relation_kinds.contains(QStringLiteral("alternating"))) return true;
  return std::any_of(unit.issues.begin(), unit.issues.end(),
                     [](const CompoundGraphIssue& issue) { return issue.code.contains(u"parallel"); });
}

}  // namespace

ParallelConnectionOverviewDialog::ParallelConnectionOverviewDialog(ParallelOverviewSession session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("ParallelConnectionOverviewDialog"));
  setWindowTitle(QStringLiteral("Párhuzamos kapcsolatok áttekintése"));
  setAccessibleName(QStringLiteral("Párhuzamos órakapcsolatok áttekintése"));
  setModal(true);
  setMinimumSize(720, 480);
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // Leaves a margin around the dialog but never goes below 760 by 500. An available area of 1920
    // by 1080 gives 960 by 620; one of 800 by 600 gives 760 by 528, because 800 - 64 = 736 falls
    // under the lower bound.
    resize(std::max(760, std::min(960, area.width() - 64)), std::max(500, std::min(620, area.height() - 72)));
  } else {
    resize(900, 580);
  }

  // The graph is compiled once here, so the list and the states show the project as it was when
  // the dialog was built.
  const CompoundPlanningGraph graph = compile_compound_planning_graph(session.commands.project());
  QList<std::pair<QString, CompoundPlanningComponent>> labelled;
  for (const CompoundPlanningComponent& unit : graph.components) {
    if (!shown(unit)) continue;
    QStringList labels;
    // Case folding keeps capital letters from affecting the order; this text serves for sorting
    // and is not displayed. card_label needs just session_, so it can be called before the widgets
    // exist.
    for (const QString& card : unit.card_ids) labels << card_label(card).toCaseFolded();
    labelled.push_back({labels.join(QStringLiteral(" | ")), unit});
  }
  std::stable_sort(labelled.begin(), labelled.end(), [](const auto& a, const auto& b) {
    // false sorts before true, so units that need checking come first. Within each group the card
    // labels decide, and the identifier settles equal labels.
    return std::tuple(a.second.ready(), a.first, a.second.identifier) < std::tuple(b.second.ready(), b.first, b.second.identifier);
  });
  for (const auto& [label, unit] : labelled) {
    // The size before the push is the position the unit is about to take. The index stays right as
    // long as units_ is not reordered or shortened afterwards.
    unit_index_[unit.identifier] = static_cast<int>(units_.size());
    units_.push_back(unit);
  }

  auto* root = vertical_box(this, {24, 22, 24, 20}, 12);
  auto* title = named(new QLabel(QStringLiteral("Párhuzamos órák tervezési egységei")), QStringLiteral("DialogTitle"));
  root->addWidget(title);
  summary = named(new QLabel(), QStringLiteral("ParallelOverviewSummary"));
  summary->setWordWrap(true);
  root->addWidget(summary);
  auto* splitter = named(new QSplitter(Qt::Horizontal), QStringLiteral("ParallelOverviewBody"));
  splitter->setChildrenCollapsible(false);
  list = named(new QListWidget(), QStringLiteral("ParallelOverviewList"));
  list->setAccessibleName(QStringLiteral("Párhuzamos tervezési egységek"));
  list->setWordWrap(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setMinimumWidth(300);
  splitter->addWidget(list);
  auto* panel = named(new QFrame(), QStringLiteral("ParallelOverviewDetailPanel"));
  auto* panel_layout = vertical_box(panel, {16, 14, 16, 14}, 8);
  auto* detail_title = new QLabel(QStringLiteral("A kiválasztott egység részletei"));
  detail_title->setObjectName(QStringLiteral("ParallelOverviewDetailTitle"));
  panel_layout->addWidget(detail_title);
  detail = named(new QTextBrowser(), QStringLiteral("ParallelOverviewDetail"));
  detail->setAccessibleName(QStringLiteral("A kiválasztott párhuzamos egység részletei"));
  detail->setPlainText(PLACEHOLDER);
  panel_layout->addWidget(detail, 1);
  splitter->addWidget(panel);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  // These are the starting widths; the stretch factors above share out later changes in width at 2
  // to 3.
  splitter->setSizes({340, 520});
  root->addWidget(splitter, 1);
  auto* buttons = new QHBoxLayout();
  edit_button = new SecondaryButton(QStringLiteral("Kapcsolat szerkesztése"));
  // Hidden until selection_changed finds a unit with a rule to open.
  edit_button->setEnabled(false);
  edit_button->hide();
  close_button = new SecondaryButton(QStringLiteral("Bezárás"));
  buttons->addWidget(edit_button);
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  root->addLayout(buttons);

  const int total = static_cast<int>(units_.size());
  const int problems = static_cast<int>(std::count_if(units_.begin(), units_.end(), [](const auto& unit) { return !unit.ready(); }));
  // Counts each unit that has the alternating kind, including one that has other kinds as well.
  // The state text in the list is stricter and wants it as the sole kind.
  const int alternating = static_cast<int>(std::count_if(
      units_.begin(), units_.end(), [](const auto& unit) { return unit.relation_kinds.contains(QStringLiteral("alternating")); }));
  const QString alternating_sentence =
      alternating > 0 ? QStringLiteral(" %1 egység váltott A/B-heti pár: ezek ugyanazt az órarendi helyet használják.").arg(alternating)
                      : QString();
  if (total == 0) {
    summary->setText(QStringLiteral("A projektben nincs kötelező párhuzamos órakapcsolat."));
  } else if (problems > 0) {
    summary->setText(QStringLiteral("%1 párhuzamos egységből %2 ellenőrzést igényel. A tervező egy egység összes óráját "
                                    "együtt kezeli.").arg(QString::number(total),
                                                          QString::number(problems)) + alternating_sentence);
  } else {
    summary->setText(QStringLiteral("%1 párhuzamos egység rendben van. A tervező az egy egységben szereplő órákat együtt "
                                    "kezeli.").arg(total) + alternating_sentence);
  }

  for (const CompoundPlanningComponent& unit : units_) {
    // Readiness is tested first, so an alternating pair with a problem is shown as needing a check
    // and not as a pair.
    const QString state = !unit.ready()                                          ? QStringLiteral("Ellenőrzendő")
                          : unit.relation_kinds == QStringList{QStringLiteral("alternating")} ? QStringLiteral("Váltott A/B pár")
                                                                                 : QStringLiteral("Rendben");
    QString preview = QStringLiteral("Ismeretlen párhuzamos egység");
    // first() must not be called on an empty list; such a unit keeps the "unknown" text. With
    // three cards the preview is the first label followed by " + még 2 óra".
    if (!unit.card_ids.isEmpty()) {
      preview = card_label(unit.card_ids.first());
      if (unit.card_ids.size() > 1) preview += QStringLiteral(" + még %1 óra").arg(unit.card_ids.size() - 1);
    }
    // Passing the list as parent appends the item and gives the list ownership of it. The three
    // strings go into one arg call, which substitutes them in a single pass, so a "%1" inside a
    // card label stays as it is.
    auto* item = new QListWidgetItem(QStringLiteral("%1 · %2 összetartozó óra\n%3")
        .arg(state, QString::number(unit.card_ids.size()), preview),
                                     list);
    // The identifier, not the row number, links the item to its unit; current_unit looks it up.
    item->setData(Qt::UserRole, unit.identifier);
    if (!unit.ready()) item->setForeground(QColor(Qt::darkRed));
    item->setToolTip(unit.ready() ? QStringLiteral("Részletek megjelenítése")
                                  : QStringLiteral("Ellenőrzést igénylő párhuzamos kapcsolat"));
  }
  connect(list, &QListWidget::currentItemChanged, this,
          guarded("ParallelConnectionOverview::selection", [this] { selection_changed(); }));
  connect(edit_button, &QPushButton::clicked, this,
          guarded("ParallelConnectionOverview::edit", [this] { open_rule(); }));
  connect(close_button, &QPushButton::clicked, this, &QDialog::accept);
  // Comes after the connection above, so selecting the first row also fills the details. With no
  // units the placeholder stays and the edit button remains hidden.
  if (list->count() > 0) list->setCurrentRow(0);
}

QString ParallelConnectionOverviewDialog::card_label(const QString& card_id) const {
  const LessonDisplay* display = session_.grid.lessons().find(card_id);
  // A card id that the grid does not know still gets a label, so its unit can be sorted and
  // listed.
  if (display == nullptr) return QStringLiteral("Ismeretlen órakártya");
  return display->subject + QStringLiteral(" – ") + display->group;
}

const CompoundPlanningComponent* ParallelConnectionOverviewDialog::current_unit() const {
  const QListWidgetItem* item = list->currentItem();
  if (item == nullptr) return nullptr;
  const auto found = unit_index_.find(item->data(Qt::UserRole).toString());
  // The pointer refers to an element of units_, which is filled in the constructor alone, so it
  // stays valid while the dialog lives. Null means that no row is current or that its identifier
  // is not in the index; callers must check.
  return found == unit_index_.end() ? nullptr : &units_.at(found->second);
}

void ParallelConnectionOverviewDialog::selection_changed() {
  const CompoundPlanningComponent* unit = current_unit();
  if (unit == nullptr) {
    detail->setPlainText(PLACEHOLDER);
    edit_button->setEnabled(false);
    edit_button->hide();
    return;
  }
  detail->setPlainText(detail_text(*unit));
  edit_button->setEnabled(!unit->rule_ids.isEmpty());
  // The button depends on the rule ids and not on readiness, so a unit with a problem can be
  // opened for editing too.
  edit_button->setVisible(!unit->rule_ids.isEmpty());
}

QString ParallelConnectionOverviewDialog::detail_text(const CompoundPlanningComponent& unit) const {
  QStringList lines = {QStringLiteral("Állapot")};
  // The alternating case must precede the general ready case, which would also match it and would
  // claim that the lessons share one point in time.
  if (unit.ready() && unit.relation_kinds.contains(QStringLiteral("alternating"))) {
    lines << QStringLiteral("Rendben. A tervező a váltott A/B-heti órákat ugyanarra a napra és órarendi helyre teszi; a két "
                            "kártya nem ugyanazon a héten fut.");
  } else if (unit.ready()) {
    lines << QStringLiteral("Rendben. A tervező ezeket az órákat egy időpontban, egy tervezési egységként helyezi el.");
  } else {
    lines << QStringLiteral("Ellenőrzendő. A kapcsolat valamelyik feltétele hiányos vagy ellentmondásos.");
  }
  lines << QString() << QStringLiteral("Összetartozó órakártyák");
  for (const QString& card_id : unit.card_ids) {
    // Looked up directly instead of through card_label, because the teacher is needed as well.
    const LessonDisplay* display = session_.grid.lessons().find(card_id);
    if (display == nullptr) {
      lines << QStringLiteral("• Ismeretlen órakártya");
      continue;
    }
    lines << QStringLiteral("• %1 — %2").arg(display->subject, display->group);
    lines << QStringLiteral("  Tanár: %1").arg(display->teacher.isEmpty() ? QStringLiteral("Nincs tanár") : display->teacher);
  }
  lines << QString() << QStringLiteral("Kapcsolati szabály");
  QStringList rules;
  for (const QString& rule_id : unit.rule_ids) {
    // Names are read from the project at the time of selection. Ids without a matching rule are
    // skipped, and if none is left the fallback sentence stands in their place.
    if (const TimetableRule* rule = session_.commands.project().timetable_rules.find(rule_id)) rules << QStringLiteral("• ") + rule->name;
  }
  lines << (rules.isEmpty() ? QStringList{QStringLiteral("Nincs megnyitható kapcsolati szabály.")} : rules);
  // Depends on the issues themselves, so the section can also appear under a unit that counts as
  // ready.
  if (!unit.issues.isEmpty()) {
    lines << QString() << QStringLiteral("Mit kell ellenőrizni?");
    for (const CompoundGraphIssue& issue : unit.issues) lines << QStringLiteral("• ") + issue.message_hu;
  }
  return lines.join(u'\n');
}

void ParallelConnectionOverviewDialog::open_rule() {
  const CompoundPlanningComponent* unit = current_unit();
  if (unit == nullptr || unit->rule_ids.isEmpty()) return;
  // Of several rules the first is opened. Its id is copied, so the signal does not depend on the
  // unit.
  const QString rule_id = unit->rule_ids.first();
  // Closes the modal dialog before navigating, so it no longer blocks the window in which a
  // receiver may open the rule.
  reject();
  emit navigationRequested(QStringLiteral("rule"), rule_id);
}

}  // namespace zorvek

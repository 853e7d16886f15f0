/*
 * Shows a planning result's summary beside two lists, causes and advice, and turns the chosen
 * entry into a detail text and a navigation request. Entries carry their target and detail in item
 * data, which selection_changed reads back whenever the row or the tab changes. A row chosen in
 * the result table can take over the detail through selected_row_target_, which wins over the list
 * entry until a list selection or forget_row_target drops it. To refill the panel, call
 * clear_entries, add the entries, then call refresh_sections, which updates counts, visibility and
 * selection together.
 */
#include "ui/planning/planning_advisor_panel.h"

#include "ui/planning/planning_style.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorvek {

PlanningAdvisorPanel::PlanningAdvisorPanel(QWidget* parent) : SectionCard(parent) {
  setObjectName(QStringLiteral("PlanningRightPanel"));
  set_side_panel_width(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  right_panel_title = named_label(QStringLiteral("Összesítés és Tanácsadó"), "PlanningSectionTitle", this);
  right_status = named_label(QStringLiteral("Még nincs eredmény"), "PlanningAdvisorStatus", this);
  right_status->setProperty("tone", QStringLiteral("neutral"));
  right_summary = named_label(QStringLiteral("Indítsd el a tervezést az összesítés megjelenítéséhez."),
                              "PlanningAdvisorSummary", this);
  right_summary->setWordWrap(true);
  right_summary->setMinimumWidth(0);
  // The whole message wraps: a reason cut after three lines would hide why the plan stopped.
  right_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Ignoring the width hint keeps a long message from widening the panel; the label wraps to the
  // width it is given. The vertical policy is kept as it was.
  right_summary->setSizePolicy(QSizePolicy::Ignored, right_summary->sizePolicy().verticalPolicy());
  right_summary->setAccessibleName(QStringLiteral("Eredmény összegzése"));
  right_stats = named_label(QString(), "PlanningAdvisorStats", this);
  right_stats->setWordWrap(true);
  right_stats->setMinimumWidth(0);
  right_stats->setSizePolicy(QSizePolicy::Ignored, right_stats->sizePolicy().verticalPolicy());

  school_remaining = named_label(QString(), "PlanningSchoolRemaining", this);
  school_remaining->setWordWrap(true);
  school_remaining->setMinimumWidth(0);
  school_remaining->setSizePolicy(QSizePolicy::Ignored, school_remaining->sizePolicy().verticalPolicy());
  school_remaining->setAccessibleName(QStringLiteral("Az iskola elhelyezetlen órái a terv után"));
  school_remaining->hide();
  plan_whole_project = new SecondaryButton(QStringLiteral("Teljes projekt tervezése"), this, QStringLiteral("compact"));
  plan_whole_project->setAccessibleDescription(
      QStringLiteral("Új tervet készít az iskola összes elhelyezetlen órájára, a kijelölt körön kívül is."));
  plan_whole_project->hide();

  advisor_tabs = new QTabWidget(this);
  advisor_tabs->setObjectName(QStringLiteral("PlanningAdvisorTabs"));
  advisor_tabs->setAccessibleName(QStringLiteral("Okok és tanácsok"));
  const auto make_list = [this](const char* object_name, const QString& accessible_name) {
    auto* list = new QListWidget(advisor_tabs);
    list->setObjectName(QString::fromLatin1(object_name));
    list->setAccessibleName(accessible_name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMouseTracking(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A long reason wraps onto more lines instead of ending in an ellipsis.
    list->setWordWrap(true);
    // Lays the entries out again when the list is resized, so the wrapping follows the new width.
    list->setResizeMode(QListView::Adjust);
    return list;
  };
  bottlenecks = make_list("PlanningBottlenecks", QStringLiteral("Legfontosabb szűk keresztmetszetek"));
  advisor = make_list("PlanningAdvisor", QStringLiteral("Javasolt teendők"));
  // The tab order is a fixed rule: active_list and refresh_sections take index 0 as causes and
  // index 1 as advice.
  advisor_tabs->addTab(bottlenecks, QStringLiteral("Okok (0)"));
  advisor_tabs->addTab(advisor, QStringLiteral("Tanácsok (0)"));

  advisor_empty = named_label(QStringLiteral("Még nincs feltárt ok vagy tanács."), "PlanningAdvisorEmpty", this);
  advisor_empty->setAlignment(Qt::AlignCenter);
  advisor_empty->setWordWrap(true);
  advisor_detail = named_label(QString(), "PlanningAdvisorDetail", this);
  advisor_detail->setWordWrap(true);
  advisor_detail->setMinimumWidth(0);
  advisor_detail->setMaximumHeight(160);
  advisor_detail->setSizePolicy(QSizePolicy::Ignored, advisor_detail->sizePolicy().verticalPolicy());
  advisor_detail->setAccessibleName(QStringLiteral("A kiválasztott ok vagy tanács részletei"));
  advisor_detail->hide();
  advisor_open = new SecondaryButton(QStringLiteral("Érintett elem megnyitása"), this, QStringLiteral("compact"));
  // Stays disabled until configure_open is given a target.
  advisor_open->setEnabled(false);

  layout->addWidget(right_panel_title);
  layout->addWidget(right_status);
  layout->addWidget(right_summary);
  layout->addWidget(right_stats);
  layout->addWidget(school_remaining);
  layout->addWidget(plan_whole_project);
  // The tabs and the empty text have the same stretch because refresh_sections shows one and hides
  // the other, and the one shown takes the free height.
  layout->addWidget(advisor_tabs, 1);
  layout->addWidget(advisor_empty, 1);
  layout->addWidget(advisor_detail);
  layout->addWidget(advisor_open);

  // Both lists share one handler, which looks only at the list on the open tab, so it does not
  // matter which of them sent the signal.
  for (QListWidget* list : {bottlenecks, advisor}) {
    connect(list, &QListWidget::currentRowChanged, this,
            [this] { run_guarded("PlanningResultsView::advisor_selection", [this] { selection_changed(); }); });
  }
  connect(advisor_tabs, &QTabWidget::currentChanged, this,
          [this] { run_guarded("PlanningResultsView::advisor_tab", [this] { selection_changed(); }); });
  connect(advisor_open, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningResultsView::advisor_open", [this] { open_target(); }); });
  connect(plan_whole_project, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningResultsView::plan_whole_project", [this] { emit wholeProjectRequested(); }); });
}

QListWidgetItem* PlanningAdvisorPanel::add_item(QListWidget* list, const QString& text,
                                                const std::optional<Target>& target, const QString& detail) {
  // Passing the list to the constructor appends the item and makes the list its owner; the
  // returned pointer is valid only until the list is cleared.
  auto* item = new QListWidgetItem(public_planning_text(text), list);
  // The target is stored as a list of two strings, kind then id, which is the shape item_target
  // expects. Without a target the role stays unset.
  if (target) item->setData(Qt::UserRole, QStringList{target->first, target->second});
  // The tooltip role serves twice: as the hover text and as the source of the detail label in
  // selection_changed.
  item->setData(Qt::ToolTipRole, detail);
  return item;
}

// Anything but exactly two strings means no target, which covers an unset role, since an invalid
// variant converts to an empty list. The strings themselves are not checked: a kind with an empty
// id still counts as a target.
std::optional<PlanningAdvisorPanel::Target> PlanningAdvisorPanel::item_target(const QVariant& data) {
  const QStringList pair = data.toStringList();
  if (pair.size() != 2) return std::nullopt;
  return Target{pair[0], pair[1]};
}

void PlanningAdvisorPanel::set_summary(const QString& status, const QString& message, const QString& statistics,
                                       const QString& tone) {
  const QString scrubbed_status = public_planning_text(status);
  const QString scrubbed_message = public_planning_text(message);
  const QString scrubbed_stats = public_planning_text(statistics);
  right_status->setText(scrubbed_status);
  right_status->setProperty("tone", tone);
  // The tone is a dynamic property, so the style has to be applied again before a changed value
  // can show.
  right_status->style()->unpolish(right_status);
  right_status->style()->polish(right_status);
  right_summary->setText(scrubbed_message);
  right_summary->setToolTip(scrubbed_message);
  right_stats->setText(scrubbed_stats);
  right_stats->setVisible(!scrubbed_stats.isEmpty());
  // Screen readers get the non-empty parts as one text: status "A", message "B" and empty
  // statistics give "A. B".
  QStringList described;
  for (const QString& part : {scrubbed_status, scrubbed_message, scrubbed_stats}) {
    if (!part.isEmpty()) described.push_back(part);
  }
  right_summary->setAccessibleDescription(described.join(QStringLiteral(". ")));
  // Because this clears the school-wide line and its button, show_school_remaining has to be
  // called after set_summary, not before.
  show_school_remaining(QString(), false);
}

// The two parts are independent: an empty text hides the label, while the button follows only its
// own flag.
void PlanningAdvisorPanel::show_school_remaining(const QString& text, bool offer_whole_project) {
  school_remaining->setText(text);
  school_remaining->setVisible(!text.isEmpty());
  plan_whole_project->setVisible(offer_whole_project);
}

// Entries are appended to what the list already holds, so clear_entries must come first or the old
// advice stays.
void PlanningAdvisorPanel::list_suggestions(const std::vector<AdvisorSuggestion>& suggestions) {
  for (const AdvisorSuggestion& suggestion : suggestions) {
    // The suggestion's own id comes first, then its first affected card. With no own id and cards
    // "c4" and "c9", the target id is "c4" and the entry ends in "2 kártya".
    const QString target_id = !suggestion.target_id.isEmpty()             ? suggestion.target_id
                              : !suggestion.affected_card_ids.isEmpty() ? suggestion.affected_card_ids.front()
                                                                        : QString();
    // Both values go into one arg call, so a "%2" inside a title is not taken for a placeholder.
    add_item(advisor,
             QStringLiteral("%1 · %2 kártya").arg(suggestion.title_hu, QString::number(suggestion.affected_card_ids.size())),
             Target{suggestion.target_kind, target_id}, public_planning_text(suggestion.explanation_hu));
  }
}

QListWidget* PlanningAdvisorPanel::active_list() const {
  return advisor_tabs->currentIndex() == 1 ? advisor : bottlenecks;
}

// Call this once the lists are filled. With 0 causes and 3 advice entries the titles become "Okok
// (0)" and "Tanácsok (3)" and the advice tab opens; when both lists or neither have entries, the
// open tab stays.
void PlanningAdvisorPanel::refresh_sections() {
  const int causes = bottlenecks->count();
  const int advice = advisor->count();
  {
    // The tab is chosen here; the selection handler runs once below.
    const QSignalBlocker blocker(advisor_tabs);
    advisor_tabs->setTabText(0, QStringLiteral("Okok (%1)").arg(causes));
    advisor_tabs->setTabText(1, QStringLiteral("Tanácsok (%1)").arg(advice));
    if (advice > 0 && causes == 0) advisor_tabs->setCurrentIndex(1);
    if (causes > 0 && advice == 0) advisor_tabs->setCurrentIndex(0);
  }
  const bool any = causes > 0 || advice > 0;
  advisor_tabs->setVisible(any);
  advisor_empty->setVisible(!any);
  QListWidget* list = active_list();
  // An existing choice is kept; the first row is taken only when nothing is current. The list's
  // signals are blocked so that the handler does not run here as well as below.
  if (list->count() > 0 && list->currentRow() < 0) {
    const QSignalBlocker blocker(list);
    list->setCurrentRow(0);
  }
  // Called directly because the signals above were blocked, and because an empty list must also
  // clear the old detail and disable the open button.
  selection_changed();
}

// Tab titles and visibility keep their old values until refresh_sections runs.
void PlanningAdvisorPanel::clear_entries() {
  selected_row_target_.reset();
  bottlenecks->clear();
  advisor->clear();
}

// Dropping the row target first lets the latest choice win. With no current entry the detail is
// empty, so its label is hidden and the open button disabled.
void PlanningAdvisorPanel::selection_changed() {
  selected_row_target_.reset();
  const QListWidgetItem* item = active_list()->currentItem();
  const std::optional<Target> target = item ? item_target(item->data(Qt::UserRole)) : std::nullopt;
  const QString detail = item ? public_planning_text(item->data(Qt::ToolTipRole).toString()) : QString();
  advisor_detail->setText(detail);
  advisor_detail->setToolTip(detail);
  advisor_detail->setAccessibleDescription(detail);
  advisor_detail->setVisible(!detail.isEmpty());
  configure_open(target);
}

// The lists keep their own current entry meanwhile, which is what lets forget_row_target bring its
// detail back.
void PlanningAdvisorPanel::show_row_detail(const QString& detail, const std::optional<Target>& target) {
  selected_row_target_ = target;
  advisor_detail->setText(detail);
  advisor_detail->setToolTip(detail);
  advisor_detail->setAccessibleDescription(detail);
  advisor_detail->show();
  configure_open(selected_row_target_);
}

void PlanningAdvisorPanel::forget_row_target() {
  if (!selected_row_target_) return;
  selected_row_target_.reset();
  selection_changed();
}

// Both spellings of the group kind switch the caption; any other kind, or no target, gets the
// general one.
void PlanningAdvisorPanel::configure_open(const std::optional<Target>& target) {
  const bool groups = target && (target->first == u"groups" || target->first == u"group");
  advisor_open->setText(groups ? QStringLiteral("Párhuzamos csoportok ellenőrzése")
                               : QStringLiteral("Érintett elem megnyitása"));
  advisor_open->setEnabled(target.has_value());
}

void PlanningAdvisorPanel::open_target() {
  // Works on a copy, because a receiver of the signal may cause selected_row_target_ to be reset
  // while the emitted strings are still in use.
  std::optional<Target> target = selected_row_target_;
  if (!target) {
    const QListWidgetItem* item = active_list()->currentItem();
    if (item) target = item_target(item->data(Qt::UserRole));
  }
  if (!target) return;
  const Target copy = *target;
  emit navigationRequested(copy.first, copy.second);
}

}  // namespace zorvek

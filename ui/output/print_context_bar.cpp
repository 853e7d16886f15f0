/*
 * Lets the user narrow a print to some contexts, and turns that choice into request filters and a
 * filtered list of entities. set_options() fills options_ and the list from the same contexts, and
 * the id kept under ENTITY_ID_ROLE links a row back to its option. A change of the selection ends
 * in selection_changed(), which renews the button text and emits selectionChanged(), the cue for a
 * listener to ask again. The queries cache nothing: they read the list's selection at the time of
 * the call.
 */
#include "ui/output/print_context_bar.h"

#include "domain/sorted_texts.h"
#include "ui/output/selection_list_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int CONTEXT_LABEL_PADDING = 58;
constexpr int CONTEXT_PANEL_MIN_WIDTH = 420;
constexpr int CONTEXT_PANEL_MAX_WIDTH = 680;

bool carries_membership(const PrintContextOption& option) {
  return !option.class_ids.isEmpty() || !option.teacher_ids.isEmpty() || !option.room_ids.isEmpty() ||
         !option.subject_ids.isEmpty();
}

}  // namespace

QStringList context_entity_ids(const PrintContextOption& option, TimetableScope scope) {
  switch (scope) {
    case TimetableScope::Classes:
      return option.class_ids;
    case TimetableScope::Teachers:
      return option.teacher_ids;
    case TimetableScope::Rooms:
      return option.room_ids;
    case TimetableScope::Subjects:
      return option.subject_ids;
    // Listed by name instead of under a default case, so a compiler that checks switches over
    // enums can point here when a scope is added.
    case TimetableScope::CurrentView:
      break;
  }
  return {};
}

// The members are built in the order the header declares them, so the panel exists by the time the
// list takes it as its parent.
PrintContextBar::PrintContextBar(QWidget* parent)
    : SectionCard(parent),
      picker(new SecondaryButton(QStringLiteral("Teljes projekt"), this)),
      panel(new QWidget(this)),
      list(new QListWidget(panel)) {
  setObjectName(QStringLiteral("PrintingContextBar"));
  auto* row = horizontal_box(this, {14, 8, 14, 8}, 10);
  row->addWidget(named_label(QStringLiteral("Nyomtatási kör"), "ZorvekSectionTitle", this));
  row->addWidget(
      named_label(QStringLiteral("A teljes projekt vagy egy/több intézményegység külön nyomtatási blokkokban."),
                  "ZorvekHelperText", this, true),
      1);
  picker->set_icon_kind(QStringLiteral("school"));
  picker->setAccessibleName(QStringLiteral("Nyomtatási kör kiválasztása"));
  row->addWidget(picker);

  panel->setMinimumSize(CONTEXT_PANEL_MIN_WIDTH, 250);
  auto* column = vertical_box(panel, {12, 12, 12, 12}, 8);
  column->addWidget(named_label(QStringLiteral("Intézményegységek és órarendi profilok"), "ZorvekSectionTitle", panel));
  list->setObjectName(QStringLiteral("PrintingContextSelector"));
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  list->setTextElideMode(Qt::ElideNone);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setAccessibleName(QStringLiteral("Nyomtatási kör többszörös kiválasztása"));
  column->addWidget(list, 1);
  add_selection_buttons(column, list, QStringLiteral("Teljes projekt"), "PrintingCenterPage::wholeProject",
                        "PrintingCenterPage::clearContexts");
  picker->setMenu(new PersistentSelectionMenu(panel, picker));
  connect(list, &QListWidget::itemSelectionChanged, this,
          guarded("PrintingCenterPage::contexts", [this] { selection_changed(); }));
}

void PrintContextBar::set_options(std::vector<PrintContextOption> options) {
  // Stored before the list is touched: selection_changed() at the end, and the slots its signal
  // reaches, look the selected ids up in options_.
  options_ = std::move(options);
  const QStringList previous_ids = item_ids(*list, false);
  const QStringList selected_ids = item_ids(*list, true);
  const QSet<QString> selected_before(selected_ids.begin(), selected_ids.end());
  QStringList new_ids;
  for (const PrintContextOption& option : options_) new_ids.append(option.id);
  // A first filling, and a new set of contexts (another project), offer the whole project;
  // the same contexts again keep the user's choice, an empty one included.
  const bool select_every_context =
      QSet<QString>(previous_ids.begin(), previous_ids.end()) != QSet<QString>(new_ids.begin(), new_ids.end());
  {
    // Clearing and selecting row by row would otherwise report a half-filled list many times; the
    // single selection_changed() below reports the finished one.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const PrintContextOption& option : options_) {
      auto* item = new QListWidgetItem(option.label, list);
      item->setToolTip(option.label);
      item->setData(ENTITY_ID_ROLE, option.id);
      // The selection belongs to the list, not to the item, so it can be set only now that the
      // constructor has put the row into the list.
      item->setSelected(select_every_context || selected_before.contains(option.id));
    }
  }
  update_widths();
  selection_changed();
}

// The list neither elides its texts nor scrolls sideways, so the panel has to grow with them. A
// widest label of 500 pixels gives 558; one of 650 would give 708 and is held at 680, where the
// row's tooltip still has the full text. An empty list takes the minimum.
void PrintContextBar::update_widths() {
  int width = CONTEXT_PANEL_MIN_WIDTH;
  if (list->count() > 0) {
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(row)->text()));
    }
    width = std::clamp(widest + CONTEXT_LABEL_PADDING, CONTEXT_PANEL_MIN_WIDTH, CONTEXT_PANEL_MAX_WIDTH);
  }
  panel->setMinimumWidth(width);
  picker->setMaximumWidth(width);
}

bool PrintContextBar::choice_ready() const { return options_.empty() || !list->selectedItems().isEmpty(); }

void PrintContextBar::selection_changed() {
  const qsizetype selected = list->selectedItems().size();
  QString summary;
  // Tested before the single choice, so a project with one context, selected, reads as the whole
  // project and not by that context's label.
  if (options_.empty() || selected == list->count()) {
    summary = QStringLiteral("Teljes projekt");
  } else if (selected == 1) {
    summary = list->selectedItems().first()->text();
  } else if (selected > 1) {
    summary = QStringLiteral("%1 intézményegység").arg(selected);
  } else {
    summary = QStringLiteral("Nincs kiválasztva");
  }
  picker->setText(summary);
  picker->setToolTip(summary);
  emit selectionChanged();
}

std::array<QStringList, 3> PrintContextBar::selected_filters() const {
  const std::vector<PrintContextOption> selected = selected_options();
  // All contexts chosen means no filter at all, rather than a list of every id. Choosing none of
  // them also ends in three empty lists, so the result alone can't tell the two apart;
  // choice_ready() does.
  if (!options_.empty() && selected.size() == options_.size()) return {};
  std::array<QStringList, 3> filters;
  for (const PrintContextOption& option : selected) {
    filters[0] += option.branch_ids;
    filters[1] += option.site_ids;
    filters[2] += option.profile_ids;
  }
  // Chosen contexts may share a branch, site or profile, for example two branches at one site, and
  // the joined lists then hold that id twice.
  for (QStringList& ids : filters) ids = sorted_distinct(ids);
  return filters;
}

std::vector<PrintContextOption> PrintContextBar::selected_options() const {
  const QStringList ids = item_ids(*list, true);
  std::vector<PrintContextOption> selected;
  for (const PrintContextOption& option : options_) {
    if (ids.contains(option.id)) selected.push_back(option);
  }
  return selected;
}

std::vector<OutputChoice> PrintContextBar::offered_entities(const std::vector<OutputChoice>& choices,
                                                            TimetableScope scope) const {
  const std::vector<PrintContextOption> selected = selected_options();
  // Membership can narrow the choices only if some context carries it. When none does, filtering
  // would leave an empty list, so all choices are offered. With every context selected, entities
  // that belong to no context are offered too.
  if (options_.empty() || std::none_of(options_.begin(), options_.end(), carries_membership) ||
      selected.size() == options_.size()) {
    return choices;
  }
  QSet<QString> members;
  for (const PrintContextOption& option : selected) {
    for (const QString& id : context_entity_ids(option, scope)) members.insert(id);
  }
  std::vector<OutputChoice> offered;
  // Walking the choices, not the members, keeps their order and offers an entity once even if
  // several chosen contexts contain it.
  for (const OutputChoice& choice : choices) {
    if (members.contains(choice.first)) offered.push_back(choice);
  }
  return offered;
}

}  // namespace zorvek

/*
 * Gives the data pages their common behaviour: the notice line, a header whose filters drop to a
 * second row when space runs out, a details panel that moves between the page body and a drawer,
 * the row menu, and the prompts and error reports around writes. A page first creates its header
 * and filters, then installs the filter row and the details surfaces, and afterwards the width
 * mode rearranges them. `compact_`, `stacked_` and the drawer's current panel record the
 * arrangement, so repeated calls change nothing twice. Row actions are kept here and found again
 * by key when the menu reports a choice. With `interactive_prompts` off, questions count as yes
 * and messages stay on the notice line.
 */
#include "ui/data/master_page_base.h"

#include "domain/user_failure_text.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "ui/data/data_navigation.h"
#include "ui/data/editor_frame.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/vertical_scroll.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

// The notice belongs to the page from the start but is in no layout yet; the page has to place it.
MasterPageBase::MasterPageBase(MasterDataService* service_, bool prompts, QWidget* parent)
    : QWidget(parent), service(service_), interactive_prompts(prompts), notice(new InlineNotice(this)) {}

void MasterPageBase::show_notice(const QString& text, const QString& tone, bool transient) {
  notice->show_notice(text, tone, transient);
}

void MasterPageBase::clear_notice() { notice->clear_notice(); }

void MasterPageBase::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  notice->clear_transient();
}

void MasterPageBase::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The drawer is a child of the page outside its layouts, so nothing else adjusts it when the
  // page is resized.
  if (compact_ && details_drawer) details_drawer->update_geometry();
}

// The table is added first and is therefore what the stack shows until the page switches it. The
// footer stands below the stack, so it remains visible with the empty state too. The returned
// pointers are owned through the card once the page has placed it.
MasterPageBase::ListCard MasterPageBase::build_list_card(QWidget* table, QWidget* empty_state) {
  auto* card = named(new QFrame(), QStringLiteral("ZorvekMasterDataTableCard"));
  auto* card_layout = vertical_box(card, {0, 0, 0, 0}, 0);
  auto* stack = new QStackedWidget();
  stack->addWidget(table);
  stack->addWidget(empty_state);
  card_layout->addWidget(stack, 1);
  auto* footer = new ZorvekTableFooter();
  card_layout->addWidget(footer);
  return {.card = card, .stack = stack, .footer = footer};
}

void MasterPageBase::fix_columns_to_headers(ZorvekDataTable* table, std::initializer_list<std::pair<int, int>> widths) {
  QHeaderView* columns = table->horizontalHeader();
  for (const auto& [column, width] : widths) {
    columns->setSectionResizeMode(column, QHeaderView::Fixed);
    // The given width is a lower bound: 90 with a header needing 112 gives 112, and with one
    // needing 70 it stays 90. A fixed section cannot be dragged by the user, so a cut-off title
    // could not be widened by hand.
    table->setColumnWidth(column, std::max(width, columns->sectionSizeHint(column)));
  }
}

void MasterPageBase::install_find_shortcut(QWidget* search) {
  auto* find = new QShortcut(QKeySequence::Find, this);
  // Limited to focus within this page; with a window-wide context, several pages holding the same
  // key would make it ambiguous.
  find->setContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QShortcut::activated, search, qOverload<>(&QWidget::setFocus));
}

// Prepares an empty, hidden row and merely remembers the widgets, which stay in the header until
// set_filters_stacked() moves them. Their order here is the order they return in. They are held as
// QPointer, so one deleted meanwhile reads as null and is skipped.
void MasterPageBase::install_filter_row(QVBoxLayout* layout, const QList<QWidget*>& widgets) {
  filter_widgets_.clear();
  for (QWidget* widget : widgets) filter_widgets_.push_back(widget);
  stacked_ = false;
  filter_row = named(new QWidget(this), QStringLiteral("MasterDataFilterRow"));
  horizontal_box(filter_row, {0, 0, 0, 0}, 10);
  filter_row->hide();
  layout->addWidget(filter_row);
}

// Adds up what the header needs on one line. Two visible widgets of 200 and 150 with spacing 10
// make 360; a title of 300, margins of 22 on both sides and a root spacing of 14 bring it to 718.
int MasterPageBase::required_header_width() const {
  int width = 0;
  int count = 0;
  if (filters) {
    QHBoxLayout* row = filters->body_layout;
    for (int index = 0; index < row->count(); ++index) {
      QWidget* widget = row->itemAt(index)->widget();
      // Stretches have no widget and hidden widgets take no room. isHidden() tells an explicit
      // hide, so the sum is also right before the page itself is shown.
      if (widget == nullptr || widget->isHidden()) continue;
      width += std::max(widget->sizeHint().width(), widget->minimumWidth());
      ++count;
    }
    if (count > 1) width += row->spacing() * (count - 1);
  }
  if (header) width += std::max(header->sizeHint().width(), header->minimumWidth());
  if (const QLayout* root = layout()) {
    const QMargins margins = root->contentsMargins();
    width += margins.left() + margins.right() + std::max(root->spacing(), 0);
  }
  return width;
}

void MasterPageBase::fit_filter_row(int width) {
  if (filter_row == nullptr || filters == nullptr) return;
  for (const QPointer<QWidget>& widget : std::as_const(filter_widgets_)) {
    auto* combo = qobject_cast<QComboBox*>(widget.data());
    if (combo == nullptr) continue;
    const QFontMetrics metrics(combo->font());
    // The first entry counts too, so a combo has room for it even while a shorter one is chosen.
    const int text_width = std::max(metrics.horizontalAdvance(combo->currentText()),
                                    combo->count() > 0 ? metrics.horizontalAdvance(combo->itemText(0)) : 0);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize needed = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                          QSize(text_width, metrics.height()), combo);
    // The minimum can grow here but not shrink: a need of 146 raises a smaller minimum to 150,
    // while 180 set by the page stays.
    if (combo->minimumWidth() < needed.width() + 4) combo->setMinimumWidth(needed.width() + 4);
  }
  // The filters go back to the header before measuring, otherwise their widths would be missing
  // from the sum and the row would flip between the two arrangements on successive calls. A header
  // that needs exactly the available width stays on one line.
  set_filters_stacked(false);
  if (required_header_width() > width) set_filters_stacked(true);
}

// Moves the same widgets between the two layouts, so their values and connections survive. The
// early return matters: stacking twice would insert a second stretch at the front of the header.
void MasterPageBase::set_filters_stacked(bool stacked) {
  if (stacked == stacked_ || filter_row == nullptr || filters == nullptr) return;
  QHBoxLayout* header_row = filters->body_layout;
  auto* row = static_cast<QHBoxLayout*>(filter_row->layout());
  if (stacked) {
    for (const QPointer<QWidget>& widget : std::as_const(filter_widgets_)) {
      if (!widget) continue;
      // Read before the move, because a change of parent hides a widget, and restored after it so
      // that one the page had hidden stays hidden.
      const bool visible = !widget->isHidden();
      header_row->removeWidget(widget);
      row->addWidget(widget);
      widget->setVisible(visible);
    }
    if (row->count() > 0) row->setStretch(0, 1);
    // Takes the space the filters leave and keeps the remaining buttons at the right edge.
    header_row->insertStretch(0, 1);
    filter_row->show();
  } else {
    QLayoutItem* front = header_row->itemAt(0);
    // Removes the stretch that stacking put in front, so the filters can return to positions 0, 1
    // and on, before the toggle and the buttons. takeAt() hands the item over, hence the delete.
    if (front && front->spacerItem()) delete header_row->takeAt(0);
    int position = 0;
    for (const QPointer<QWidget>& widget : std::as_const(filter_widgets_)) {
      if (!widget) continue;
      const bool visible = !widget->isHidden();
      row->removeWidget(widget);
      header_row->insertWidget(position++, widget);
      widget->setVisible(visible);
    }
    if (header_row->count() > 0) header_row->setStretch(0, 1);
    filter_row->hide();
  }
  stacked_ = stacked;
}

// Must run before apply_details_mode() has an effect and before a row menu is offered, as both
// depend on the members set here. The panel is expected to be in `body` already.
void MasterPageBase::install_details_surfaces(QHBoxLayout* body, QWidget* panel, QAbstractButton* toggle,
                                              ZorvekDataTable* table) {
  body_layout = body;
  action_panel = panel;
  panel_toggle = toggle;
  details_drawer = new ZorvekDetailsDrawer(this);
  connect(details_drawer, &ZorvekDetailsDrawer::closed, this,
          guarded("MasterPageBase::drawer_closed", [this] { drawer_closed(); }));
  row_menu = new ZorvekRowOverflowMenu(table);
  connect(row_menu, &ZorvekRowOverflowMenu::actionRequested, this,
          [this](const QString& key) { run_guarded("MasterPageBase::row_action", [&] { run_action_in(row_actions_, key); }); });
  connect(table, &ZorvekDataTable::rowActionRequested, this, [this](const QModelIndex& index, const QPoint& point) {
    run_guarded("MasterPageBase::row_menu", [&] { show_row_menu(index, point); });
  });
}

void MasterPageBase::offer_row_actions(const QList<RowAction>& actions, const QPoint& global_position) {
  // Stored before the menu opens, because the menu entries carry no handlers; a chosen entry comes
  // back as a key that run_action_in() looks up in this list.
  row_actions_ = actions;
  QList<RowMenuAction> entries;
  for (const RowAction& action : actions) {
    entries.push_back(
        {.key = action.key, .text = action.text, .icon = action.icon, .enabled = action.enabled, .danger = action.danger});
  }
  row_menu->set_actions(entries);
  row_menu->popup(global_position);
}

// The first action with the key runs, so keys must be unique within a list; an unknown key does
// nothing.
void MasterPageBase::run_action_in(const QList<RowAction>& actions, const QString& key) {
  for (const RowAction& action : actions) {
    if (action.key != key) continue;
    // A copy: the handler may offer the menu again and so replace the table it stands in.
    const std::function<void()> handler = action.handler;
    handler();
    // Leaves at once, since the handler may have replaced the list this loop walks over.
    return;
  }
}

// Handlers are not carried over, so a pressed panel button has to be resolved by its key, as
// run_action_in() does.
auto MasterPageBase::panel_actions_of(const QList<RowAction>& actions) -> QList<DetailsAction> {
  QList<DetailsAction> buttons;
  for (const RowAction& action : actions) {
    buttons.push_back({.key = action.key, .text = action.text, .icon = action.icon, .danger = action.danger});
  }
  return buttons;
}

// In compact mode the panel lives in the drawer and the toggle decides whether it is open;
// otherwise it stands in the body and the toggle is hidden. Before install_details_surfaces() the
// call has no effect.
void MasterPageBase::apply_details_mode(bool compact) {
  if (details_drawer == nullptr || action_panel == nullptr || panel_toggle == nullptr) return;
  panel_toggle->setVisible(compact);
  if (compact) {
    // Repeated width changes within compact mode come through here, and the panel must be moved
    // just once.
    if (details_drawer->panel() != action_panel) {
      body_layout->removeWidget(action_panel);
      details_drawer->set_panel(action_panel);
    }
    if (panel_toggle->isChecked()) {
      details_drawer->update_geometry();
      details_drawer->open_drawer(panel_toggle);
    } else {
      details_drawer->close_drawer();
    }
    return;
  }
  details_drawer->hide();
  if (details_drawer->panel() == action_panel) {
    QWidget* panel = details_drawer->take_panel(this);
    // Appended at the end of the body, which puts it back beside the list.
    body_layout->addWidget(panel);
  }
  action_panel->show();
  const QSignalBlocker blocker(panel_toggle);
  // Reset without a signal, so a later return to compact mode finds the toggle unchecked and
  // starts with the drawer closed.
  panel_toggle->setChecked(false);
}

void MasterPageBase::toggle_panel(bool checked) {
  if (!compact_ || details_drawer == nullptr) return;
  if (checked) {
    details_drawer->update_geometry();
    details_drawer->open_drawer(panel_toggle);
  } else {
    details_drawer->close_drawer();
  }
}

void MasterPageBase::drawer_closed() {
  if (panel_toggle == nullptr) return;
  // Without the blocker, unchecking would run toggle_panel() and close the drawer a second time.
  const QSignalBlocker blocker(panel_toggle);
  panel_toggle->setChecked(false);
}

bool MasterPageBase::confirm(const QString& title, const QString& text) {
  if (!interactive_prompts) return true;
  return confirm_with_yes(this, title, text);
}

bool MasterPageBase::delete_confirm(const QString& title, const QString& name) {
  if (!interactive_prompts) return true;
  SafeDeleteDialog dialog(title, name, this);
  return dialog.exec() == QDialog::Accepted;
}

// Without a session the edit goes straight to the service. With one it is first planned, then
// confirmed if it would displace lessons, and applied last, so declining leaves the data as it
// was. False means declined; an edit that changes nothing still answers true.
bool MasterPageBase::write_profile_edit(MasterDataSession session, const QString& undo_text,
                                        const std::function<void(MasterDataService&)>& edit) {
  if (session == nullptr) {
    edit(*service);
    return true;
  }
  const RuleEdits::MasterDataEditPlan plan = session.rules->plan_master_data_edit(edit);
  if (!plan.shelved_lesson_ids.isEmpty() &&
      !confirm(QStringLiteral("Órarendi profil változása"),
               QStringLiteral("A módosítás után %1 elhelyezett óra egy másik órarendi profilhoz tartozna, amelynek "
                              "idősávjain nincs a helye. Ezek az órák visszakerülnek az Órakártyák panelre; a lépés "
                              "visszavonható.\n\nFolytatod?")
                   .arg(plan.shelved_lesson_ids.size()))) {
    return false;
  }
  // An empty plan is not applied. A refused one is handed to the session's commands to be raised
  // as an error, which the caller has to handle.
  if (plan.changed() && !session.rules->apply_master_data_edit(plan, undo_text)) session.commands->throw_refused_command();
  return true;
}

void MasterPageBase::note_error(const QString& title, std::exception_ptr error) {
  last_error = user_failure_text(error);
  // Both values go into one arg() call, so a percent marker inside the title is not taken for a
  // placeholder. "Save" and "name taken" become "Save: name taken".
  show_notice(QStringLiteral("%1: %2").arg(title, last_error), QStringLiteral("error"));
}

void MasterPageBase::report_error(const QString& title, std::exception_ptr error) {
  // Comes first because it sets `last_error`, which the message box below shows.
  note_error(title, error);
  if (!interactive_prompts) return;
  notify_with_ok(this, title, last_error, true);
}

// Three results must be kept apart: no value after a failure that was already reported, true after
// a change, and false when the write succeeded with nothing to change. Testing has_value() alone
// would count the last as a change.
std::optional<bool> MasterPageBase::write_through_session(const std::function<bool()>& write,
                                                          const SessionWriteTexts& texts) {
  bool changed_anything = false;
  try {
    changed_anything = write();
  } catch (...) {
    report_error(texts.failure_title, std::current_exception());
    return std::nullopt;
  }
  if (changed_anything) {
    show_notice(texts.changed, QStringLiteral("success"), true);
  } else {
    show_notice(texts.unchanged, QStringLiteral("info"), true);
  }
  return changed_anything;
}

void MasterPageBase::info(const QString& text, const QString& title) {
  show_notice(text, QStringLiteral("info"));
  if (!interactive_prompts) return;
  notify_with_ok(this, title, text, false);
}

void MasterPageBase::combo_select(QComboBox* combo, const QVariant& value) {
  // A value the combo does not offer leaves the current choice untouched.
  const int index = combo->findData(value);
  if (index >= 0) combo->setCurrentIndex(index);
}

// A negative value stands for "not given", while 0 is a real count. The spin box therefore needs a
// minimum below zero where leaving it out is to be possible.
std::optional<int> MasterPageBase::optional_count(const QSpinBox* spin) {
  if (spin->value() < 0) return std::nullopt;
  return spin->value();
}

std::pair<QVBoxLayout*, QScrollArea*> MasterPageBase::add_editor_scroll_body(QVBoxLayout* root_layout) {
  auto* scroll = named(new QScrollArea(), QStringLiteral("DataEditorScrollArea"));
  make_vertical_scroll(*scroll);
  auto* body = named(new QWidget(scroll), QStringLiteral("DataEditorScrollBody"));
  auto* content = vertical_box(body, {0, 0, 8, 0}, 10);
  // The body gets its layout before it is set, as QScrollArea requires for its contents to show;
  // from here the scroll area owns it.
  scroll->setWidget(body);
  root_layout->addWidget(scroll, 1);
  return {content, scroll};
}

// The section title depends on an exact match of the label: "osztály" gives "Kapcsolódó
// csoportok", another label gives "Forrásosztályok". Rewording that label at the caller would
// switch the title too.
EntityActionPanel::EntityActionPanel(const QString& label, const QString& manage_label,
                                     const QString& secondary_manage_label, QWidget* parent)
    : MasterDataDetailsPanel(label, manage_label, secondary_manage_label,
                             label == u"osztály" ? QStringLiteral("Kapcsolódó csoportok")
                                                        : QStringLiteral("Forrásosztályok"),
                             parent) {}

}  // namespace zorvek

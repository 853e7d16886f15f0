/*
 * Runs the relationship step of the import: it lists decisions as cards in two phases, collects
 * the user's choices and passes them to the review session. Class choices for a group first gather
 * in group_drafts_, keyed by the first cell of the card, and reach the session on confirmation;
 * entity picks, exclusions and bulk approval go there directly. After a recorded decision the rows
 * model, counts, bulk button and cards are refreshed in turn, and reviewChanged tells the outside.
 * Cards are matched by their entries, so unchanged ones survive a rebuild. A refusal by the
 * session is reported through requestFailed.
 */
#include "ui/import/teaching_assignment_relations_page.h"

#include "domain/errors.h"
#include "ui/import/teaching_assignment_page_parts.h"
#include "ui/import/teaching_assignment_relation_card.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {
namespace {

const QString REQUIRED_LABEL = QStringLiteral("Döntés szükséges");
const QString SUGGESTIONS_LABEL = QStringLiteral("Javaslat ellenőrzése");

}  // namespace

// The session is held by reference and must outlive the page. drafted_scope_ starts at its present
// scope, so the first refresh drops drafts just when the scope has really changed.
TeachingAssignmentRelationsPage::TeachingAssignmentRelationsPage(TeachingAssignmentReviewSession& session, QWidget* parent)
    : QWidget(parent), session_(session), drafted_scope_(session.scope()) {
  setObjectName(QStringLiteral("TeachingAssignmentRelationshipPage"));
  auto* layout = vertical_box(this, {28, 20, 28, 10}, 10);
  title = add_teaching_assignment_page_heading(*layout, QStringLiteral("2. Csoportkapcsolatok"),
                               QStringLiteral("Ellenőrizd a csoportok és osztályok kapcsolatát. A biztos javaslatokat jóváhagyhatod, a "
                                              "bizonytalan kapcsolatokat kézzel pontosíthatod."));
  relation_shell = named(new SectionCard(this), QStringLiteral("TeachingAssignmentRelationShell"));
  auto* shell = vertical_box(relation_shell, {16, 14, 16, 14}, 10);
  layout->addWidget(relation_shell, 1);

  relation_tabs = new SegmentedControl({{TeachingAssignmentRowsModel::REQUIRED_PHASE, REQUIRED_LABEL},
                                        {TeachingAssignmentRowsModel::SUGGESTIONS_PHASE, SUGGESTIONS_LABEL}},
                                       relation_shell);
  relation_tabs->setMaximumWidth(570);
  for (const auto& [key, button] : relation_tabs->buttons()) {
    connect(button, &QPushButton::clicked, this, [this, phase = key] { run_guarded("TeachingAssignmentRelationsPage::phase", [&] { set_phase(phase); }); });
    // Lets eventFilter see the arrow keys while a tab has the focus.
    button->installEventFilter(this);
  }
  // Created without text; refresh_unique_button fills it in at the end of the constructor.
  approve_unique = new PrimaryButton(QString(), relation_shell);
  approve_unique->setProperty("uiRole", QStringLiteral("secondary"));
  approve_unique->setAccessibleName(QStringLiteral("Minden egyértelmű tantárgyfelosztás-kapcsolat elfogadása"));
  approve_unique->setAccessibleDescription(
      QStringLiteral("Az összes olyan név szerinti javaslat együttes elfogadása, amely pontosan egy aktív projektbeli célhoz tartozik. A "
                     "művelet még nem ír a projektbe."));
  connect(approve_unique, &QPushButton::clicked, this, [this] { run_guarded("TeachingAssignmentRelationsPage::approve", [&] { approve_all_unique(); }); });
  auto* tab_row = new QHBoxLayout();
  tab_row->addWidget(relation_tabs);
  tab_row->addStretch(1);
  tab_row->addWidget(approve_unique);
  shell->addLayout(tab_row);

  // Must exist before the refresh calls below, which read its phase and rows. It works on the same
  // session as the page, so a recorded decision shows up in it after its refresh.
  mapping_model = new TeachingAssignmentRowsModel(session_, this);
  mapping_search = new SearchField(QStringLiteral("Tanár, tantárgy, osztály vagy csoport keresése…"), relation_shell);
  mapping_search->setAccessibleName(QStringLiteral("Keresés a tantárgyfelosztásban"));
  connect(mapping_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("TeachingAssignmentRelationsPage::search", [&] {
      // The filter is set before the rebuild because the cards come from the filtered rows. The
      // rebuild reads the search text again for the automatic links, which the model does not
      // hold.
      mapping_model->set_filter(text);
      rebuild_cards();
    });
  });
  shell->addWidget(mapping_search);

  relation_scroll = named(new QScrollArea(relation_shell), QStringLiteral("TeachingAssignmentRelationScroll"));
  relation_scroll->setWidgetResizable(true);
  relation_scroll->setFrameShape(QFrame::NoFrame);
  relation_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made without a parent, since setWidget below hands it over to the scroll area.
  relation_cards_host = named(new QWidget(), QStringLiteral("TeachingAssignmentRelationCardsHost"));
  relation_cards_layout = vertical_box(relation_cards_host, {0, 0, 2, 10}, 7);
  relation_empty = named_label(QStringLiteral("Ebben a nézetben nincs további ellenőrizendő csoportkapcsolat."),
                               QStringLiteral("TeachingAssignmentRelationEmpty"), relation_cards_host);
  relation_empty->setAlignment(Qt::AlignCenter);
  relation_empty->setWordWrap(true);
  relation_cards_layout->addWidget(relation_empty);
  relation_cards_layout->addStretch(1);
  relation_scroll->setWidget(relation_cards_host);
  shell->addWidget(relation_scroll, 1);

  // Last in the constructor, because these calls touch the tabs, the button, the model and the
  // card column.
  refresh_counts();
  refresh_unique_button();
  rebuild_cards();
}

// Left picks the required phase and Right the suggestions, whichever tab has the focus, so the
// keys do not wrap round. Other events and keys take the normal path.
bool TeachingAssignmentRelationsPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right) return QWidget::eventFilter(watched, event);
  const QString phase = key == Qt::Key_Left ? TeachingAssignmentRowsModel::REQUIRED_PHASE : TeachingAssignmentRowsModel::SUGGESTIONS_PHASE;
  bool handled = false;
  run_guarded("TeachingAssignmentRelationsPage::phase_key", [&] {
    set_phase(phase);
    // set_phase ends by focusing the search field; taking the focus back afterwards lets the user
    // go on with the arrow keys.
    relation_tabs->button(phase)->setFocus(Qt::TabFocusReason);
    // Set last, so the key counts as consumed once both steps have run.
    handled = true;
  });
  return handled;
}

// Needs a chosen scope, no errors, no pending reimport choice and nothing left to review. It asks
// the session alone; drafts in group_drafts_ are not considered.
bool TeachingAssignmentRelationsPage::can_continue() const {
  return session_.scope().has_value() && session_.outcome().error_count() == 0 && !session_.batch().reimport_selection_required() &&
         session_.outcome().review_required_count() == 0;
}

// For changes made outside this page. Unlike decision_recorded it does not restore the scroll
// position and emits nothing.
void TeachingAssignmentRelationsPage::refresh() {
  // A new scope starts the review afresh: drafts of the old one mean nothing any more.
  if (session_.scope() != drafted_scope_) group_drafts_.clear();
  drafted_scope_ = session_.scope();
  mapping_model->refresh();
  refresh_counts();
  refresh_unique_button();
  rebuild_cards();
}

// The model changes phase first, because the button's visibility and the list of cards are both
// read from it.
void TeachingAssignmentRelationsPage::set_phase(const QString& phase) {
  mapping_model->set_phase(phase);
  // Sets the checked state of both tabs, since the phase can also change from the keyboard without
  // a click.
  for (const auto& [key, button] : relation_tabs->buttons()) button->setChecked(key == phase);
  refresh_unique_button();
  rebuild_cards();
  mapping_search->setFocus();
}

void TeachingAssignmentRelationsPage::refresh_counts() {
  const auto [required, suggestions] = ttf_relation_phase_counts(session_);
  // Paired with the tabs by position, so this order must stay that of the segments in the
  // constructor.
  const std::vector<std::pair<QString, qint64>> counts{{REQUIRED_LABEL, required}, {SUGGESTIONS_LABEL, suggestions}};
  for (std::size_t index = 0; index < counts.size(); ++index) {
    QPushButton* tab = relation_tabs->buttons()[static_cast<qsizetype>(index)].second;
    // Passing both texts to one arg call fills them in a single pass, so a percent sign in the
    // first would not be taken for a place marker. Three open decisions read "Döntés szükséges
    // 3".
    tab->setText(QStringLiteral("%1  %2").arg(counts[index].first,
                                              QString::number(counts[index].second)));
    tab->setAccessibleName(QStringLiteral("%1, %2 kapcsolat").arg(counts[index].first,
                                                                  QString::number(counts[index].second)));
  }
}

void TeachingAssignmentRelationsPage::refresh_unique_button() {
  const qint64 count = session_.unique_name_suggestion_count();
  approve_unique->setText(count > 0 ? QStringLiteral("Mind a %1 egyértelmű kapcsolat elfogadása").arg(count)
                                    : QStringLiteral("Nincs elfogadható egyértelmű kapcsolat"));
  approve_unique->setEnabled(count > 0);
  // The offer belongs to the suggestions phase: with four unique matches it shows there and stays
  // hidden under the required tab.
  approve_unique->setVisible(count > 0 && mapping_model->phase() == TeachingAssignmentRowsModel::SUGGESTIONS_PHASE);
}

// Brings the column in line with the current entries while reusing the cards whose entry is
// unchanged, which spares their widgets and any open state. With preserve_scroll the view returns
// to its old position once the new layout is known; without it the scroll position is left to Qt.
void TeachingAssignmentRelationsPage::rebuild_cards(bool preserve_scroll) {
  // Read before the column changes, since a shorter column can pull the value down.
  const int scroll_value = relation_scroll->verticalScrollBar()->value();
  // Moves the focus off any card about to be hidden; Qt would otherwise pass it on to some other
  // widget.
  if (preserve_scroll) relation_scroll->setFocus();
  const std::vector<TeachingAssignmentRelationEntry> entries = ttf_relation_entries(session_, *mapping_model, mapping_search->text(), group_drafts_);
  std::vector<TeachingAssignmentRelationCard*> kept;
  std::vector<TeachingAssignmentRelationCard*> old = std::move(cards_);
  cards_.clear();
  for (const TeachingAssignmentRelationEntry& entry : entries) {
    // Compares whole entries, so a changed name, count, draft or option makes a new card. With
    // cards A, B, C and a changed B, A and C are kept and B is made anew. A claimed card becomes
    // null in old, so it is neither used twice nor removed below.
    const auto same = std::find_if(old.begin(), old.end(), [&](const TeachingAssignmentRelationCard* card) { return card != nullptr && card->entry() == entry; });
    if (same != old.end()) {
      cards_.push_back(*same);
      *same = nullptr;
      continue;
    }
    auto* card = new TeachingAssignmentRelationCard(entry, relation_cards_host);
    // Kept cards skip this step, as their connections still stand; connecting twice would run each
    // action twice.
    connect_card(card);
    cards_.push_back(card);
  }
  for (TeachingAssignmentRelationCard* card : old) {
    if (card == nullptr) continue;
    // A rebuild can run inside a signal of this very card, for example when a chip is removed, and
    // the handlers' arguments may refer to its entry. So it is hidden now and deleted later, from
    // the event loop.
    card->hide();
    card->deleteLater();
  }
  // Lay the column out again in entry order, the empty line first and the stretch last.
  // Taking a widget's item out leaves the widget alone; the old stretch goes with its item.
  while (QLayoutItem* item = relation_cards_layout->takeAt(0)) delete item;
  // Added even when there are cards, so that it keeps its place in the column; its visibility
  // alone tells whether the list is empty.
  relation_cards_layout->addWidget(relation_empty);
  relation_empty->setVisible(cards_.empty());
  for (TeachingAssignmentRelationCard* card : cards_) {
    relation_cards_layout->addWidget(card);
    card->show();
  }
  relation_cards_layout->addStretch(1);
  if (!preserve_scroll) return;
  // Waits for the event loop because the scroll range still belongs to the old column. The host is
  // then sized to its new content and the position capped: a saved 480 with a new maximum of 300
  // ends at 300.
  QTimer::singleShot(0, relation_scroll, [scroll = QPointer<QScrollArea>(relation_scroll), scroll_value] {
    run_guarded("TeachingAssignmentRelationsPage::restore_scroll", [&] {
      if (scroll.isNull()) return;
      scroll->widget()->adjustSize();
      QScrollBar* bar = scroll->verticalScrollBar();
      bar->setValue(std::min(scroll_value, bar->maximum()));
    });
  });
}

void TeachingAssignmentRelationsPage::schedule_rebuild() {
  // The rebuild may delete the card together with its picker and the popup, which is the
  // picker's child and may still be closing; so it waits for the next turn of the loop.
  QTimer::singleShot(0, this, [this] { run_guarded("TeachingAssignmentRelationsPage::rebuild", [&] { rebuild_cards(true); }); });
}

void TeachingAssignmentRelationsPage::connect_card(TeachingAssignmentRelationCard* card) {
  connect(card, &TeachingAssignmentRelationCard::entityPicked, this, [this](const QString& cell, AssignmentEntityType type, const QString& target) {
    run_guarded("TeachingAssignmentRelationsPage::entity", [&] { apply_entity(cell, type, target); });
  });
  connect(card, &TeachingAssignmentRelationCard::draftClassToggled, this,
          [this](const QString& cell, const QString& class_id, bool selected, const QStringList& shown) {
            run_guarded("TeachingAssignmentRelationsPage::toggle", [&] { toggle_draft_class(cell, class_id, selected, shown); });
          });
  connect(card, &TeachingAssignmentRelationCard::classMenuFinished, this, [this](const QString& cell, bool accepted, const QStringList& original) {
    run_guarded("TeachingAssignmentRelationsPage::menu", [&] { finish_class_menu(cell, accepted, original); });
  });
  connect(card, &TeachingAssignmentRelationCard::chipRemoved, this, [this](const QString& cell, const QString& class_id, const QStringList& shown) {
    run_guarded("TeachingAssignmentRelationsPage::chip", [&] { remove_draft_class(cell, class_id, shown); });
  });
  connect(card, &TeachingAssignmentRelationCard::logicalClassRequested, this, [this](const QString& cell, const QStringList& shown) {
    run_guarded("TeachingAssignmentRelationsPage::logical", [&] { create_logical_class(cell, shown); });
  });
  connect(card, &TeachingAssignmentRelationCard::confirmRequested, this, [this](const QString& cell, const QStringList& shown) {
    run_guarded("TeachingAssignmentRelationsPage::confirm", [&] { confirm_group(cell, shown); });
  });
  connect(card, &TeachingAssignmentRelationCard::deleteRequested, this,
          [this](const QString& cell) { run_guarded("TeachingAssignmentRelationsPage::exclude", [&] { exclude(cell); }); });
}

// Common ending of the actions that changed the session. The model is refreshed before the cards,
// which are built from its rows, and reviewChanged goes out last so that listeners find the page
// up to date.
void TeachingAssignmentRelationsPage::decision_recorded() {
  mapping_model->refresh();
  refresh_counts();
  refresh_unique_button();
  rebuild_cards(true);
  emit reviewChanged();
}

// A refusal leaves through requestFailed without a rebuild, so the card remains and the user can
// pick again.
void TeachingAssignmentRelationsPage::apply_entity(const QString& source_cell_id, AssignmentEntityType type, const QString& target_id) {
  if (target_id.isEmpty()) return;
  try {
    session_.set_resolution(source_cell_id, type, target_id);
  } catch (const ZorvekError& error) {
    emit requestFailed(error.message());
    return;
  }
  decision_recorded();
}

// Edits the draft without rebuilding, since the popup that sent the tick is still open and belongs
// to a card that a rebuild would replace.
void TeachingAssignmentRelationsPage::toggle_draft_class(const QString& source_cell_id, const QString& class_id, bool selected,
                                          const QStringList& shown_ids) {
  // The shown list seeds the draft on the first tick and is ignored afterwards. With a and b
  // shown, ticking c gives a, b, c; unticking a then gives b, c.
  auto draft = group_drafts_.try_emplace(source_cell_id, shown_ids).first;
  if (selected && !draft->second.contains(class_id)) draft->second.append(class_id);
  if (!selected) draft->second.removeAll(class_id);
}

// A cancel overwrites the draft with the list from before the popup, which undoes its ticks. An
// accepted popup without any draft for the cell changed nothing, so no rebuild is scheduled.
void TeachingAssignmentRelationsPage::finish_class_menu(const QString& source_cell_id, bool accepted, const QStringList& original_ids) {
  if (!accepted) group_drafts_.insert_or_assign(source_cell_id, original_ids);
  if (group_drafts_.contains(source_cell_id)) schedule_rebuild();
}

// Starts from the card's shown list, which already includes any earlier draft. Removing the last
// class leaves an empty draft on purpose, as erasing it would bring the defaults back.
void TeachingAssignmentRelationsPage::remove_draft_class(const QString& source_cell_id, const QString& class_id, const QStringList& shown_ids) {
  QStringList draft = shown_ids;
  draft.removeAll(class_id);
  group_drafts_.insert_or_assign(source_cell_id, draft);
  rebuild_cards(true);
}

// Creates the class in the review session and adds it to the group's draft. The group itself still
// has to be confirmed.
void TeachingAssignmentRelationsPage::create_logical_class(const QString& source_cell_id, const QStringList& shown_ids) {
  bool accepted = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Hiányzó logikai osztály létrehozása"),
                                             QStringLiteral("Osztály neve (például 1.a):"), QLineEdit::Normal, QString(), &accepted);
  // Cancelling the name prompt leaves both session and draft as they were.
  if (!accepted) return;
  QString class_id;
  try {
    class_id = session_.create_logical_class(name);
  } catch (const ZorvekError& error) {
    emit requestFailed(error.message());
    return;
  }
  QStringList draft = shown_ids;
  // Guards against a double entry in case the returned id is already among the shown classes.
  if (!draft.contains(class_id)) draft.append(class_id);
  group_drafts_.insert_or_assign(source_cell_id, draft);
  // The planned class is part of the review now, even before the group is approved.
  mapping_model->refresh();
  rebuild_cards(true);
  emit reviewChanged();
}

void TeachingAssignmentRelationsPage::confirm_group(const QString& source_cell_id, const QStringList& shown_ids) {
  // Checked here so that the user gets a specific message and the session is not asked about an
  // empty group.
  if (shown_ids.isEmpty()) {
    emit requestFailed(QStringLiteral("Válassz legalább egy osztályt a csoporthoz."));
    return;
  }
  try {
    session_.set_group_source_classes(source_cell_id, shown_ids);
  } catch (const ZorvekError& error) {
    emit requestFailed(error.message());
    return;
  }
  // Dropped after the session has accepted the classes; a refusal returns earlier and keeps the
  // draft. From here on the card's classes come from the session again.
  group_drafts_.erase(source_cell_id);
  decision_recorded();
}

// The signal names one cell, but a card can stand for several. Its entry is looked up among the
// shown cards: one with three cell_ids skips three cells, and without a matching card the named
// cell alone is skipped.
void TeachingAssignmentRelationsPage::exclude(const QString& source_cell_id) {
  const auto card = std::find_if(cards_.begin(), cards_.end(),
                                 [&](const TeachingAssignmentRelationCard* shown) { return shown->entry().source_cell_id == source_cell_id; });
  const QStringList cells = card != cards_.end() ? (*card)->entry().cell_ids : QStringList{source_cell_id};
  try {
    for (const QString& cell : cells) session_.set_skipped(cell);
  } catch (const ZorvekError& error) {
    emit requestFailed(error.message());
    return;
  }
  // The cell's group is out of the import, so an unconfirmed class choice for it has no further
  // use.
  group_drafts_.erase(source_cell_id);
  decision_recorded();
}

void TeachingAssignmentRelationsPage::approve_all_unique() {
  // Zero means that nothing was approved, so there is neither a rebuild nor a reviewChanged.
  if (session_.approve_all_unique_name_suggestions() == 0) return;
  decision_recorded();
}

}  // namespace zorvek

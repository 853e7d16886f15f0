/*
 * Lets a person settle which classes each imported group belongs to, on two pages: suggestions to
 * accept in one step, and a list of groups to decide by hand. The session holds the state; the
 * widgets are filled from it and write back through request. A change runs in one order: session
 * call, reviewChanged, refresh, then set_phase where the page or current row has to change. On the
 * manual page the table's current row decides what load_current_row puts in the editor, and
 * editor_decision turns the editor's fields back into a decision.
 */
#include "ui/import/group_class_review.h"

#include "domain/user_failure_text.h"
#include "editing_session/import_wizard_texts.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "ui/import/group_class_review_rows.h"
#include "ui/import/group_decision_editor.h"
#include "ui/import/group_review_counts.h"
#include "ui/import/group_source_class_selector.h"
#include "ui/import/group_suggestion_details_dialog.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/layout_clearing.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace zorvek {

namespace {

const QString AUTOMATIC = QStringLiteral("automatic");
const QString MANUAL = QStringLiteral("manual");
const QString NO_SELECTION_TITLE = QStringLiteral("Válassz csoportot");
const QString NO_SELECTION_CONTEXT =
    QStringLiteral("A jobb oldalon a kijelölt csoport forrásosztály-kapcsolata állítható be.");
const QString NO_SUGGESTION_CONTEXT = QStringLiteral(
    "Nem található egyértelmű osztályjelölés a csoport nevében. Válaszd ki, mely osztályok tanulói tartoznak a "
    "csoporthoz.");
// Each table item carries its source row id here, because table positions shift with the search
// and with the decisions made.
constexpr int ROW_ID_ROLE = Qt::UserRole;

QLabel* label(const QString& text, const QString& object_name, QWidget* parent, bool wrap = false) {
  auto* result = plain_text_label(object_name, text, parent);
  result->setWordWrap(wrap);
  return result;
}

}  // namespace

// Runs a call that may throw and answers whether it finished. A std::exception becomes a
// requestFailed text and false, so callers must stop on false instead of announcing a change. An
// early return inside the body still counts as finished, which record_current_group has to tell
// apart itself.
template <typename Request>
bool GroupClassReview::request(Request&& body) {
  try {
    body();
    return true;
  } catch (const std::exception&) {
    emit requestFailed(user_failure_text(std::current_exception()));
    return false;
  }
}

// The order matters: both pages are built before anything is filled, because build_manual_page
// creates the editor, table and search field, and refresh and set_phase use them without a null
// check. set_phase comes last and also checks the starting tab.
GroupClassReview::GroupClassReview(ImportReviewSession& session, const ProjectAggregate& project, QWidget* parent)
    : QWidget(parent), session_(session), project_(project) {
  auto* layout = vertical_box(this, {0, 0, 0, 0}, 10);
  summary = new GroupReviewCounts(this);
  layout->addWidget(summary);
  phase_success = new SuccessBanner(QString(), this);
  phase_success->hide();
  layout->addWidget(phase_success);
  phase_tabs = new SegmentedControl({{AUTOMATIC, QStringLiteral("Automatikus javaslatok")},
                                     {MANUAL, QStringLiteral("Kézi javítás")}},
                                    this);
  phase_tabs->setAccessibleName(QStringLiteral("Csoportimport munkafázisai"));
  layout->addWidget(phase_tabs, 0, Qt::AlignLeft);
  phase_stack = named(new QStackedWidget(this), QStringLiteral("GroupImportPhaseStack"));
  phase_stack->addWidget(build_automatic_page());
  phase_stack->addWidget(build_manual_page());
  layout->addWidget(phase_stack, 1);

  // key is copied into the handler, since the loop's bindings are gone by the time a tab is
  // clicked.
  for (const auto& [key, button] : phase_tabs->buttons()) {
    connect(button, &QPushButton::clicked, this,
            [this, key = key] { run_guarded("GroupClassReview::phaseTab", [&] { set_phase(key); }); });
  }
  editor->class_selector->set_items(group_source_class_choices(project_));
  // Fixed once, before a decision can be made here, as the base that refresh_manual_progress
  // measures against.
  manual_initial_total_ = static_cast<int>(manual_rows(session_).size());
  refresh();
  set_phase(AUTOMATIC);
}

// The page is only a frame: refresh_suggestions fills suggestion_layout_ and empties it again, so
// that layout belongs to an inner widget and the card's own layout is left alone.
QWidget* GroupClassReview::build_automatic_page() {
  auto* page = named(new QWidget(this), QStringLiteral("GroupAutomaticReviewPage"));
  auto* layout = vertical_box(page, {0, 0, 0, 0}, 10);
  suggestion_card = named(new SectionCard(page), QStringLiteral("GroupSuggestionActionBar"));
  suggestion_card->setAccessibleName(QStringLiteral("Csoportok forrásosztály-javaslatai"));
  auto* card_layout = vertical_box(suggestion_card, {16, 14, 16, 14}, 10);
  auto* content = new QWidget(suggestion_card);
  suggestion_layout_ = vertical_box(content, {0, 0, 0, 0}, 10);
  card_layout->addWidget(content);
  layout->addWidget(suggestion_card, 1);
  return page;
}

// Puts the list of undecided groups on the left and the editor for the current one on the right.
// Signals are connected at the end, when the widgets they reach exist. The current row and the
// selection are followed separately: the current row fills the editor, the selection feeds the
// bulk action.
QWidget* GroupClassReview::build_manual_page() {
  auto* page = named(new QWidget(this), QStringLiteral("GroupManualReviewPage"));
  auto* layout = vertical_box(page, {0, 0, 0, 0}, 8);

  auto* list_pane = named(new SectionCard(page), QStringLiteral("GroupReviewListPane"));
  auto* list_layout = vertical_box(list_pane, {12, 10, 12, 10}, 8);
  auto* heading = new QHBoxLayout();
  heading->addWidget(label(QStringLiteral("Hátralévő csoportok"), QStringLiteral("ZorvekSectionTitle"), list_pane));
  heading->addStretch(1);
  list_count = label(QStringLiteral("0 sor"), QStringLiteral("GroupReviewCount"), list_pane);
  heading->addWidget(list_count);
  list_layout->addLayout(heading);
  search = new SearchField(QStringLiteral("Keresés az importált sorok között"), list_pane);
  search->setAccessibleName(QStringLiteral("Keresés az importált sorok között"));
  list_layout->addWidget(search);
  bulk_mode = new SecondaryButton(QStringLiteral("Több csoport azonos beállítása"), list_pane);
  bulk_mode->setCheckable(true);
  bulk_mode->setProperty("groupBulkMode", true);
  bulk_mode->setAccessibleName(QStringLiteral("Több csoport közös osztálykapcsolatának beállítása"));
  bulk_mode->setAccessibleDescription(QStringLiteral(
      "Bekapcsolva egyszerű kattintással több csoport jelölhető ki, majd ugyanaz az osztályhalmaz egy lépésben "
      "alkalmazható rájuk. A projekt a végső importig nem változik."));
  list_layout->addWidget(bulk_mode);
  bulk_hint = label(QStringLiteral("Jelöld ki azokat a csoportokat, amelyekhez ugyanazok az osztályok tartoznak."),
                    QStringLiteral("GroupBulkModeHint"), list_pane, true);
  bulk_hint->hide();
  list_layout->addWidget(bulk_hint);
  table = new QTableWidget(0, 1, list_pane);
  table->setHorizontalHeaderLabels({QStringLiteral("Csoport")});
  table->setAccessibleName(QStringLiteral("Kézi döntést igénylő csoportok feladatlistája"));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Extended selection is the normal mode; set_bulk_mode swaps it for one where plain clicks
  // toggle rows.
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setShowGrid(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(48);
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_layout->addWidget(table, 1);
  empty_label = label(QString(), QStringLiteral("ZorvekEmptyState"), list_pane, true);
  empty_label->setAlignment(Qt::AlignCenter);
  list_layout->addWidget(empty_label);

  auto* editor_pane = named(new SectionCard(page), QStringLiteral("GroupResolutionPane"));
  auto* editor_layout = vertical_box(editor_pane, {14, 10, 14, 10}, 6);
  selected_name = label(NO_SELECTION_TITLE, QStringLiteral("GroupResolutionTitle"), editor_pane, true);
  selected_context = label(NO_SELECTION_CONTEXT, QStringLiteral("ZorvekHelperText"), editor_pane, true);
  editor_layout->addWidget(selected_name);
  editor_layout->addWidget(selected_context);
  editor = new GroupDecisionEditor(project_, editor_pane);
  editor_layout->addWidget(editor);
  editor_layout->addStretch(1);
  editor_actions = named(new QWidget(editor_pane), QStringLiteral("GroupManualActions"));
  auto* actions = horizontal_box(editor_actions, {0, 4, 0, 0}, 8);
  manual_progress = label(QString(), QStringLiteral("GroupManualProgress"), editor_actions);
  manual_progress->setAccessibleName(QStringLiteral("Kézi döntések előrehaladása"));
  actions->addWidget(manual_progress);
  actions->addStretch(1);
  skip_button = new SecondaryButton(QStringLiteral("Import kihagyása"), editor_actions);
  skip_button->setAccessibleDescription(QStringLiteral(
      "A kijelölt csoport kihagyása ebből az importból, majd továbblépés a következő kézi döntésre."));
  save_button = new PrimaryButton(QStringLiteral("Mentés és következő"), editor_actions);
  actions->addWidget(skip_button);
  actions->addWidget(save_button);
  editor_layout->addWidget(editor_actions);

  auto* workspace = named(new QSplitter(Qt::Horizontal, page), QStringLiteral("GroupImportWorkspace"));
  workspace->setAccessibleName(QStringLiteral("Csoportimport ellenőrzési és javítási munkaterület"));
  workspace->setChildrenCollapsible(false);
  workspace->addWidget(list_pane);
  workspace->addWidget(editor_pane);
  workspace->setStretchFactor(0, 5);
  workspace->setStretchFactor(1, 6);
  workspace->setSizes({430, 520});
  layout->addWidget(workspace, 1);

  // Typing keeps the current group as long as it still matches; when it drops out, the editor
  // falls back to its no-selection state.
  connect(search, &QLineEdit::textChanged, this,
          guarded("GroupClassReview::search", [this] { refresh_list(current_row_id()); }));
  connect(bulk_mode, &QPushButton::toggled, this,
          [this](bool on) { run_guarded("GroupClassReview::bulkMode", [&] { set_bulk_mode(on); }); });
  connect(table, &QTableWidget::currentCellChanged, this,
          guarded("GroupClassReview::rowChanged", [this] { load_current_row(); }));
  connect(table, &QTableWidget::itemSelectionChanged, this,
          guarded("GroupClassReview::selection", [this] { refresh_bulk_actions(); }));
  connect(editor->class_selector, &GroupSourceClassSelector::escapeRequested, this,
          guarded("GroupClassReview::escape", [this] { table->setFocus(Qt::ShortcutFocusReason); }));
  connect(editor->bulk_apply, &QPushButton::clicked, this,
          guarded("GroupClassReview::bulkApply", [this] { bulk_apply_classes(); }));
  // load_current_row blocks this signal while it fills the editor and calls enable_for_action
  // itself at the end.
  connect(editor->action_combo, &QComboBox::currentIndexChanged, this,
          guarded("GroupClassReview::action", [this] { editor->enable_for_action(); }));
  connect(skip_button, &QPushButton::clicked, this,
          guarded("GroupClassReview::skip", [this] { skip_current_group(); }));
  connect(save_button, &QPushButton::clicked, this,
          guarded("GroupClassReview::save", [this] { save_current_group(); }));
  return page;
}

// A closed session blocks the way on even when no row waits for review.
bool GroupClassReview::can_continue() const { return !session_.closed() && session_.review_required_count() == 0; }

// Rebuilds the counts, cards, list and progress from the session and leaves the phase as it is.
// current_row_id is read before refresh_list empties the table, so the current group stays current
// if it still needs a decision and matches the search.
void GroupClassReview::refresh() {
  summary->show_counts(session_);
  refresh_suggestions();
  refresh_list(current_row_id());
  refresh_manual_progress();
}

// Any key but MANUAL opens the automatic page. Entering the manual page clears the search, reloads
// the list and starts on its first row, so a caller that wants another row has to choose it
// afterwards, as after_group_decision does.
void GroupClassReview::set_phase(const QString& phase) {
  phase_ = phase == MANUAL ? MANUAL : AUTOMATIC;
  const bool manual = phase_ == MANUAL;
  phase_stack->setCurrentIndex(manual ? 1 : 0);
  if (QPushButton* tab = phase_tabs->button(phase_)) tab->setChecked(true);
  summary->setVisible(!manual);
  if (manual) {
    // Filled only while empty, so the result that approve_selected_suggestions wrote just before
    // switching here stays readable.
    if (phase_success->text().isEmpty()) {
      phase_success->setText(QStringLiteral("%1 csoporthoz szükséges kézi döntés. %2 valódi hiba.")
                                 .arg(QString::number(manual_rows(session_).size()),
                                      QString::number(true_error_rows(session_).size())));
    }
    phase_success->show();
  } else {
    phase_success->hide();
  }
  suggestion_card->setVisible(!manual);
  if (manual) {
    {
      // Clearing the field would otherwise start refresh_list through textChanged; blocked, the
      // list is rebuilt once, by the call below.
      const QSignalBlocker blocker(search);
      search->clear();
    }
    refresh_list();
    empty_label->setText(QStringLiteral(
        "Minden kézi döntés elkészült. Folytathatod az import változásainak áttekintésével."));
    if (table->rowCount() > 0) {
      // The focus goes to the table together with the first row, so the keyboard can move through
      // the groups at once.
      table->setCurrentCell(0, 0);
      table->setFocus(Qt::OtherFocusReason);
    }
  }
  refresh_phase_counts();
  refresh_manual_progress();
  refresh_empty_state();
}

// Both numbers come from the session, so a search does not change them, unlike the row count above
// the list.
void GroupClassReview::refresh_phase_counts() {
  const int repairable = bulk_repairable_count(session_);
  const auto manual = manual_rows(session_).size();
  QPushButton* automatic_tab = phase_tabs->button(AUTOMATIC);
  automatic_tab->setText(QStringLiteral("Automatikus javaslatok  %1").arg(repairable));
  automatic_tab->setAccessibleName(QStringLiteral("Automatikus javaslatok, %1 csoport").arg(repairable));
  QPushButton* manual_tab = phase_tabs->button(MANUAL);
  manual_tab->setText(QStringLiteral("Kézi javítás  %1").arg(manual));
  manual_tab->setAccessibleName(QStringLiteral("Kézi javítás, %1 csoport").arg(manual));
}

void GroupClassReview::refresh_manual_progress() {
  const int remaining = static_cast<int>(manual_rows(session_).size());
  // The larger of the two is taken so that the total still covers rows that joined the list later:
  // from a start of 10, 7 remaining gives 3 / 10, while 12 remaining gives 0 / 12 instead of a
  // negative count.
  const int total = std::max(manual_initial_total_, remaining);
  const int completed = std::max(0, total - remaining);
  manual_progress->setText(QStringLiteral("%1 / %2 kézi döntés elkészült")
      .arg(QString::number(completed), QString::number(total)));
  manual_progress->setAccessibleDescription(
      QStringLiteral("%1 kézi döntés elkészült, %2 van hátra.").arg(QString::number(completed),
                                                                    QString::number(remaining)));
}

// Rebuilds the whole card list from the session while keeping the ticks. Without cards it shows a
// button to the manual page, or a success banner if no manual row is left either; the accept
// button and the selection count then stay null.
void GroupClassReview::refresh_suggestions() {
  // Read before anything is cleared, because the ticks are kept nowhere but in the checkboxes.
  QSet<QString> ticked;
  for (const auto& [id, box] : suggestion_checkboxes.asKeyValueRange()) {
    if (box->isChecked()) ticked.insert(id);
  }
  // The maps and pointers are emptied before the layout is cleared, so none of them outlives the
  // widget it names.
  suggestion_checkboxes.clear();
  suggestion_bucket_ids_.clear();
  suggestion_row_ids_.clear();
  accept_selected = nullptr;
  selection_count = nullptr;
  to_manual = nullptr;
  clear_layout(*suggestion_layout_);

  const std::vector<GroupSuggestionCardData> cards = group_suggestion_cards(session_, project_);
  const int repairable = bulk_repairable_count(session_);
  suggestion_layout_->addWidget(label(cards.empty() ? QStringLiteral("Nincs elfogadásra váró automatikus javaslat.")
                                                    : QStringLiteral("%1 csoporthoz találtunk egyértelmű osztálykapcsolatot.")
                                                          .arg(repairable),
                                      QStringLiteral("GroupSuggestionOverviewTitle"), this, true));
  suggestion_layout_->addWidget(
      label(cards.empty() ? QStringLiteral("A fennmaradó csoportokat a Kézi javítás nézetben rendezheted.")
                          : QStringLiteral("Kapcsolattípusonként összesítettük őket. Ellenőrizd a célosztályokat és a "
                                           "példákat, majd fogadd el a kijelölt javaslatokat egy lépésben."),
            QStringLiteral("ZorvekHelperText"), this, true));
  if (cards.empty()) {
    const auto manual = manual_rows(session_).size();
    if (manual > 0) {
      to_manual = new PrimaryButton(QStringLiteral("Tovább a kézi javításhoz  (%1)").arg(manual), this);
      connect(to_manual, &QPushButton::clicked, this,
              guarded("GroupClassReview::toManual", [this] { set_phase(MANUAL); }));
      suggestion_layout_->addWidget(to_manual, 0, Qt::AlignLeft);
    } else {
      suggestion_layout_->addWidget(new SuccessBanner(QStringLiteral("Minden csoport osztálykapcsolata rendezve."), this));
    }
    suggestion_layout_->addStretch(1);
    // This way out skips the call at the end of the method, so the tab numbers are refreshed here.
    refresh_phase_counts();
    return;
  }

  auto* scroll = named(new QScrollArea(this), QStringLiteral("GroupSuggestionOverviewScroll"));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* content = named(new QWidget(scroll), QStringLiteral("GroupSuggestionOverviewContent"));
  auto* column = vertical_box(content, {0, 0, 0, 0}, 8);
  for (const GroupSuggestionCardData& suggestion : cards) {
    auto* card = named(new SectionCard(content), QStringLiteral("GroupSuggestionBucket"));
    auto* row = horizontal_box(card, {12, 10, 12, 10}, 10);
    const auto count = suggestion.group_names.size();
    auto* box = new QCheckBox(card);
    // With A and B ticked before, a rebuild that shows A and C ticks only A. With nothing ticked
    // before, as on the first build, the cards all start ticked.
    box->setChecked(ticked.isEmpty() || ticked.contains(suggestion.id));
    box->setAccessibleName(QStringLiteral("%1; %2 csoport kijelölése")
        .arg(suggestion.class_summary, QString::number(count)));
    row->addWidget(box, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->addWidget(label(suggestion.class_summary, QStringLiteral("GroupSuggestionBucketTitle"), card, true));
    // Three names at most: five groups show as the first three, joined by commas and closed with
    // an ellipsis, while exactly three show without one.
    QString examples = suggestion.group_names.mid(0, 3).join(QStringLiteral(", "));
    if (count > 3) examples += QStringLiteral("…");
    texts->addWidget(label(examples, QStringLiteral("GroupSuggestionExamples"), card, true));
    row->addLayout(texts, 1);
    row->addWidget(label(QStringLiteral("%1 csoport").arg(count), QStringLiteral("GroupSuggestionBucketCount"), card));
    auto* details = new SecondaryButton(QStringLiteral("Részletek"), card);
    details->setAccessibleDescription(QStringLiteral("Megmutatja a(z) %1 javaslat által érintett %2 csoportot.")
                                          .arg(suggestion.class_summary, QString::number(count)));
    row->addWidget(details);
    column->addWidget(card);
    // One card can stand for several buckets and rows, so both lists are kept under the card's id
    // for counting and approving later.
    suggestion_checkboxes.insert(suggestion.id, box);
    suggestion_bucket_ids_.insert(suggestion.id, suggestion.bucket_ids);
    suggestion_row_ids_.insert(suggestion.id, suggestion.row_ids);
    // Connected after setChecked, so building a card does not run the recount before the footer
    // exists.
    connect(box, &QCheckBox::toggled, this,
            guarded("GroupClassReview::cardTicked", [this] { refresh_accept_button(); }));
    // The suggestion is copied into the handler, because cards is a local list that ends with this
    // method.
    connect(details, &QPushButton::clicked, this, [this, suggestion] {
      run_guarded("GroupClassReview::details", [&] { open_details(suggestion.class_summary, suggestion.evidence, suggestion.group_names); });
    });
  }
  column->addStretch(1);
  scroll->setWidget(content);
  suggestion_layout_->addWidget(scroll, 1);

  auto* footer = new QHBoxLayout();
  selection_count = label(QString(), QStringLiteral("GroupSuggestionSelectionCount"), this);
  footer->addWidget(selection_count);
  footer->addStretch(1);
  accept_selected = new PrimaryButton(QStringLiteral("Összes kijelölt javaslat elfogadása"), this);
  accept_selected->setAccessibleName(QStringLiteral("Az összes kijelölt, egyértelmű csoport–osztály javaslat elfogadása"));
  accept_selected->setAccessibleDescription(QStringLiteral(
      "Csak a kijelölt összesített javaslatokat hagyd jóvá az importtervben. A projektet nem módosítja."));
  connect(accept_selected, &QPushButton::clicked, this,
          guarded("GroupClassReview::approve", [this] { approve_selected_suggestions(); }));
  footer->addWidget(accept_selected);
  suggestion_layout_->addLayout(footer);
  // Needs the finished maps, the count label and the button, so it runs once the cards and the
  // footer are in place.
  refresh_accept_button();
  refresh_phase_counts();
}

// Counts the ticked cards and the groups behind them: two cards with 3 and 4 rows give 2 and 7.
// accept_selected and selection_count are set and reset together, so the one null check covers
// both.
void GroupClassReview::refresh_accept_button() {
  if (accept_selected == nullptr) return;
  qsizetype cards = 0;
  qsizetype rows = 0;
  for (const auto& [id, box] : suggestion_checkboxes.asKeyValueRange()) {
    if (!box->isChecked()) continue;
    ++cards;
    rows += suggestion_row_ids_.value(id).size();
  }
  selection_count->setText(QStringLiteral("%1 javaslatcsoport · %2 csoport")
      .arg(QString::number(cards), QString::number(rows)));
  accept_selected->setEnabled(cards >= 1);
}

// Approves the ticked cards in one session call, then reports how many groups changed. The session
// is asked for its cards again because that list supplies the order; ticks and bucket ids come
// from the maps of the last rebuild, and a card without a checkbox there is passed over.
void GroupClassReview::approve_selected_suggestions() {
  // In the order of the cards, which is the order of their class sequences.
  QStringList bucket_ids;
  for (const GroupSuggestionCardData& card : group_suggestion_cards(session_, project_)) {
    const QCheckBox* box = suggestion_checkboxes.value(card.id);
    if (box != nullptr && box->isChecked()) bucket_ids += suggestion_bucket_ids_.value(card.id);
  }
  if (bucket_ids.isEmpty()) return;
  qint64 changed = 0;
  // On failure nothing below runs, so the cards and their ticks are left for another try.
  if (!request([&] { changed = session_.approve_group_class_suggestions(bucket_ids); })) return;
  // The two remaining counts are read after the approval, so they describe the session as it now
  // stands.
  phase_success->setText(QStringLiteral("✓ %1 csoport osztálykapcsolata jóváhagyva. %2 csoporthoz szükséges kézi döntés. "
                                        "%3 valódi hiba.")
                             .arg(QString::number(changed), QString::number(manual_rows(session_).size()),
                                  QString::number(true_error_rows(session_).size())));
  phase_success->show();
  emit reviewChanged();
  refresh();
  // With no suggestion left the person is taken to the manual page; the message set above stays,
  // since set_phase replaces only an empty one.
  if (bulk_repairable_count(session_) == 0) set_phase(MANUAL);
}

void GroupClassReview::open_details(const QString& class_summary, const QString& evidence,
                                    const QStringList& group_names) {
  // exec returns only when the dialog is closed, so the dialog can live on the stack.
  GroupSuggestionDetailsDialog dialog(class_summary, evidence, group_names, this);
  dialog.exec();
}

// Index n of the result is table row n, which refresh_list uses to find a row by its id. Rows
// hidden by the search are absent. The item is not checked for null because refresh_list gives one
// to each row it inserts.
QStringList GroupClassReview::listed_row_ids() const {
  QStringList ids;
  for (int row = 0; row < table->rowCount(); ++row) ids.append(table->item(row, 0)->data(ROW_ID_ROLE).toString());
  return ids;
}

// With no current row, currentRow is -1 and item gives null; the result is then empty, which the
// callers read as nothing selected.
QString GroupClassReview::current_row_id() const {
  const QTableWidgetItem* item = table->item(table->currentRow(), 0);
  return item == nullptr ? QString() : item->data(ROW_ID_ROLE).toString();
}

// Gives the ids in table order and without repeats, whatever order the rows were clicked in:
// clicks on rows 4, 1 and 3 give the ids of rows 1, 3 and 4.
QStringList GroupClassReview::selected_row_ids() const {
  QStringList ids;
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  QList<int> positions;
  for (const QModelIndex& index : rows) positions.append(index.row());
  std::sort(positions.begin(), positions.end());
  for (const int position : positions) {
    const QString id = table->item(position, 0)->data(ROW_ID_ROLE).toString();
    if (!ids.contains(id)) ids.append(id);
  }
  return ids;
}

// Refills the table with the manual rows that match the search and makes keep_row_id current again
// if it is among them. If that group was decided or filtered out, no row is current and the editor
// shows its empty state.
void GroupClassReview::refresh_list(const QString& keep_row_id) {
  const QString needle = search->text().trimmed().toCaseFolded();
  {
    // Without the blockers, emptying the table and restoring the current cell could run
    // load_current_row or refresh_bulk_actions on a half-filled list. They end with this scope,
    // and the calls after it do that work once the list is complete.
    const QSignalBlocker table_blocker(table);
    const QSignalBlocker selection_blocker(table->selectionModel());
    table->clearContents();
    table->setRowCount(0);
    const QHash<QString, QString> names = group_source_names(session_);
    for (const QString& id : manual_rows(session_)) {
      const QString name = names.value(id);
      // Both sides are case-folded, so upper and lower case match; an empty or blank search keeps
      // each row.
      if (!needle.isEmpty() && !name.toCaseFolded().contains(needle)) continue;
      const int row = table->rowCount();
      table->insertRow(row);
      auto* item = new QTableWidgetItem(name);
      item->setData(ROW_ID_ROLE, id);
      item->setToolTip(name);
      table->setItem(row, 0, item);
    }
    const int keep = static_cast<int>(listed_row_ids().indexOf(keep_row_id));
    if (keep >= 0) table->setCurrentCell(keep, 0);
  }
  load_current_row();
  refresh_empty_state();
  refresh_bulk_actions();
}

// Counts the rows in the table, so a search lowers the number and can bring up the empty label.
void GroupClassReview::refresh_empty_state() {
  empty_label->setVisible(table->rowCount() == 0);
  list_count->setText(QStringLiteral("%1 sor").arg(table->rowCount()));
}

void GroupClassReview::set_bulk_mode(bool enabled) {
  // Coming from the toggled signal, the button already agrees; for any other caller it is set with
  // its signals blocked, so the method does not enter itself again.
  if (bulk_mode->isChecked() != enabled) {
    const QSignalBlocker blocker(bulk_mode);
    bulk_mode->setChecked(enabled);
  }
  if (enabled) {
    // Here a plain click adds or removes a row, with no modifier key held.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
  } else {
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Several selected rows shrink to the current one, so the selection again matches the group in
    // the editor.
    const int current = table->currentRow();
    table->clearSelection();
    if (current >= 0) table->selectRow(current);
  }
  bulk_hint->setVisible(enabled);
  refresh_bulk_actions();
  // In bulk mode refresh_bulk_actions wrote over the title and context; this puts the current
  // group's own back.
  if (!enabled) load_current_row();
}

// Swaps the bulk button and the skip and save buttons for one another. Outside bulk mode it stops
// there and leaves the title and context to load_current_row; in bulk mode it overwrites them from
// the selection.
void GroupClassReview::refresh_bulk_actions() {
  const bool bulk = bulk_mode->isChecked();
  editor->set_row_visible(editor->bulk_apply, bulk);
  editor_actions->setVisible(!bulk);
  if (!bulk) return;
  const auto selected = selected_row_ids().size();
  // A shared setting starts at two groups: with 0 or 1 selected the button is disabled and its
  // text asks for more, with 3 it is enabled and names 3.
  editor->bulk_apply->setEnabled(selected >= 2);
  if (selected >= 2) {
    editor->bulk_apply->setText(QStringLiteral("Mentés a kijelölt %1 csoporthoz").arg(selected));
    selected_name->setText(QStringLiteral("%1 csoport közös beállítása").arg(selected));
    selected_context->setText(
        QStringLiteral("A kiválasztott osztályokat mindegyik kijelölt csoportra egy lépésben alkalmazzuk."));
  } else {
    editor->bulk_apply->setText(QStringLiteral("Jelölj ki legalább 2 csoportot"));
    selected_name->setText(QStringLiteral("Több csoport közös beállítása"));
    selected_context->setText(
        QStringLiteral("Kattints legalább két, azonos osztályokhoz tartozó csoportra a bal oldali listában."));
  }
}

// Fills the editor from the session for the current row: the stored decision if there is one,
// otherwise defaults, with the suggested classes offered beside them. Unsaved input is
// overwritten, so a row change or a list refresh starts from what the session holds.
void GroupClassReview::load_current_row() {
  const QString id = current_row_id();
  if (id.isEmpty()) {
    selected_name->setText(NO_SELECTION_TITLE);
    selected_context->setText(NO_SELECTION_CONTEXT);
    editor->class_selector->set_suggested_ids({});
    editor->class_selector->set_selected_ids({});
  } else {
    selected_name->setText(group_source_name(session_, id));
    const QStringList suggested = suggested_class_ids_for_row(session_, id);
    QStringList names;
    for (const QString& class_id : suggested) {
      // An id the project does not know is left out of the text, though the selector still gets
      // the full list below.
      if (const NamedEntity* school_class = project_.classes.find(class_id)) names.append(school_class->name);
    }
    selected_context->setText(names.isEmpty() ? NO_SUGGESTION_CONTEXT
                                              : QStringLiteral("Javasolt forrásosztályok: ") + names.join(QStringLiteral(", ")));
    const std::optional<MasterDataMappingDecision> decision = session_.decision_for(id);
    {
      // Setting the action would run enable_for_action while other fields still hold the previous
      // group's values; it is called once at the end instead.
      const QSignalBlocker blocker(editor->action_combo);
      // No decision, or an action missing from the combo, gives -1, which max turns into the first
      // entry; the target below works the same way.
      const int action = decision ? editor->action_combo->findData(static_cast<int>(decision->action)) : -1;
      editor->action_combo->setCurrentIndex(std::max(0, action));
    }
    const int target = decision && decision->target_id ? editor->target_combo->findData(*decision->target_id) : -1;
    editor->target_combo->setCurrentIndex(std::max(0, target));
    editor->code_field->setText(decision ? decision->code : QString());
    // Starts unticked for each loaded row, so a rename is approved only by ticking it before that
    // save.
    editor->update_name->setChecked(false);
    editor->class_selector->set_selected_ids(decision ? decision->source_class_ids : QStringList());
    editor->class_selector->set_suggested_ids(suggested);
    editor->configure_for(session_.row_plan_for(id), decision);
  }
  if (id.isEmpty()) editor->configure_for(std::nullopt, std::nullopt);
  editor->enable_for_action();
  // Comes after the title is set, because in bulk mode it has to overwrite it.
  refresh_bulk_actions();
  refresh_manual_progress();
}

// Turns the editor's fields into a decision for one row, or into a message when something is
// missing. The checks run in order: row and action, then a target for Update and Link, a code for
// Create, and classes for Create and Update. Link needs no class, and Skip needs neither target,
// code nor class. Exceptions are not caught here, so the caller runs this inside request.
std::variant<MasterDataMappingDecision, QString> GroupClassReview::editor_decision(const QString& source_row_id) const {
  const std::optional<ImportAction> action = editor->chosen_action();
  if (source_row_id.isEmpty() || !action) return QStringLiteral("Válassz forrássort és műveletet.");
  const bool existing = action == ImportAction::Update || action == ImportAction::Link;
  const QString target = editor->target_combo->currentData().toString();
  if (existing && target.isEmpty()) return QStringLiteral("Válaszd ki a meglévő célrekordot.");
  const QString code = editor->code_field->text().trimmed();
  if (action == ImportAction::Create && code.isEmpty()) return QStringLiteral("Az új rekord rövid kódja kötelező.");
  // The target id stays empty here for Create, which gets its id further down, and for Skip, which
  // has none.
  MasterDataMappingDecision fields{.source_row_id = source_row_id,
                                   .action = *action,
                                   .target_id = existing ? std::optional<QString>(target) : std::nullopt,
                                   .code = code,
                                   .explicitly_confirmed = true};
  if (action == ImportAction::Update && editor->update_name->isChecked()) {
    fields.approved_fields.append(QStringLiteral("name"));
  }
  if (action == ImportAction::Create) {
    // A row keeps one new id however often its decision is saved again.
    const std::optional<MasterDataMappingDecision> current = session_.decision_for(source_row_id);
    // Only the id of an earlier Create is reused. An id stored by an Update or Link belongs to an
    // existing record, so a switch from there to Create asks the session for a new one.
    fields.target_id = current && current->action == ImportAction::Create && current->target_id
                           ? current->target_id
                           : session_.allocate_create_decision(source_row_id).target_id;
  }
  if (action == ImportAction::Create || action == ImportAction::Update) {
    const QStringList classes = editor->class_selector->selected_ids();
    if (classes.isEmpty()) {
      return QStringLiteral(
          "A csoport importálásához legalább egy forrásosztályt ki kell választani.\n\nVálassz egy vagy több "
          "osztályt, fogadd el a javaslatot, vagy hagyd ki a sort ebből az importból.");
    }
    fields.source_class_ids = classes;
    const ParsedRecord* record = group_source_record(session_, source_row_id);
    // Without a parsed record the type is normalised from empty text, so the field is still set by
    // the same rule.
    fields.group_type =
        normalize_import_group_type(record == nullptr ? QString() : payload_text(*record, QStringLiteral("group_type"))).value;
    // An Update lists what it approves: with the name box ticked, approved_fields holds name and
    // relationships; without it, relationships alone.
    if (action == ImportAction::Update) fields.approved_fields.append(QStringLiteral("relationships"));
  }
  return mapping_decision(fields);
}

// Saves the editor's decision for the current row. An exception is already reported by request, a
// missing field is reported here, and only a stored decision moves on to the next group.
void GroupClassReview::record_current_group() {
  const QString id = current_row_id();
  // Taken before saving, since refreshing the list afterwards loses the place.
  const int position = table->currentRow();
  std::optional<QString> incomplete;
  const bool recorded = request([&] {
    auto built = editor_decision(id);
    if (const QString* message = std::get_if<QString>(&built)) {
      incomplete = *message;
      return;
    }
    session_.set_decision(std::get<MasterDataMappingDecision>(built));
  });
  // Checked before recorded, because the body returned normally and request therefore answered
  // true.
  if (incomplete) {
    emit requestFailed(*incomplete);
    return;
  }
  if (recorded) after_group_decision(position);
}

// Gives the chosen classes to the selected rows in one session call. With nothing selected the
// current row is used alone; with neither, or without a class, a message goes out and the session
// is not changed. Afterwards the list starts again at its first row, and bulk mode stays as it
// was.
void GroupClassReview::bulk_apply_classes() {
  QStringList rows = selected_row_ids();
  if (rows.isEmpty() && !current_row_id().isEmpty()) rows.append(current_row_id());
  if (rows.isEmpty()) {
    emit requestFailed(QStringLiteral("Jelölj ki legalább egy csoportsort a táblában."));
    return;
  }
  const QStringList classes = editor->class_selector->selected_ids();
  if (classes.isEmpty()) {
    emit requestFailed(QStringLiteral("Válassz legalább egy forrásosztályt a tömeges beállításhoz."));
    return;
  }
  if (!request([&] { session_.set_group_classes_for_rows(rows, classes); })) return;
  emit reviewChanged();
  refresh();
  set_phase(MANUAL);
}

void GroupClassReview::save_current_group() { record_current_group(); }

// Takes the same path as saving. The action has to be set first, because editor_decision reads it
// back from the editor.
void GroupClassReview::skip_current_group() {
  editor->action_combo->setCurrentIndex(editor->action_combo->findData(static_cast<int>(ImportAction::Skip)));
  record_current_group();
}

void GroupClassReview::after_group_decision(int previous_position) {
  emit reviewChanged();
  refresh();
  set_phase(MANUAL);
  // set_phase has just chosen row 0, so the place is restored last. Once the decided row has left
  // an unfiltered list, the next group stands at its old position: after row 2 of five, row 2 is
  // the former row 3. After the last one, row 4, the cap gives 3, the new last row. The position
  // is not -1, since a decision needs a current row.
  if (table->rowCount() > 0) table->setCurrentCell(std::min(previous_position, table->rowCount() - 1), 0);
}

}  // namespace zorvek

/*
 * Shows the findings of a timetable check in a filterable table with summary cards and a details
 * panel, and lets the user suppress a finding by giving a reason. rerun puts the service's result
 * into the model, the proxy filters it for the table, and refresh derives the cards, footer,
 * selection and empty state from the two. The details panel and the row menu both send action keys
 * to run_action, which works on the table's current row. Suppressing and restoring go through the
 * service and then rerun the whole check, so the list is rebuilt and not patched. run_revision_
 * holds the project revision the list belongs to, and show_currency compares it with the present
 * one.
 */
#include "ui/rules/checks_page.h"

#include "application/checks/check_service.h"
#include "application/checks/check_type_labels.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "domain/user_failure_text.h"
#include "ui/rules/inline_notice.h"
#include "ui/rules/issue_entity_names.h"
#include "ui/rules/issues_table_delegate.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/elided_text.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/dialog_localizer.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/icons.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// Each text is both the label in the category combo and the value handed to the proxy as the
// filter, so rewording one here changes what is filtered for.
const QStringList CATEGORIES{QStringLiteral("Ütközés"),     QStringLiteral("Terhelés"),
                             QStringLiteral("Elérhetőség"), QStringLiteral("Időablak"),
                             QStringLiteral("Párosítás"),   QStringLiteral("Tantárgyfelosztás / hiányzó adat"),
                             QStringLiteral("Utazási idő"), QStringLiteral("KRÉTA-export"),
                             QStringLiteral("Egyéb")};

const QString NOT_CHECKED_YET_TEXT = QStringLiteral("Még nem futott ellenőrzés");

const QString STALE_RESULT_TEXT = QStringLiteral(
    "A lista elavult: a projekt az ellenőrzés óta megváltozott. Futtasd újra az ellenőrzést.");

// For these check types the details panel offers the teacher's timetable. The travel time action
// covers them too, along with lesson_site_unresolved.
const QStringList TEACHER_TRAVEL_TYPES{QStringLiteral("teacher_site_travel_time_missing"),
                                       QStringLiteral("teacher_site_travel_time_insufficient")};

// Errors and information items cannot be suppressed. The details panel and the row menu use this
// to offer the action, and toggle_suppression asks again before it suppresses; restoring does not
// depend on it.
bool suppressible(const CheckIssue& issue) {
  return issue.severity == u"warning" || issue.severity == u"suggestion";
}

QString suppress_label(const CheckIssue& issue) {
  return issue.suppressed ? QStringLiteral("Visszaállítás") : QStringLiteral("Figyelmen kívül hagyás");
}

// The filters read the item data and not the visible text, so a label can be reworded without
// touching its value. The entry with an empty value is the one that shows everything.
ComboField* filter_combo(QWidget* parent, const QList<std::pair<QString, QString>>& entries) {
  auto* combo = new ComboField(parent);
  for (const auto& [text, value] : entries) combo->addItem(text, value);
  return combo;
}

}  // namespace

// The Ok button leads to try_accept and not straight to accept(), so the dialog stays open until
// the reason is valid. Cancel and Escape reject it at once.
SuppressionReasonDialog::SuppressionReasonDialog(QWidget* parent) : QDialog(parent), reason(new TextField(this)) {
  setWindowTitle(QStringLiteral("Figyelmen kívül hagyás"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Indoklás *"), this));
  reason->setAccessibleName(QStringLiteral("Kötelező indoklás"));
  layout->addWidget(reason);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  apply_button = buttons->button(QDialogButtonBox::Ok);
  cancel_button = buttons->button(QDialogButtonBox::Cancel);
  apply_button_texts();
  buttons->installEventFilter(this);
  layout->addWidget(buttons);
  connect(apply_button, &QPushButton::clicked, this,
          guarded("SuppressionReasonDialog::apply", [this] { try_accept(); }));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SuppressionReasonDialog::apply_button_texts() {
  apply_button->setText(QStringLiteral("Alkalmazás"));
  cancel_button->setText(QStringLiteral("Mégse"));
}

// The base class handles the event first, because setting the texts before it would let the
// relabelling overwrite them.
bool SuppressionReasonDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The application-wide relabelling runs on show and polish; these texts win after it.
  if (event->type() == QEvent::Show || event->type() == QEvent::Polish) apply_button_texts();
  return handled;
}

// Emptiness and length are both judged on the trimmed text: a reason of spaces alone is refused,
// and spaces around it do not count towards the limit. On a problem the field is marked and
// focused and the dialog stays open.
void SuppressionReasonDialog::try_accept() {
  const QString text = reason->text();
  QString problem;
  if (text.trimmed().isEmpty()) {
    problem = QStringLiteral("Az indoklás kötelező.");
  } else if (character_count(text.trimmed()) > SUPPRESSION_REASON_LIMIT) {
    problem = text_too_long_message(QStringLiteral("Indoklás"), SUPPRESSION_REASON_LIMIT);
  }
  if (!problem.isEmpty()) {
    reason->set_invalid(true, problem);
    reason->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Takes away the mark an earlier refused attempt left on the field.
  reason->set_invalid(false);
  accept();
}

// Builds the page from top to bottom, then connects the signals once all widgets exist. Building
// does not run a check; the closing refresh shows whatever the service already holds.
ChecksPage::ChecksPage(CheckService& service, QWidget* parent)
    : QWidget(parent),
      search(new SearchField(QStringLiteral("Keresés a problémák között…"), this)),
      severity_filter(filter_combo(this, {{QStringLiteral("Minden súlyosság"), QString()},
                                          {QStringLiteral("Hiba"), QStringLiteral("error")},
                                          {QStringLiteral("Figyelmeztetés"), QStringLiteral("warning")},
                                          {QStringLiteral("Javaslat"), QStringLiteral("suggestion")},
                                          {QStringLiteral("Tájékoztatás"), QStringLiteral("information")}})),
      category_filter(filter_combo(this, {{QStringLiteral("Minden kategória"), QString()}})),
      status_filter(filter_combo(this, {{QStringLiteral("Minden státusz"), QString()},
                                        {QStringLiteral("Nyitott"), QStringLiteral("open")},
                                        {QStringLiteral("Figyelmen kívül hagyva"), QStringLiteral("suppressed")}})),
      run_button(new PrimaryButton(QStringLiteral("Ellenőrzés futtatása"), this)),
      model(new IssuesModel(this)),
      proxy(new IssuesProxy(this)),
      table(new ZorvekDataTable(this)),
      results(new QStackedWidget(this)),
      empty_state(new QWidget(this)),
      footer(new ZorvekTableFooter(this)),
      details(new ZorvekDetailsPanel(QStringLiteral("probléma"), QString(), this)),
      drawer(new ZorvekDetailsDrawer(this)),
      notice(new InlineNotice(this)),
      service_(service) {
  setObjectName(QStringLiteral("ChecksPage"));
  for (const QString& category : CATEGORIES) category_filter->addItem(category, category);
  auto* root = vertical_box(this, {22, 18, 22, 18}, 12);

  auto* cards = new QHBoxLayout();
  cards->setSpacing(12);
  // refresh finds the value labels by these keys and uses the result without a null test, so a key
  // changed here has to change there as well.
  const struct {
    const char* key;
    QString title;
    QString icon;
    QLatin1String foreground;
    QLatin1String background;
  } counters[] = {
      {"error", QStringLiteral("Hibák"), QStringLiteral("warning"), COLORS.danger, COLORS.danger_surface},
      {"warning", QStringLiteral("Figyelmeztetések"), QStringLiteral("warning"), COLORS.recovery,
       COLORS.warning_surface},
      {"suggestion", QStringLiteral("Javaslatok"), QStringLiteral("magic-wand"), COLORS.teal_600, COLORS.selected},
      {"total", QStringLiteral("Összes tétel"), QStringLiteral("checks"), COLORS.blue_500, COLORS.selected_blue}};
  for (const auto& counter : counters) {
    auto [card, value] = summary_card(counter.title, counter.icon, counter.foreground, counter.background, this);
    cards->addWidget(card, 1);
    summary_values.insert(QString::fromLatin1(counter.key), value);
  }
  root->addLayout(cards);

  auto* filters = new QHBoxLayout();
  filters->setSpacing(10);
  severity_filter->setAccessibleName(QStringLiteral("Súlyosság szűrése"));
  category_filter->setAccessibleName(QStringLiteral("Kategória szűrése"));
  status_filter->setAccessibleName(QStringLiteral("Státusz szűrése"));
  filters->addWidget(severity_filter);
  filters->addWidget(category_filter);
  filters->addWidget(status_filter);
  filters->addWidget(search, 1);
  filters->addWidget(run_button);
  root->addLayout(filters);
  root->addWidget(notice);

  body_row_ = new QHBoxLayout();
  body_row_->setSpacing(12);
  auto* table_frame = new QFrame(this);
  auto* table_column = vertical_box(table_frame, {0, 0, 0, 0}, 0);
  results->setObjectName(QStringLiteral("ChecksResultsStack"));
  table->setModel(proxy);
  proxy->setSourceModel(model);
  proxy->setSortRole(Qt::DisplayRole);
  table->configure_presentation(-1, IssuesModel::ACTION_COLUMN, true);
  table->setItemDelegate(new IssuesTableDelegate(table, IssuesModel::ACTION_COLUMN));
  table->setAccessibleName(QStringLiteral("Problémák listája"));
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
  table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  // A finding's description and the names it affects are sentences, whole in their tooltips.
  mark_elided_columns(*table, {3, 4});
  // "Érintettek" needs 96 px in the header's bold font and padding, a time like "Hétfő 12:10–12:55" 113 px,
  // the category "KRÉTA-export" 112 px beside the selected row's insets.
  for (const auto& [column, width] : {std::pair{0, 168}, {1, 300}, {2, 140}, {4, 96}, {5, 120}, {6, 100}, {7, 84}}) {
    table->setColumnWidth(column, width);
  }
  // Until the user sorts, the rows keep the service's order.
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Has to come before the connections below, since it creates empty_button, and before refresh,
  // which writes the title and the message.
  build_empty_state();
  results->addWidget(table);
  results->addWidget(empty_state);
  table_column->addWidget(results, 1);
  table_column->addWidget(footer);
  body_row_->addWidget(table_frame, 1);
  body_row_->addWidget(details);
  root->addLayout(body_row_, 1);

  // These keys are the contract with run_action, which carries them out, and show_selection, which
  // sets their state for the selected finding. A new action needs an entry in all three.
  details->configure_actions({{QStringLiteral("jump"), QStringLiteral("Megmutatás az órarendben"), QStringLiteral("calendar")},
                              {QStringLiteral("teacher"), QStringLiteral("Tanár órarendje"), QStringLiteral("teachers")},
                              {QStringLiteral("travel"), QStringLiteral("Utazási idők szerkesztése"), QStringLiteral("edit")},
                              {QStringLiteral("similar"), QStringLiteral("Hasonló problémák szűrése"), QStringLiteral("filter")},
                              {QStringLiteral("suppress"), QStringLiteral("Figyelmen kívül hagyás"), QStringLiteral("warning")},
                              {QStringLiteral("rerun"), QStringLiteral("Ellenőrzés újrafuttatása"), QStringLiteral("check")}});

  connect(search, &QLineEdit::textChanged, this, guarded("ChecksPage::search", [this] { apply_filters(); }));
  for (ComboField* combo : {severity_filter, category_filter, status_filter}) {
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("ChecksPage::filter", [this] { apply_filters(); }));
  }
  connect(run_button, &QPushButton::clicked, this, guarded("ChecksPage::run", [this] { rerun(); }));
  connect(empty_button, &QPushButton::clicked, this, guarded("ChecksPage::run", [this] { rerun(); }));
  // A view gets a new selection model with each setModel, so this must follow the setModel above;
  // setting another model later would need the connection again.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          guarded("ChecksPage::selection", [this] { show_selection(); }));
  connect(details, &ZorvekDetailsPanel::actionRequested, this, [this](const QString& key) {
    run_guarded("ChecksPage::action", [&] { run_action(key); });
  });
  connect(details, &ZorvekDetailsPanel::linkedActivated, this, [this](const QString& id) {
    run_guarded("ChecksPage::linked", [&] {
      // A linked id may carry its kind in front, and the receiver gets it without that: "class:9a"
      // is sent on as "9a". Only the part up to the first colon goes, so "group:9a:2" becomes
      // "9a:2". Ids without either prefix pass unchanged.
      const bool prefixed = id.startsWith(u"class:") || id.startsWith(u"group:");
      emit entityRequested(prefixed ? id.mid(id.indexOf(u':') + 1) : id);
    });
  });
  connect(table, &ZorvekDataTable::rowActionRequested, this, [this](const QModelIndex& index, const QPoint& point) {
    run_guarded("ChecksPage::row_menu", [&] { show_row_menu(index, point); });
  });
  connect(table, &ZorvekDataTable::rowInfoRequested, this, [this](const QModelIndex& index) {
    run_guarded("ChecksPage::row_info", [&] { show_row_info(index); });
  });
  auto* find = new QShortcut(QKeySequence::Find, this);
  // Limits the key to times when the focus is on this page or a widget in it, so the same key
  // stays free for the rest of the window. F5 below is limited in the same way.
  find->setContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QShortcut::activated, this, [this] { search->setFocus(Qt::ShortcutFocusReason); });
  auto* rerun_key = new QShortcut(QKeySequence(Qt::Key_F5), this);
  rerun_key->setContext(Qt::WidgetWithChildrenShortcut);
  connect(rerun_key, &QShortcut::activated, this, guarded("ChecksPage::F5", [this] { rerun(); }));
  refresh();
}

// Leaves the title and the message blank, because sync_results_state chooses them by the reason
// why no rows are shown. It may also hide the button or give it another text.
void ChecksPage::build_empty_state() {
  empty_state->setObjectName(QStringLiteral("ChecksEmptyState"));
  auto* layout = vertical_box(empty_state, {24, 24, 24, 24}, 8);
  layout->setAlignment(Qt::AlignCenter);
  auto* icon = named(new QLabel(empty_state), QStringLiteral("ChecksEmptyStateIcon"));
  icon->setFixedSize(58, 54);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("checks"), IconRole::Illustration, QString(), false, 44));
  empty_title = named(new QLabel(empty_state), QStringLiteral("ChecksEmptyStateTitle"));
  empty_title->setAlignment(Qt::AlignCenter);
  empty_message = named(new QLabel(empty_state), QStringLiteral("ChecksEmptyStateMessage"));
  empty_message->setAlignment(Qt::AlignCenter);
  empty_message->setWordWrap(true);
  empty_button = new PrimaryButton(QStringLiteral("Ellenőrzés futtatása"), empty_state);
  empty_button->setAccessibleName(QStringLiteral("Ellenőrzés futtatása az eredmények megjelenítéséhez"));
  layout->addWidget(icon, 0, Qt::AlignCenter);
  layout->addWidget(empty_title, 0, Qt::AlignCenter);
  // Without an alignment of its own in the layout: an aligned item gets its one-line height, a
  // wrapped message needs the height of all its lines at its width.
  layout->addWidget(empty_message);
  layout->addSpacing(6);
  layout->addWidget(empty_button, 0, Qt::AlignCenter);
}

// Returns a copy, so a caller can go on using the finding while an action reruns the check and
// replaces the model's list. The role is read through the proxy index, which spares mapping the
// row to the source model.
std::optional<CheckIssue> ChecksPage::selected_issue() const {
  const QModelIndex current = table->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return current.data(IssuesModel::IssueRole).value<CheckIssue>();
}

void ChecksPage::rerun() {
  // A run is synchronous; when the last one was slow, the busy overlay says so before the
  // window stops answering.
  ZorvekBusyOverlay* overlay = nullptr;
  if (last_run_ms_ > BUSY_THRESHOLD_MS && isVisible()) {
    overlay = new ZorvekBusyOverlay(this);
    // The run blocks this thread until it ends, so a cancel button could not respond.
    overlay->cancel_button->hide();
    overlay->start(QStringLiteral("Ellenőrzés folyamatban"), QStringLiteral("A teljes órarend ellenőrzése fut…"),
                   QStringLiteral("checks"));
    // repaint draws at once. An ordinary update would wait for the event loop, which does not turn
    // again until the run is over.
    overlay->repaint();
  }
  QElapsedTimer clock;
  clock.start();
  try {
    model->set_issues(service_.run());
  } catch (...) {
    // When the run throws, the revision and the duration of the last successful run stay as they
    // were. The overlay has to go first, because report_failure may open a modal message box.
    if (overlay) overlay->finish();
    report_failure(QStringLiteral("Az ellenőrzés nem futott le"), std::current_exception());
    return;
  }
  // Read after the run, so that a change of revision during the run itself does not make the new
  // list look out of date.
  run_revision_ = service_.projects().domain_revision();
  last_run_ms_ = clock.elapsed();
  if (overlay) overlay->finish();
  refresh();
}

// Brings the whole page in line with the service's last result without running a check, so it can
// be called at any time. After rerun the model already holds that result, and the first step has
// nothing to do.
void ChecksPage::refresh() {
  if (model->items() != service_.last_issues()) {
    // A run made elsewhere (or a project taking the open one's place) was made just now.
    model->set_issues(service_.last_issues());
    run_revision_ = service_.projects().domain_revision();
  }
  int errors = 0;
  int warnings = 0;
  int suggestions = 0;
  // Counts the model and not the proxy, so the cards do not change with the filters. Severity
  // alone decides, so suppressed findings count too; each comparison adds 0 or 1.
  for (const CheckIssue& issue : model->items()) {
    errors += issue.severity == u"error";
    warnings += issue.severity == u"warning";
    suggestions += issue.severity == u"suggestion";
  }
  // Before the first check a count of 0 would read as a clean timetable: the cards say that
  // nothing has been counted yet.
  const bool never_checked = !service_.check_state().last_run_at;
  const auto show_count = [&](const char* key, qsizetype count) {
    QLabel* value = summary_values.value(QString::fromLatin1(key));
    value->setText(never_checked ? QStringLiteral("—") : QString::number(count));
    value->setToolTip(never_checked ? NOT_CHECKED_YET_TEXT : QString());
  };
  show_count("error", errors);
  show_count("warning", warnings);
  show_count("suggestion", suggestions);
  // The total includes information findings, which have no card of their own. With 2 errors, 1
  // warning, no suggestion and 3 information items the cards read 2, 1, 0 and 6.
  show_count("total", model->items().size());
  show_footer_count();
  if (proxy->rowCount() > 0) {
    table->setCurrentIndex(proxy->index(0, 0));
    table->selectRow(0);
    // Called directly because row 0 may already be current; the selection signal then does not
    // fire, although another finding may now stand in that row.
    show_selection();
  } else {
    details->clear_selection();
  }
  sync_results_state();
  show_currency();
}

// A list made at one revision is stale as soon as the project stands at a different one, in
// whichever direction. Before the first check there is no list to be stale, so no notice appears.
void ChecksPage::show_currency() {
  const bool stale =
      service_.check_state().last_run_at && run_revision_ != service_.projects().domain_revision();
  if (stale) {
    notice->show_notice(STALE_RESULT_TEXT, QStringLiteral("info"));
  } else if (notice->text() == STALE_RESULT_TEXT) {
    notice->clear_notice();
  }
}

// The footer and the empty state depend on the rows the proxy lets through, so both follow each
// filter change. The summary cards count the unfiltered list and need no update.
void ChecksPage::apply_filters() {
  const QString severity = severity_filter->itemData(severity_filter->currentIndex()).toString();
  proxy->set_filters(search->text(), severity, category_filter->currentData().toString(),
                     status_filter->currentData().toString());
  show_footer_count();
  sync_results_state();
}

void ChecksPage::show_footer_count() {
  // Before the first check "Összesen: 0 probléma" would read as a clean timetable.
  if (!service_.check_state().last_run_at) {
    footer->count_label()->setText(NOT_CHECKED_YET_TEXT);
    footer->setAccessibleName(NOT_CHECKED_YET_TEXT);
    return;
  }
  // Gives the rows left after filtering and the number of all findings, for example 3 and 20.
  footer->set_count(proxy->rowCount(), model->rowCount(), QStringLiteral("probléma"));
}

// Picks the table or the empty state. The order of the cases matters: each one relies on those
// before it having been ruled out, so "no problem found" is reached only after a check has run,
// the list is empty and the stored counts are zero.
void ChecksPage::sync_results_state() {
  if (proxy->rowCount() > 0) {
    results->setCurrentWidget(table);
    return;
  }
  const ProjectCheckState& state = service_.check_state();
  QString title;
  QString message;
  QString button;
  if (!state.last_run_at) {
    title = NOT_CHECKED_YET_TEXT;
    message = QStringLiteral("Futtass ellenőrzést a hibák, figyelmeztetések és javaslatok megjelenítéséhez.");
    button = QStringLiteral("Ellenőrzés futtatása");
  } else if (model->rowCount() > 0) {
    title = QStringLiteral("Nincs a szűrőknek megfelelő probléma");
    message = QStringLiteral("Módosítsd vagy töröld a szűrőket a többi eredmény megjelenítéséhez.");
  } else if (state.last_error_count + state.last_warning_count + state.last_suggestion_count > 0) {
    title = QStringLiteral("Az eredmények frissítése szükséges");
    message = QStringLiteral("Futtasd újra az ellenőrzést a problémák megjelenítéséhez.");
    button = QStringLiteral("Ellenőrzés újrafuttatása");
  } else {
    title = QStringLiteral("Nem található probléma");
    message = QStringLiteral("Az utolsó ellenőrzés nem talált hibát, figyelmeztetést vagy javaslatot.");
    button = QStringLiteral("Ellenőrzés újrafuttatása");
  }
  empty_title->setText(title);
  empty_message->setText(message);
  empty_button->setVisible(!button.isEmpty());
  if (!button.isEmpty()) empty_button->setText(button);
  empty_state->setAccessibleName(QStringLiteral("%1. %2").arg(title, message));
  results->setCurrentWidget(empty_state);
}

// Fills the details panel from the current row, or clears it when there is none. It runs on each
// change of row, and refresh and show_row_info also call it directly.
void ChecksPage::show_selection() {
  const std::optional<CheckIssue> selected = selected_issue();
  if (!selected) {
    details->clear_selection();
    return;
  }
  const CheckIssue& issue = *selected;
  const ProjectAggregate& project = service_.projects().project();
  QList<std::pair<QString, QString>> linked;
  // The id is kept as stored, with any "class:" or "group:" in front; the linkedActivated handler
  // removes the prefix when the link is used.
  for (const QString& id : issue.affected_ids) linked.push_back({id, issue_entity_name(project, id)});
  const QList<DetailRow> rows{
      {QStringLiteral("Súlyosság"), IssuesModel::severity_label(issue.severity), severity_tone(issue.severity)},
      {QStringLiteral("Kategória"), issue.category, QString()},
      {QStringLiteral("Időpont"), IssuesModel::time_text(issue), QString()},
      {QStringLiteral("Státusz"), IssuesModel::status_text(issue),
       issue.suppressed ? QStringLiteral("neutral") : QStringLiteral("info")}};
  // A note appears only for a suppressed finding that has a reason; otherwise the panel gets an
  // empty one.
  const QString note = issue.suppressed && !issue.suppression_reason.isEmpty()
                           ? QStringLiteral("Figyelmen kívül hagyva: %1").arg(issue.suppression_reason)
                           : QString();
  details->show_entity(issue.description, !issue.suppressed, rows, linked, note);
  const bool has_target = !issue.placement_ids.isEmpty() || !issue.lesson_card_ids.isEmpty() || issue.rule_id;
  details->set_action_state(QStringLiteral("jump"), has_target, true);
  details->set_action_state(QStringLiteral("teacher"), true, TEACHER_TRAVEL_TYPES.contains(issue.check_type));
  details->set_action_state(QStringLiteral("travel"), true,
                            issue.check_type == u"lesson_site_unresolved" ||
                                TEACHER_TRAVEL_TYPES.contains(issue.check_type));
  details->set_action_state(QStringLiteral("similar"), true, true);
  details->set_action_state(QStringLiteral("suppress"), true, suppressible(issue), suppress_label(issue));
  details->set_action_state(QStringLiteral("rerun"), true, true);
}

// Lists the keys for the current finding in the order show_row_menu builds its entries, so the two
// have to be changed together.
QList<QString> ChecksPage::row_menu_keys() const {
  const std::optional<CheckIssue> issue = selected_issue();
  if (!issue) return {};
  QList<QString> keys{QStringLiteral("jump"), QStringLiteral("similar")};
  if (suppressible(*issue)) keys.push_back(QStringLiteral("suppress"));
  keys.push_back(QStringLiteral("rerun"));
  return keys;
}

void ChecksPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  // The actions work on the current row, so the clicked row has to become current before the
  // finding is read. With an invalid index the menu belongs to the row that was current already.
  if (index.isValid()) table->selectRow(index.row());
  const std::optional<CheckIssue> issue = selected_issue();
  if (!issue) return;
  // The menu is created on first use and kept. Connecting it only here matters: a new connection
  // at each opening would run a chosen action several times.
  if (!row_menu_) {
    row_menu_ = new ZorvekRowOverflowMenu(table);
    connect(row_menu_, &ZorvekRowOverflowMenu::actionRequested, this, [this](const QString& key) {
      run_guarded("ChecksPage::row_menu_action", [&] { run_action(key); });
    });
  }
  QList<RowMenuAction> actions{
      {QStringLiteral("jump"), QStringLiteral("Megmutatás az órarendben"), QStringLiteral("calendar"),
       !issue->placement_ids.isEmpty() || !issue->lesson_card_ids.isEmpty()},
      {QStringLiteral("similar"), QStringLiteral("Hasonló problémák szűrése"), QStringLiteral("filter")}};
  if (suppressible(*issue)) {
    actions.push_back({QStringLiteral("suppress"), suppress_label(*issue), QStringLiteral("warning")});
  }
  actions.push_back({QStringLiteral("rerun"), QStringLiteral("Ellenőrzés újrafuttatása"), QStringLiteral("check")});
  row_menu_->set_actions(actions);
  row_menu_->popup(global_position);
}

// There is one details panel, which moves between the body row and the drawer. Asking the drawer
// what it holds spares a separate flag that could disagree with it.
bool ChecksPage::panel_in_drawer() const { return drawer->panel() == details; }

void ChecksPage::show_row_info(const QModelIndex& index) {
  if (!index.isValid()) return;
  table->setCurrentIndex(index.siblingAtColumn(0));
  table->selectRow(index.row());
  // Needed when the row was already current, since no selection signal comes then.
  show_selection();
  // In the wide layout the panel already stands beside the table, so only the drawer has to be
  // opened. Its geometry is set first, because resizeEvent does not update a hidden drawer.
  if (panel_in_drawer()) {
    drawer->update_geometry();
    drawer->open_drawer(table);
  }
}

void ChecksPage::run_action(const QString& key) {
  // Handled before the selection is read, because a rerun needs no finding and must also work with
  // an empty table. The other actions do nothing without a current row.
  if (key == u"rerun") {
    rerun();
    return;
  }
  const std::optional<CheckIssue> issue = selected_issue();
  if (!issue) return;
  if (key == u"jump") {
    emit jumpRequested(*issue);
  } else if (key == u"travel") {
    emit travelSettingsRequested();
  } else if (key == u"teacher") {
    emit teacherTimetableRequested(*issue);
  } else if (key == u"similar") {
    // Setting the search text fires textChanged, which applies the filters. The severity, category
    // and status filters stay as they are and narrow the result further.
    search->setText(check_type_display_name(issue->check_type));
  } else if (key == u"suppress") {
    toggle_suppression(*issue);
  }
}

// A set reason_provider_ takes the place of the dialog. No value means the user cancelled, which
// differs from an empty text.
std::optional<QString> ChecksPage::ask_reason(const CheckIssue& issue) {
  if (reason_provider_) return reason_provider_(issue);
  SuppressionReasonDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.reason->text();
}

// Restoring needs no reason, suppressing does. Cancelling the question returns early, so neither
// the list nor the notice changes.
void ChecksPage::toggle_suppression(const CheckIssue& issue) {
  try {
    if (issue.suppressed) {
      service_.restore(issue.fingerprint);
    } else {
      if (!suppressible(issue)) return;
      const std::optional<QString> reason = ask_reason(issue);
      if (!reason) return;
      // The dialog has checked the length already, but a reason from reason_provider_ has not
      // passed through it. The exception is caught just below and reported like a failure of the
      // service.
      if (character_count(reason->trimmed()) > SUPPRESSION_REASON_LIMIT) {
        throw ValidationError(text_too_long_message(QStringLiteral("Indoklás"), SUPPRESSION_REASON_LIMIT));
      }
      service_.suppress(issue, *reason);
    }
  } catch (...) {
    // The flag still shows the state before the attempt, so it tells which of the two operations
    // failed.
    report_failure(issue.suppressed ? QStringLiteral("A visszaállítás nem sikerült")
                                    : QStringLiteral("A figyelmen kívül hagyás nem sikerült"),
                   std::current_exception());
    return;
  }
  // Cleared before the rerun and not after it, so that a failure message from the rerun itself
  // stays visible.
  notice->clear_notice();
  rerun();
}

// The text is kept in last_error_ and shown in the notice in any case. The message box comes on
// top only with interactive prompts on, and it holds up the caller until it is closed.
void ChecksPage::report_failure(const QString& title, std::exception_ptr error) {
  last_error_ = user_failure_text(error);
  notice->show_notice(QStringLiteral("%1: %2").arg(title, last_error_), QStringLiteral("error"));
  if (interactive_prompts_) {
    ZorvekMessageBox box(this, QStringLiteral("warning"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(last_error_);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  }
}

// Compact mode hides columns 2 and 4 and moves the details panel into the drawer; wide mode undoes
// both. Calling it again in the same mode is harmless, because the panel moves only when it is in
// the other place.
void ChecksPage::apply_width_mode(int width) {
  compact_ = responsive_policy.is_compact(width);
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(1, QHeaderView::Interactive);
  header->setSectionResizeMode(3, QHeaderView::Stretch);
  table->setColumnHidden(2, compact_);
  table->setColumnHidden(4, compact_);
  table->setColumnWidth(1, compact_ ? 300 : 260);
  table->set_compact_rows(compact_);
  // The widths just set are the mode's; a cut column takes what the others have to spare.
  table->give_cut_columns_room();
  if (compact_) {
    if (!panel_in_drawer()) {
      // The panel leaves the row's layout before the drawer takes it, so the layout no longer
      // manages a widget that sits elsewhere.
      body_row_->removeWidget(details);
      drawer->set_panel(details);
    }
    // Qt hides a widget when its parent changes, so the panel has to be shown again after the
    // move, here and in the wide branch.
    details->show();
  } else {
    // Hidden before its panel is taken out, so that an open drawer does not remain on screen
    // empty.
    drawer->hide();
    if (panel_in_drawer()) {
      QWidget* panel = drawer->take_panel(this);
      body_row_->addWidget(panel);
    }
    details->show();
  }
}

void ChecksPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only an open drawer has to follow the page's size; a closed one gets its geometry in
  // show_row_info before it opens.
  if (drawer->isVisible()) drawer->update_geometry();
}

}  // namespace zorvek

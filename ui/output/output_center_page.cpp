/*
 * Works out whether the KRÉTA export may start and shows the reasons, from a project snapshot, a
 * preflight and the counts of the last check. `refresh` takes these from its request or asks the
 * providers, and a preflight then runs through `set_preflight` into `set_readiness`, which fills
 * the tiles and texts and stores the block flags. `update_export_permission` joins those flags
 * with the project, the validity period, the override box and any provider failure to set the
 * export button. The export itself leaves the page as a signal.
 */
#include "ui/output/output_center_page.h"

#include "domain/user_failure_text.h"
#include "local_logging/library_log.h"
#include "ui/output/export_wizard_dialog.h"
#include "ui/output/output_page_frame.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/metric_card_layout.h"
#include "ui_system/components/named_label.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

const QString AWAITING_TITLE = QStringLiteral("Ellenőrzésre vár");
const QString AWAITING_DETAIL = QStringLiteral("A csak olvasható KRÉTA-ellenőrzés folyamatban.");
const QString EXPORT_TEXT = QStringLiteral("XLSX-fájl létrehozása");
const QString EXPORT_DESCRIPTION =
    QStringLiteral("KRÉTA-nak szánt XLSX-fájl mentési helyének kiválasztása és létrehozása.");
const QString OVERRIDE_TEXT = QStringLiteral("A felsorolt exporthibák ellenére is exportálok");
const QString NO_CHECK_RUN = QStringLiteral("—");
const QString UNREADABLE_STATE_TITLE = QStringLiteral("Az export állapota nem ellenőrizhető");

// A check that ran and found nothing shows 0, while one that has not run shows the dash, so the
// two cannot be confused.
QString count_text(const std::optional<int>& count) { return count ? QString::number(*count) : NO_CHECK_RUN; }

}  // namespace

// The value label is made by the layout helper in the last step, so the value can be read or set
// only once construction is complete.
ReadinessTile::ReadinessTile(const QString& title, const QString& icon_kind, const QString& foreground,
                             const QString& background, const QString& explanation, QWidget* parent)
    : SummaryCard(parent), value_label_(nullptr), explanation_(explanation) {
  setProperty("metricCard", true);
  setToolTip(explanation);
  setAccessibleName(QStringLiteral("KRÉTA export állapot: %1").arg(title));
  value_label_ = lay_out_metric_card(*this, title, icon_kind, foreground, background);
}

void ReadinessTile::set_value(const QString& value) {
  value_label_->setText(value);
  // Screen readers get the number together with its meaning: a value of 12 is described as "12. "
  // followed by the explanation.
  setAccessibleDescription(value + QStringLiteral(". ") + explanation_);
}

QString ReadinessTile::value() const { return value_label_->text(); }

// Members are initialised in the order of their declaration, so `scroll` and `body` must be
// declared before the widgets that take them as parent. `body` has no parent of its own until the
// scroll area takes it over at the end of the layout.
OutputCenterPage::OutputCenterPage(OutputCenterProviders providers, QWidget* parent)
    : QWidget(parent),
      scroll(new QScrollArea(this)),
      body(new QWidget()),
      no_project_banner(new WarningBanner(QStringLiteral("Az exporthoz előbb hozz létre vagy nyiss meg egy projektet."),
                                          body)),
      unsaved_banner(new InfoBanner(
          QStringLiteral("Az export a még nem mentett aktuális állapotból készül; a projektet nem módosítja."), body)),
      request_failure_banner(new ErrorBanner(QString(), body)),
      profile_card(new ExportProfileCard(body)),
      validity(new ValidityPeriodCard(body)),
      state_title(named_label(AWAITING_TITLE, "ZorvekSectionTitle", body)),
      state_detail(named_label(AWAITING_DETAIL, "ZorvekHelperText", body, true)),
      issue_panel(new ExportIssuePanel(body)),
      mapping_panel(new KretaMappingPanel(body)),
      override_box(new QCheckBox(OVERRIDE_TEXT, body)),
      problems_button(new SecondaryButton(QStringLiteral("Exporthibák részletei"), body)),
      export_button(new PrimaryButton(EXPORT_TEXT, body)),
      recent_card(new RecentOutputsCard(body)),
      providers_(std::move(providers)) {
  setObjectName(QStringLiteral("OutputCenterPage"));
  setAccessibleName(QStringLiteral("Export"));
  body_layout_ = lay_out_output_page(*this, *scroll, QStringLiteral("OutputCenterScroll"), *body,
                                     QStringLiteral("OutputCenterBody"));
  no_project_banner->hide();
  unsaved_banner->hide();
  body_layout_->addWidget(no_project_banner);
  body_layout_->addWidget(unsaved_banner);
  request_failure_banner->setObjectName(QStringLiteral("OutputRequestFailure"));
  request_failure_banner->hide();
  body_layout_->addWidget(request_failure_banner);
  body_layout_->addWidget(profile_card);
  body_layout_->addLayout(build_summary_row());
  body_layout_->addWidget(validity);
  body_layout_->addWidget(build_readiness_card());
  body_layout_->addWidget(recent_card);
  body_layout_->addStretch(1);
  scroll->setWidget(body);

  // Connected only after the layout is built, as the readiness card creates its wizard button
  // there and the handlers reach into widgets of every section.
  connect_signals();
  // A wide page is assumed until the first resize event brings the real width.
  apply_width_mode(1600);
  // Until this flag is set, `update_export_permission` returns at once, so a signal during
  // construction cannot evaluate a half-built page.
  built_ = true;
  update_export_permission();
}

OutputCenterPage::~OutputCenterPage() = default;

// Builds the row of tiles from a table and files each tile under its key. `set_readiness` looks
// the tiles up by the same keys and uses the result without a null check, so a key renamed here
// must be renamed there too.
QLayout* OutputCenterPage::build_summary_row() {
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  const struct {
    const char* key;
    QString title;
    QString icon;
    QString foreground;
    QString background;
    QString explanation;
  } tile_rows[] = {
      {"exportable", QStringLiteral("Exportálható órák"), QStringLiteral("export"), COLORS.teal_600, COLORS.selected,
       QStringLiteral("A ténylegesen létrehozható exportórasorok száma.")},
      {"affected", QStringLiteral("Érintett órakártyák"), QStringLiteral("calendar"), COLORS.blue_500,
       COLORS.selected_blue,
       QStringLiteral("Az exportot akadályozó okok által érintett egyedi órakártyák száma.")},
      {"blockers", QStringLiteral("Exportot akadályozó okok"), QStringLiteral("squares-four"), COLORS.purple_500,
       QStringLiteral("#F2EDFF"), QStringLiteral("A különálló exporthibák száma, nem az érintett órakártyáké.")},
      {"errors", QStringLiteral("Ellenőrzési hibák"), QStringLiteral("close"), COLORS.danger, COLORS.danger_surface,
       QStringLiteral("Az Ellenőrzések legutóbbi eredményének error súlyosságú problémái.")},
      {"warnings", QStringLiteral("Figyelmeztetések"), QStringLiteral("warning"), COLORS.recovery,
       COLORS.warning_surface, QStringLiteral("Az Ellenőrzések legutóbbi eredményének figyelmeztetései.")},
      {"suggestions", QStringLiteral("Javaslatok"), QStringLiteral("magic-wand"), COLORS.teal_600, COLORS.selected,
       QStringLiteral("Az Ellenőrzések legutóbbi eredményének javaslatai.")}};
  for (const auto& tile_row : tile_rows) {
    auto* tile = new ReadinessTile(tile_row.title, tile_row.icon, tile_row.foreground, tile_row.background,
                                   tile_row.explanation, body);
    // An equal stretch for each tile shares the row's width evenly among them.
    row->addWidget(tile, 1);
    tiles.insert(QString::fromLatin1(tile_row.key), tile);
  }
  return row;
}

// The widgets made in the constructor with `body` as parent move into the card here, so that they
// belong to the card whose layout places them.
QWidget* OutputCenterPage::build_readiness_card() {
  auto* card = new SectionCard(body);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  state_title->setParent(card);
  state_detail->setParent(card);
  column->addWidget(state_title);
  column->addWidget(state_detail);

  // The issues, the mappings and the override box start hidden and appear when a preflight gives
  // them something to show.
  issue_panel->setParent(card);
  issue_panel->hide();
  column->addWidget(issue_panel);

  mapping_panel->setParent(card);
  mapping_panel->hide();
  column->addWidget(mapping_panel);

  override_box->setParent(card);
  override_box->setObjectName(QStringLiteral("ExportCriticalOverride"));
  // The box can be reached with the Tab key, but a mouse click does not move the focus to it.
  override_box->setFocusPolicy(Qt::TabFocus);
  override_box->setAccessibleDescription(QStringLiteral(
      "Engedélyezd a KRÉTA-nak szánt XLSX-fájl létrehozását az ismert exportot akadályozó hibák ellenére."));
  override_box->hide();
  column->addWidget(override_box);

  auto* actions = new QHBoxLayout();
  problems_button->setParent(card);
  problems_button->set_icon_kind(QStringLiteral("warning"));
  actions->addWidget(problems_button);
  actions->addStretch(1);
  // The export wizard sets up any output kind step by step; the window opens it.
  wizard_button = new SecondaryButton(QStringLiteral("Varázsló"), card);
  wizard_button->set_icon_kind(QStringLiteral("magic-wand"));
  wizard_button->setAccessibleDescription(QStringLiteral("Kimenet beállítása lépésről lépésre"));
  // `setMenu` does not take ownership, so the menu gets the button as its parent and is deleted
  // with it.
  auto* wizard_menu = new QMenu(wizard_button);
  for (const ExportKind kind : {ExportKind::HumanXlsx, ExportKind::Pdf, ExportKind::KretaTimetableXlsx,
                                ExportKind::PrintPreview, ExportKind::Print}) {
    // The kind is captured by value, as the loop variable is gone by the time an entry is chosen.
    connect(wizard_menu->addAction(export_kind_title(kind)), &QAction::triggered, this,
            [this, kind] { run_guarded("OutputCenterPage::wizard", [this, kind] { emit wizardRequested(kind); }); });
  }
  wizard_button->setMenu(wizard_menu);
  actions->addWidget(wizard_button);
  export_button->setParent(card);
  export_button->set_icon_kind(QStringLiteral("export"));
  export_button->setAccessibleDescription(EXPORT_DESCRIPTION);
  actions->addWidget(export_button);
  column->addLayout(actions);
  return card;
}

void OutputCenterPage::connect_signals() {
  // The period and the override box share one handler because a change in either affects only the
  // export button; neither asks for a new preflight.
  const auto permission = guarded("OutputCenterPage::permission", [this] { update_export_permission(); });
  connect(validity, &ValidityPeriodCard::edited, this, permission);
  connect(override_box, &QCheckBox::toggled, this, permission);
  // Another profile can change the result itself, so this choice asks for a new preflight instead
  // of only updating the button.
  connect(profile_card, &ExportProfileCard::profileChosen, this,
          guarded("OutputCenterPage::profile", [this] { profile_changed(); }));
  connect(issue_panel, &ExportIssuePanel::affectedLessonsRequested, this, &OutputCenterPage::affectedLessonsRequested);
  connect(mapping_panel, &KretaMappingPanel::affectedLessonsRequested, this,
          &OutputCenterPage::affectedLessonsRequested);
  connect(problems_button, &QPushButton::clicked, this,
          guarded("OutputCenterPage::problems", [this] { show_problem_details(); }));
  connect(export_button, &QPushButton::clicked, this, guarded("OutputCenterPage::export", [this] { request_export(); }));
  connect(recent_card, &RecentOutputsCard::openRequested, this, &OutputCenterPage::openOutputRequested);
  connect(recent_card, &RecentOutputsCard::openFolderRequested, this, &OutputCenterPage::openOutputFolderRequested);
}

// Data in the request takes precedence, and a provider is asked only for what is missing. The
// steps run in a fixed order: snapshot, project state, defaults of the period and profile,
// preflight, button.
void OutputCenterPage::refresh(const OutputCenterRefresh& request) {
  std::optional<ExportSnapshot> snapshot = request.snapshot;
  if (!snapshot && providers_.snapshot) {
    try {
      snapshot = providers_.snapshot();
    } catch (...) {
      show_provider_failure(std::current_exception());
      // Stops before the project flag and the stored snapshot are touched, so the page keeps the
      // last ones it could read.
      return;
    }
  }
  // An explicit flag wins; without one, a project counts as active exactly when there is a
  // snapshot. With the flag set and no snapshot, the stored snapshot and its labels stay in use.
  has_active_project_ = request.has_active_project.value_or(snapshot.has_value());
  no_project_banner->setVisible(!has_active_project_);
  unsaved_banner->setVisible(has_active_project_ && snapshot && snapshot->dirty);
  if (!has_active_project_) {
    // Later edits cannot enable the button either, because each permission update tests the same
    // flag.
    export_button->setEnabled(false);
    return;
  }
  if (snapshot) {
    last_snapshot_ = std::move(snapshot);
    // The labels point into the stored snapshot.
    card_labels_ = std::make_unique<const ExportCardLabels>(*last_snapshot_);
    // The period and the profile must be filled before the preflight is requested below, since
    // `ask_preflight` reads both from these cards.
    validity->apply_school_year_defaults(*last_snapshot_);
    profile_card->fill(*last_snapshot_);
  }
  std::optional<ExportPreflightResult> result = request.preflight;
  if (!result && providers_.preflight) {
    result = ask_preflight();
    // The failure is already on display. Going on to `set_readiness` would clear it and could
    // enable the export again.
    if (!result) return;
  }
  if (result) {
    set_preflight(*result);
  } else {
    // With neither a preflight nor a provider for one, the page shows a readiness that carries
    // just the unsaved state and the check counts.
    issue_panel->fill(nullptr, card_labels_.get());
    set_readiness(readiness_without_preflight());
  }
  update_export_permission();
}

// Asks for the period and profile now selected on the page. An empty result means that the failure
// has already been shown, so callers have to stop there. They also test that the provider is set
// before calling.
std::optional<ExportPreflightResult> OutputCenterPage::ask_preflight() {
  try {
    const auto [start, end] = selected_validity();
    return providers_.preflight(start, end, selected_profile_id());
  } catch (...) {
    show_provider_failure(std::current_exception());
    return std::nullopt;
  }
}

void OutputCenterPage::show_provider_failure(std::exception_ptr error) {
  // As long as this text is not empty the export button stays disabled; the next `set_readiness`
  // clears it.
  provider_failure_ = user_failure_text(error);
  qCCritical(library_log).noquote() << "OutputCenterPage provider" << provider_failure_;
  {
    // Signals are blocked so that clearing the box does not trigger a permission update while the
    // page is half changed; one update follows at the end.
    const QSignalBlocker blocker(override_box);
    override_box->setChecked(false);
  }
  override_box->hide();
  issue_panel->fill(nullptr, card_labels_.get());
  mapping_panel->hide();
  problems_button->hide();
  state_title->setText(UNREADABLE_STATE_TITLE);
  state_detail->setText(provider_failure_);
  update_export_permission();
}

OutputReadiness OutputCenterPage::readiness_without_preflight() const {
  // There is no preflight here, so the unsaved state comes straight from the stored snapshot.
  OutputReadiness readiness{.dirty = last_snapshot_ && last_snapshot_->dirty};
  set_check_counts(readiness);
  return readiness;
}

// Fills all three counts or none. A state with an error count of 0 but no time of a last run gives
// empty counts, which the tiles show as dashes, not as a clean result.
void OutputCenterPage::set_check_counts(OutputReadiness& readiness) const {
  std::optional<ProjectCheckState> state;
  if (providers_.check_state) state = providers_.check_state();
  if (!state || !state->last_run_at || state->last_run_at->isEmpty()) {
    readiness.check_errors = readiness.check_warnings = readiness.check_suggestions = std::nullopt;
    return;
  }
  readiness.check_errors = state->last_error_count;
  readiness.check_warnings = state->last_warning_count;
  readiness.check_suggestions = state->last_suggestion_count;
}

void OutputCenterPage::profile_changed() {
  // Without a project there is nothing to check, and the profile is read again at the next
  // refresh.
  if (!has_active_project_) return;
  if (providers_.preflight) {
    const std::optional<ExportPreflightResult> result = ask_preflight();
    if (!result) return;
    // This also clears the override box, so a consent given for one profile's errors does not
    // carry over to another profile.
    set_preflight(*result);
  }
  update_export_permission();
}

// Reduces a preflight to the numbers and messages of a readiness, adds the check counts, and then
// fills the two detail panels from the full result.
void OutputCenterPage::set_preflight(const ExportPreflightResult& result) {
  const std::vector<ExportPreflightIssue> overridable = result.overridable_blockers();
  // Blockers count issues and affected cards count card ids, so the two can differ: one issue
  // touching three cards gives 1 and 3. The unsaved state is read back from the banner with
  // `isHidden`, which reports the banner's own setting even while the whole page is not on screen;
  // `isVisible` would be false then.
  OutputReadiness readiness{.exportable_rows = result.placed_rows,
                            .blockers = static_cast<int>(result.blockers().size()),
                            .affected_cards = static_cast<int>(result.affected_card_ids().size()),
                            .overridable_blockers = static_cast<int>(overridable.size()),
                            .non_overridable_blockers = static_cast<int>(result.non_overridable_blockers().size()),
                            .warnings = static_cast<int>(result.warnings().size()),
                            .dirty = !unsaved_banner->isHidden()};
  for (const ExportPreflightIssue& issue : overridable) readiness.overridable_blocker_messages.append(issue.message);
  set_check_counts(readiness);
  // Tells `set_readiness` that a preflight is behind this readiness, so it leaves the issue panel
  // to the fill that follows. A readiness set without one empties that panel.
  showing_preflight_ = true;
  set_readiness(readiness);
  showing_preflight_ = false;
  issue_panel->fill(&result, card_labels_.get());
  mapping_panel->fill(result, card_labels_.get());
}

// Shows a readiness on the whole page: tiles, banner, override box, state texts and the problems
// button. It then stores the flags from which the export button is derived.
void OutputCenterPage::set_readiness(const OutputReadiness& readiness) {
  provider_failure_.clear();
  if (!showing_preflight_) issue_panel->fill(nullptr, card_labels_.get());
  {
    // Each new readiness withdraws the consent, because the user gave it for the errors listed at
    // that time. The signal is blocked since the permission is updated at the end anyway.
    const QSignalBlocker blocker(override_box);
    override_box->setChecked(false);
  }
  tiles.value(QStringLiteral("exportable"))->set_value(QString::number(readiness.exportable_rows));
  tiles.value(QStringLiteral("affected"))->set_value(QString::number(readiness.affected_cards));
  tiles.value(QStringLiteral("blockers"))->set_value(QString::number(readiness.blockers));
  tiles.value(QStringLiteral("errors"))->set_value(count_text(readiness.check_errors));
  tiles.value(QStringLiteral("warnings"))->set_value(count_text(readiness.check_warnings));
  tiles.value(QStringLiteral("suggestions"))->set_value(count_text(readiness.check_suggestions));
  unsaved_banner->setVisible(has_active_project_ && readiness.dirty);

  const bool blocked = readiness.blocked();
  const bool override_allowed = readiness.override_allowed();
  override_box->setVisible(override_allowed);
  override_box->setEnabled(override_allowed);
  if (override_allowed) {
    override_box->setText(OVERRIDE_TEXT);
    // The tooltip holds the first three messages, one per line; with five overridable blockers the
    // last two are found only in the issue list.
    override_box->setToolTip(readiness.overridable_blocker_messages.mid(0, 3).join(QLatin1Char('\n')));
    override_box->setAccessibleDescription(QStringLiteral(
        "Bekapcsolva kifejezetten engedélyezi az Excel-exportot a felsorolt órarendi és adatminőségi hibák "
        "ellenére. A jelölőnégyzetet az export előtt kézzel kell bejelölni."));
  }
  // A check that has not run counts as 0 here, and the branch after the first tells it apart.
  // Unblocked, with 4 errors the first text is chosen, with no count the second, and with a count
  // of 0 the third, which is the only one to call everything in order.
  const int check_errors = readiness.check_errors.value_or(0);
  if (!blocked && check_errors > 0) {
    // The export may go ahead, but the page must not call the timetable sound beside the
    // check's own count of errors.
    state_title->setText(QStringLiteral("Az export indítható, de az ellenőrzés hibát talált"));
    state_detail->setText(QStringLiteral("%1 óra exportálható. Az Ellenőrzések legutóbbi eredményében %2 hiba van.")
                              .arg(QString::number(readiness.exportable_rows), QString::number(check_errors)));
  } else if (!blocked && !readiness.check_errors) {
    // The export's own checks passed, but the timetable's checks have not run: nothing may
    // be called in order before they have.
    state_title->setText(QStringLiteral("Az export indítható, de az ellenőrzés még nem futott"));
    state_detail->setText(QStringLiteral("%1 óra exportálható. Futtasd az ellenőrzést az Ellenőrzések lapon, hogy "
                                         "a hibák is látsszanak.")
                              .arg(readiness.exportable_rows));
  } else if (!blocked) {
    state_title->setText(QStringLiteral("Minden kötelező ellenőrzés rendben"));
    state_detail->setText(QStringLiteral("%1 óra exportálható.").arg(readiness.exportable_rows));
  } else if (override_allowed) {
    state_title->setText(QStringLiteral("Az export csak kifejezett megerősítéssel indítható"));
    state_detail->setText(
        QStringLiteral("%1 órakártyát %2 exporthiba érint.").arg(QString::number(readiness.affected_cards),
                                                                 QString::number(readiness.blockers)));
  } else {
    // The override box is hidden in this case, so nothing the user ticks can enable the export;
    // that takes a new readiness.
    state_title->setText(QStringLiteral("Az export jelenleg nem indítható"));
    state_detail->setText(QStringLiteral("%1 órakártyát %2 exporthiba érint; %3 hiba nem bírálható felül.")
                              .arg(QString::number(readiness.affected_cards), QString::number(readiness.blockers),
                                   QString::number(readiness.non_overridable_blockers)));
  }
  // The button also stays when no check has run, since it then leads to the checks. The warnings
  // tested here are the preflight's, while the warnings tile shows those of the last check, so the
  // tile may show 3 with this button hidden.
  problems_button->setVisible(blocked || readiness.warnings > 0 || !readiness.check_errors);
  problems_button->setText(blocked ? QStringLiteral("Exporthibák részletei") : QStringLiteral("Ellenőrzések megnyitása"));
  // The flags have to be stored before the update at the end, which reads them instead of the
  // readiness.
  preflight_blocked_ = blocked;
  override_allowed_ = override_allowed;
  export_button->setProperty("preflightBlocked", blocked);
  export_button->setProperty("preflightOverrideAllowed", override_allowed);
  update_export_permission();
}

// Sets the export button from the current state of the page. It asks no provider, so it can run
// after any edit.
void OutputCenterPage::update_export_permission() {
  if (!built_) return;
  // Called on its own line and not inside the condition below, where an earlier false term would
  // skip it; the period card shows its state even if the export is blocked for another reason.
  const bool period_usable = validity->show_state();
  // A blocked export is cleared only if an override is allowed and the box is ticked. If the
  // blockers cannot be overridden, the state of the box has no effect.
  const bool cleared = !preflight_blocked_ || (override_allowed_ && override_box->isChecked());
  export_button->setEnabled(has_active_project_ && provider_failure_.isEmpty() && period_usable && cleared);
  export_button->setText(EXPORT_TEXT);
  export_button->setAccessibleDescription(
      preflight_blocked_ && override_allowed_
          ? QStringLiteral("A hibák ellenére történő exportálás jelölőnégyzetének bekapcsolása után létrehozza a "
                           "KRÉTA-nak szánt XLSX-fájlt.")
          : EXPORT_DESCRIPTION);
}

void OutputCenterPage::show_problem_details() {
  // A hidden panel means that there are no issues to show here, so the request goes out as a
  // signal. `isHidden` looks at the panel's own setting, not at whether the page is on screen.
  if (issue_panel->isHidden()) {
    emit problemsRequested();
    return;
  }
  QTreeWidget* tree = issue_panel->tree;
  // A row the user has already selected is kept; otherwise the first becomes current, so that the
  // keyboard has a row to start from.
  if (tree->currentItem() == nullptr && tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
  scroll->ensureWidgetVisible(issue_panel, 0, 16);
  tree->setFocus(Qt::OtherFocusReason);
}

void OutputCenterPage::request_export() {
  // The slot can be reached by a direct call as well as by a click, so the permission is tested
  // again before anything is emitted.
  if (!export_button->isEnabled()) return;
  const auto [start, end] = selected_validity();
  // A receiver that refuses the request in its own slot must not take the page down with it.
  try {
    // The message of an earlier attempt is removed first, so it does not stand beside a request
    // that now succeeds. Directly connected receivers run inside the `emit`, which is why their
    // exceptions arrive in this handler.
    request_failure_banner->hide();
    emit exportRequested(start, end, override_box->isChecked(), selected_profile_id());
  } catch (...) {
    request_failure_banner->setText(user_failure_text(std::current_exception()));
    request_failure_banner->show();
    qCCritical(library_log).noquote() << "OutputCenterPage export request" << request_failure_banner->text();
  }
}

// Builds the entry from an export's result and passes it to the overload below, so both ways of
// adding an output end in the same card.
RecentOutput OutputCenterPage::add_recent_output(const ExportResult& result, ExportKind kind,
                                                 std::optional<QDate> validity_start,
                                                 std::optional<QDate> validity_end) {
  return add_recent_output(recent_output_from_result(result, kind, std::nullopt, validity_start, validity_end));
}

RecentOutput OutputCenterPage::add_recent_output(const RecentOutput& output) { return recent_card->add(output); }

std::pair<QDate, QDate> OutputCenterPage::selected_validity() const { return validity->selected(); }

QString OutputCenterPage::selected_profile_id() const { return profile_card->selected_id(); }

// The side margins follow the width, while the top and bottom stay at 14 and 18. The recent
// outputs are the one section that switches to a compact form.
void OutputCenterPage::apply_width_mode(int width) {
  const int margin = responsive_policy.page_margin(width);
  body_layout_->setContentsMargins(margin, 14, margin, 18);
  const bool compact = responsive_policy.is_compact(width);
  recent_card->set_compact(compact);
}

void OutputCenterPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The width is the page's own, not that of the scrolled body, so the margins set here do not
  // feed back into the value they are computed from.
  run_guarded("OutputCenterPage::resizeEvent", [this] { apply_width_mode(width()); });
}

}  // namespace zorvek

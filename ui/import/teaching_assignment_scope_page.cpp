/*
 * Lets the user pick a branch and a site, hands the pair to the review session as its scope, and
 * shows the counts the session reports for it. A branch change refills the sites and then runs the
 * same path as a site change: store the scope, announce it, refresh the batch choice and the
 * numbers. The session holds the state; the fields are refilled from it under signal blockers, so
 * that filling them does not count as a user's choice. When the session asks for a re-import
 * decision, an extra card offers earlier batches or a new one. Session errors leave through
 * requestFailed.
 */
#include "ui/import/teaching_assignment_scope_page.h"

#include "domain/errors.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/import/teaching_assignment_page_parts.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {
namespace {

// These captions are also the keys under which the value labels are stored and found again, so the
// card table and the summary must use the same constants. They stand before METRICS because it
// copies them while the file's globals are initialised in order.
const QString PROCESSED = QStringLiteral("Feldolgozva");
const QString AUTOMATIC = QStringLiteral("Automatikusan rendezve");
const QString MANUAL = QStringLiteral("Kézi ellenőrzés");
const QString ERRORS = QStringLiteral("Valódi hiba");

// The tone goes into the widgets' style properties, while the colour tints the icon pixmap, which
// is drawn once when the card is built; a change of tone therefore needs both fields changed.
struct MetricSpec {
  QString caption;
  QString icon;
  QString tone;
  QString colour;
};

// The order here is the left-to-right order of the cards, and refresh_review_summary lists its
// values in the same order because it reaches the cards by position.
const std::vector<MetricSpec> METRICS{{PROCESSED, QStringLiteral("check"), QStringLiteral("success"), QStringLiteral("#078B80")},
                                      {AUTOMATIC, QStringLiteral("settings"), QStringLiteral("success"), QStringLiteral("#078B80")},
                                      {MANUAL, QStringLiteral("search"), QStringLiteral("warning"), QStringLiteral("#C47A00")},
                                      {ERRORS, QStringLiteral("warning"), QStringLiteral("danger"), QStringLiteral("#C9363E")}};

// Gives an empty string both for the prompt entry, whose data is empty, and for a field with no
// current entry, so callers test for "nothing chosen" with isEmpty alone.
QString selected_value(const ComboField* choice) { return choice->currentData().toString(); }

// A scope field's choices: a prompt first unless there is only one, then each id under its
// entity's name (the id itself where the project lacks the entity).
template <class Ids, class Entities>
void fill_choices(ComboField* choice, const QString& prompt, const Ids& ids, const Entities& entities) {
  // Clearing and adding entries moves the current index, so the callers block the field's signals
  // first. With two ids the field gets three entries and the prompt at index 0; with one id it
  // gets that entry alone, so index 0 is already a real choice. No ids at all leaves just the
  // prompt.
  choice->clear();
  if (ids.size() != 1) choice->addItem(prompt, QString());
  for (const QString& id : ids) {
    const auto* entity = entities.find(id);
    choice->addItem(entity ? entity->name : id, id);
  }
}

}  // namespace

// Builds the message for classes that lie outside the chosen site, from the same session list that
// can_continue requires to be empty. It returns nothing when that list is empty or no scope is
// set, so a caller can treat a value as a refusal to show.
std::optional<QString> classes_outside_site_refusal(const TeachingAssignmentReviewSession& session) {
  const QStringList class_ids = session.class_ids_outside_scope_site();
  if (class_ids.isEmpty() || !session.scope()) return std::nullopt;
  const ProjectAggregate& project = session.planning_project();
  QStringList named;
  for (const QString& class_id : class_ids) {
    const auto* school_class = project.classes.find(class_id);
    // The site is looked up through the class, so a class the project lacks has no site either: it
    // appears under its raw id with the "no site" wording. A known class 5.a at site Main reads
    // "5.a (Main)".
    const auto* site = school_class != nullptr ? project.sites.find(school_class->site_id) : nullptr;
    const QString name = school_class != nullptr ? school_class->name : class_id;
    named << (site != nullptr ? QStringLiteral("%1 (%2)").arg(name, site->name)
                              : QStringLiteral("%1 (nincs feladatellátási helye)").arg(name));
  }
  // The projection sorts by a key computed from each finished text, site part included, and leaves
  // the texts themselves unchanged.
  std::ranges::sort(named, {}, [](const QString& text) { return hungarian_natural_key(text); });
  const auto* chosen = project.sites.find(session.scope()->site_id);
  // Both values go into one arg call, which fills the two places in a single pass; chained calls
  // would also replace a "%2" that happened to occur inside a site name.
  return QStringLiteral("Nem %1 feladatellátási helyhez tartozik: %2. Válaszd ki azt a feladatellátási helyet, "
                        "ahová az osztályok tartoznak, vagy importáld őket külön fájlból.")
      .arg(chosen != nullptr ? QStringLiteral("a(z) „%1”").arg(chosen->name) : QStringLiteral("a választott"),
           named.join(QStringLiteral(", ")));
}

// The cards are built before anything is filled, because the fill and refresh methods write
// straight into their fields and labels. Branches come before sites, since the site list depends
// on the selected branch.
TeachingAssignmentScopePage::TeachingAssignmentScopePage(TeachingAssignmentReviewSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("TeachingAssignmentScopePage"));
  auto* layout = vertical_box(this, {28, 22, 28, 0}, 14);
  title = add_teaching_assignment_page_heading(*layout, QStringLiteral("1. Hatókör és feldolgozás"),
                               QStringLiteral("Válaszd ki, melyik intézményegységhez kerüljenek az importált adatok, majd nézd át a "
                                              "feldolgozás eredményét."));
  layout->addWidget(build_scope_card());
  existing_scope_warning = named(new WarningBanner(QString(), this), QStringLiteral("ZorvekWarningBanner"));
  existing_scope_warning->setWordWrap(true);
  existing_scope_warning->hide();
  layout->addWidget(existing_scope_warning);
  layout->addWidget(build_batch_choice_card());
  layout->addWidget(build_result_card());
  layout->addStretch(1);

  fill_branches();
  fill_sites();
  // A branch and a site that leave no choice (one of each) become the scope at once; a
  // session that already holds that scope is left as it is.
  scope_changed();
  // scope_changed returns early while a branch or site is still open or when the session rejects
  // the pair, so the counts are filled in here as well; otherwise the cards would keep their
  // initial zeros.
  refresh_review_summary();
}

// Four conditions must hold together: a scope is set, the outcome has no errors, no re-import
// decision is pending and no class belongs outside the chosen site. Open manual decisions do not
// block this step.
bool TeachingAssignmentScopePage::can_continue() const {
  return session_.scope().has_value() && session_.outcome().error_count() == 0 &&
         !session_.batch().reimport_selection_required() && session_.class_ids_outside_scope_site().isEmpty();
}

// Brings the page in line with the session without setting a scope or emitting reviewChanged. The
// order matters: the sites and the profile are both read from the branch that fill_branches has
// just selected.
void TeachingAssignmentScopePage::refresh() {
  fill_branches();
  fill_sites();
  show_profile();
  refresh_batch_choice();
  refresh_review_summary();
}

QWidget* TeachingAssignmentScopePage::build_scope_card() {
  auto* card = new SectionCard(this);
  card->setProperty("ttfCard", QStringLiteral("scope"));
  card->setMinimumHeight(132);
  auto* grid = new QGridLayout(card);
  grid->setContentsMargins(20, 16, 20, 16);
  grid->setHorizontalSpacing(18);
  grid->setVerticalSpacing(7);
  scope_branch = new ComboField(card);
  scope_branch->setAccessibleName(QStringLiteral("Import intézményegysége"));
  scope_site = new ComboField(card);
  scope_site->setAccessibleName(QStringLiteral("Import feladatellátási helye"));
  // The profile is a label rather than a field because it follows from the branch; show_profile
  // writes it.
  scope_profile = named_label(QStringLiteral("—"), QStringLiteral("ZorvekReadOnlyValue"), card);
  scope_profile->setMinimumHeight(42);
  scope_profile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  scope_profile->setAccessibleName(QStringLiteral("Levezetett órarendi profil"));
  grid->addWidget(teaching_assignment_section_title(QStringLiteral("Import célja"), card), 0, 0, 1, 3);
  const QStringList captions{QStringLiteral("Intézményegység *"), QStringLiteral("Feladatellátási hely *"), QStringLiteral("Órarendi profil")};
  const QList<QWidget*> controls{scope_branch, scope_site, scope_profile};
  for (int column = 0; column < 3; ++column) {
    grid->addWidget(new QLabel(captions[column], card), 1, column);
    grid->addWidget(controls[column], 2, column);
    grid->setColumnStretch(column, 1);
  }
  // A branch change has to go through branch_changed so that the sites are refilled before the
  // scope is read; a site change can go to scope_changed directly.
  connect(scope_branch, &QComboBox::currentIndexChanged, this, [this] { run_guarded("TeachingAssignmentScopePage::branch", [&] { branch_changed(); }); });
  connect(scope_site, &QComboBox::currentIndexChanged, this, [this] { run_guarded("TeachingAssignmentScopePage::site", [&] { scope_changed(); }); });
  return card;
}

QWidget* TeachingAssignmentScopePage::build_batch_choice_card() {
  batch_choice_card = named(new SectionCard(this), QStringLiteral("TeachingAssignmentBatchChoiceCard"));
  auto* grid = new QGridLayout(batch_choice_card);
  grid->setContentsMargins(18, 12, 18, 12);
  grid->setHorizontalSpacing(14);
  grid->addWidget(teaching_assignment_section_title(QStringLiteral("Ez a fájl mit frissít?"), batch_choice_card), 0, 0);
  batch_choice = new ComboField(batch_choice_card);
  batch_choice->setAccessibleName(QStringLiteral("TTF-import folytatásának módja"));
  batch_choice->setAccessibleDescription(
      QStringLiteral("Válaszd ki, hogy a fájl egy korábbi import frissítése vagy új, külön tanítási feladatkör."));
  grid->addWidget(batch_choice, 0, 1);
  grid->setColumnStretch(1, 1);
  connect(batch_choice, &QComboBox::currentIndexChanged, this,
          [this](int index) { run_guarded("TeachingAssignmentScopePage::batch", [&] { batch_choice_changed(index); }); });
  // Stays hidden until refresh_batch_choice finds that a decision is required and there are
  // earlier batches to offer.
  batch_choice_card->hide();
  return batch_choice_card;
}

// Builds one card per METRICS entry and keeps pointers to the parts that change later: the value
// labels by caption, the cards by position and the text of the info bar. Everything else is fixed
// once built.
QWidget* TeachingAssignmentScopePage::build_result_card() {
  auto* card = new SectionCard(this);
  card->setProperty("ttfCard", QStringLiteral("results"));
  auto* layout = vertical_box(card, {20, 18, 20, 18}, 0);
  layout->addWidget(teaching_assignment_section_title(QStringLiteral("Feldolgozás eredménye"), card));
  layout->addSpacing(14);
  metric_grid = new QGridLayout();
  metric_grid->setHorizontalSpacing(14);
  metric_grid->setVerticalSpacing(10);
  for (int column = 0; column < static_cast<int>(METRICS.size()); ++column) {
    const MetricSpec& spec = METRICS[static_cast<std::size_t>(column)];
    auto* metric = new SummaryCard(card);
    metric->setProperty("compactMetric", true);
    metric->setProperty("metricTone", spec.tone);
    metric->setProperty("semanticTone", spec.tone);
    metric->setMinimumHeight(100);
    auto* row = horizontal_box(metric, {16, 14, 16, 14}, 12);
    auto* icon = named(new QLabel(metric), QStringLiteral("TeachingAssignmentMetricIcon"));
    icon->setProperty("metricTone", spec.tone);
    icon->setPixmap(zorvek_icon(spec.icon, IconRole::Illustration, spec.colour).pixmap(28, 28));
    icon->setFixedSize(52, 52);
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(spec.caption + QStringLiteral(" állapotikon"));
    row->addWidget(icon);
    auto* column_layout = new QVBoxLayout();
    column_layout->setSpacing(0);
    auto* caption = named_label(spec.caption, QStringLiteral("TeachingAssignmentMetricLabel"), metric, true);
    caption->setFixedHeight(32);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto* value = named_label(QStringLiteral("0"), QStringLiteral("TeachingAssignmentMetricValue"), metric);
    value->setFixedHeight(36);
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* hint = named(new QLabel(metric), QStringLiteral("ZorvekHelperText"));
    hint->hide();
    column_layout->addWidget(caption);
    column_layout->addWidget(value);
    column_layout->addWidget(hint);
    row->addLayout(column_layout, 1);
    // Each card gets a hint label, but just the manual card's is remembered, since its text
    // depends on how many rows the decisions touch.
    if (spec.caption == MANUAL) manual_metric_secondary = hint;
    review_numbers.insert(spec.caption, value);
    metric_cards.append(metric);
    metric_grid->addWidget(metric, 0, column);
  }
  layout->addLayout(metric_grid);
  auto* gap = named(new QFrame(card), QStringLiteral("TeachingAssignmentProcessingGap"));
  gap->setFixedHeight(6);
  gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(gap);
  processing_info_bar = named(new QFrame(card), QStringLiteral("TeachingAssignmentProcessingInfoBar"));
  auto* bar = horizontal_box(processing_info_bar, {14, 11, 14, 11}, 12);
  auto* info_icon = named(new QLabel(processing_info_bar), QStringLiteral("TeachingAssignmentProcessingInfoIcon"));
  info_icon->setPixmap(zorvek_icon(QStringLiteral("info"), IconRole::Inline, QStringLiteral("#1E63BD")).pixmap(22, 22));
  info_icon->setFixedSize(34, 34);
  info_icon->setAlignment(Qt::AlignCenter);
  processing_info = named(new QLabel(processing_info_bar), QStringLiteral("TeachingAssignmentProcessingInfoText"));
  // The summary sentence carries bold and line-break tags, so refresh_review_summary also sets a
  // tag-free accessible description.
  processing_info->setTextFormat(Qt::RichText);
  processing_info->setWordWrap(true);
  processing_info->setAccessibleName(QStringLiteral("Feldolgozási összefoglaló"));
  bar->addWidget(info_icon);
  bar->addWidget(processing_info, 1);
  layout->addWidget(processing_info_bar);
  return card;
}

void TeachingAssignmentScopePage::fill_branches() {
  const QSignalBlocker blocker(scope_branch);
  QStringList branch_ids;
  // Scopes are branch and site pairs, so a branch with three sites turns up three times; the check
  // keeps it once, in the order first met.
  for (const TeachingAssignmentImportScope& scope : session_.available_scopes()) {
    if (!branch_ids.contains(scope.education_branch_id)) branch_ids.append(scope.education_branch_id);
  }
  fill_choices(scope_branch, QStringLiteral("Válassz intézményegységet"), branch_ids,
               session_.planning_project().education_branches);
  if (branch_ids.size() == 1) {
    scope_branch->setCurrentIndex(0);
  } else if (session_.scope()) {
    // findData gives -1 when the session's branch is no longer among the choices; the maximum
    // turns that into index 0, the prompt. With no scope set the field rests on the prompt too.
    scope_branch->setCurrentIndex(std::max(0, scope_branch->findData(session_.scope()->education_branch_id)));
  }
}

void TeachingAssignmentScopePage::fill_sites() {
  const QSignalBlocker blocker(scope_site);
  const QString branch_id = selected_value(scope_branch);
  const std::optional<TeachingAssignmentImportScope>& current = session_.scope();
  // The session's site is kept only while its branch is the selected one. If the scope is branch A
  // with site 1 and the user switches to branch B, nothing is kept, even if B also offers site 1.
  const QString keep = current && current->education_branch_id == branch_id ? current->site_id : QString();
  std::vector<QString> site_ids;
  for (const TeachingAssignmentImportScope& scope : session_.available_scopes()) {
    if (!branch_id.isEmpty() && scope.education_branch_id == branch_id) site_ids.push_back(scope.site_id);
  }
  fill_choices(scope_site, QStringLiteral("Válassz feladatellátási helyet"), site_ids, session_.planning_project().sites);
  const int kept = keep.isEmpty() ? -1 : scope_site->findData(keep);
  if (kept >= 0) {
    scope_site->setCurrentIndex(kept);
  } else {
    // Index 0 is the prompt when there are several sites and the site itself when there is just
    // one, so a branch with a single site completes the scope without another click.
    scope_site->setCurrentIndex(0);
  }
  scope_site->setEnabled(!branch_id.isEmpty());
}

// Follows the branch in the field, not the session's scope, so the profile appears as soon as a
// branch is picked and before any site is.
void TeachingAssignmentScopePage::show_profile() {
  const ProjectAggregate& project = session_.planning_project();
  const EducationBranch* branch = project.education_branches.find(selected_value(scope_branch));
  const ScheduleProfile* profile = branch ? project.schedule_profiles.find(branch->schedule_profile_id) : nullptr;
  scope_profile->setText(profile ? profile->name : QStringLiteral("—"));
  scope_profile->setToolTip(QStringLiteral("Az órarendi profil az intézményegységből következik, itt nem módosítható."));
  scope_branch->setToolTip(scope_branch->currentText());
  scope_site->setToolTip(scope_site->currentText());
}

// fill_sites blocks the site field's signals, so its new selection would go unnoticed without the
// explicit scope_changed call; in return the scope is handled once per branch change.
void TeachingAssignmentScopePage::branch_changed() {
  fill_sites();
  scope_changed();
}

void TeachingAssignmentScopePage::scope_changed() {
  show_profile();
  const QString branch_id = selected_value(scope_branch);
  const QString site_id = selected_value(scope_site);
  // Without both the session keeps the scope it had, and the buttons follow that scope.
  if (branch_id.isEmpty() || site_id.isEmpty()) return;
  const std::optional<TeachingAssignmentImportScope> before = session_.scope();
  // An unchanged pair is not sent to the session again and raises no reviewChanged, which lets the
  // constructor run this path over a session that already has its scope. The refreshes below still
  // run.
  if (!before || before->education_branch_id != branch_id || before->site_id != site_id) {
    try {
      session_.set_scope(branch_id, site_id);
    } catch (const ZorvekError& error) {
      emit requestFailed(error.message());
      // A rejected scope skips both the change signal and the refreshes, so the batch choice and
      // the counts are not rebuilt for a scope that was not accepted.
      return;
    }
    emit reviewChanged();
    // Said as the site is chosen, beside the choice that mends it, not only at "Tovább".
    if (const std::optional<QString> refusal = classes_outside_site_refusal(session_)) emit requestFailed(*refusal);
  }
  refresh_batch_choice();
  refresh_review_summary();
}

void TeachingAssignmentScopePage::refresh_batch_choice() {
  // The list is rebuilt from scratch, and without the blocker each index change would reach
  // batch_choice_changed and could record a batch nobody picked.
  const QSignalBlocker blocker(batch_choice);
  batch_choice->clear();
  batch_choice->addItem(QStringLiteral("Válassz…"), QString());
  const QStringList earlier = session_.batch().existing_scope_batch_hmacs();
  for (int index = 0; index < earlier.size(); ++index) {
    // Earlier batches are told apart by position, counted from 1: the entry at index 0 reads
    // "(1)", while its data carries the identifier passed on to the session.
    batch_choice->addItem(QStringLiteral("Korábbi TTF-import frissítése (%1)").arg(index + 1), earlier[index]);
  }
  batch_choice->addItem(QStringLiteral("Új, külön import létrehozása"), NEW_BATCH);
  const bool required = session_.batch().reimport_selection_required();
  // While a decision is required the field stays on the prompt. Otherwise it shows the batch the
  // session is using, or falls back to index 0 if that identifier is not in the list.
  if (!required) batch_choice->setCurrentIndex(std::max(0, batch_choice->findData(session_.batch().source_identity_hmac())));
  batch_choice_card->setVisible(!earlier.isEmpty() && required);
  existing_scope_warning->setText(required ? QStringLiteral("Ehhez az intézményegységhez már tartozik tantárgyfelosztás-import. Döntsd el, "
                                                            "hogy ezt frissíted, vagy valóban egy külön új importot hozol létre. A program "
                                                            "választás nélkül nem lép tovább.")
                                           : QString());
  existing_scope_warning->setVisible(required);
}

void TeachingAssignmentScopePage::batch_choice_changed(int index) {
  const QString value = batch_choice->itemData(index).toString();
  // Returning to the prompt is not a decision, so the session keeps what it had.
  if (value.isEmpty()) return;
  try {
    if (value == NEW_BATCH) {
      session_.start_new_import_batch();
    } else {
      session_.select_reimport_batch(value);
    }
  } catch (const ZorvekError& error) {
    emit requestFailed(error.message());
    return;
  }
  // Reached only after the session accepted the choice; on an error the card and the warning keep
  // their state so that the user can choose again.
  batch_choice_card->hide();
  existing_scope_warning->hide();
  emit reviewChanged();
}

void TeachingAssignmentScopePage::refresh_review_summary() {
  // Skipped rows are taken out of the ready ones: 40 ready with 3 skipped shows 37 as arranged
  // automatically.
  const qint64 automatic = session_.ready_count() - session_.skipped_count();
  const qint64 manual = session_.outcome().unique_manual_decision_count();
  const std::vector<std::pair<QString, qint64>> values{
      {PROCESSED, session_.total_count()}, {AUTOMATIC, automatic}, {MANUAL, manual}, {ERRORS, session_.outcome().error_count()}};
  for (int index = 0; index < static_cast<int>(values.size()); ++index) {
    const auto& [caption, value] = values[static_cast<std::size_t>(index)];
    // The label is found by caption and used without a null check, so each caption listed above
    // needs a card in METRICS.
    review_numbers.value(caption)->setText(QString::number(value));
    metric_cards[index]->setAccessibleName(QStringLiteral("%1: %2")
        .arg(caption, QString::number(value)));
  }
  // One decision can cover several rows. With 2 decisions over 5 rows the text names both numbers;
  // with 2 over 2 it gives the single count.
  const qint64 affected = session_.outcome().manual_affected_row_count();
  manual_metric_secondary->setText(affected != manual ? QStringLiteral("%1 döntés · %2 tételt érint")
      .arg(QString::number(manual), QString::number(affected))
                                                      : QStringLiteral("%1 kapcsolat ellenőrzendő").arg(manual));
  if (manual == 0) {
    processing_info->setText(QStringLiteral("<b>Minden kapcsolat automatikusan rendezve.</b>"));
    processing_info->setAccessibleDescription(QStringLiteral("Minden kapcsolat automatikusan rendezve."));
  } else {
    processing_info->setText(QStringLiteral("A rendszer <b>%1</b> tételt automatikusan rendezett.<br><b>%2</b> csoportkapcsolat még "
                                            "ellenőrzést igényel.")
                                 .arg(QString::number(automatic), QString::number(manual)));
    processing_info->setAccessibleDescription(
        QStringLiteral("A rendszer %1 tételt automatikusan rendezett. %2 csoportkapcsolat még ellenőrzést igényel.")
            .arg(QString::number(automatic), QString::number(manual)));
  }
}

// Lays the same cards out again with the given number per row, at least 1 so that the division
// below is valid. With 2 columns, index 3 lands in row 1, column 1.
void TeachingAssignmentScopePage::set_metric_columns(int columns) {
  const int per_row = std::max(1, columns);
  // All cards leave the grid before any is placed again, so no card holds two cells; removeWidget
  // ends the layout's hold but does not delete the card.
  for (SummaryCard* card : metric_cards) metric_grid->removeWidget(card);
  for (int index = 0; index < metric_cards.size(); ++index) metric_grid->addWidget(metric_cards[index], index / per_row, index % per_row);
}

}  // namespace zorvek

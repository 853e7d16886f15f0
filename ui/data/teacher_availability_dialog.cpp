/*
 * Builds the editor for one teacher's blocked times and limits, and the smaller dialog that picks
 * further teachers for the same settings. The constructor copies what it needs from the project,
 * splits the teacher's rules into own and shared ones, then builds the widgets from that state.
 * The LIMITS table ties each combo to its stored rule type and its payload key, so loading,
 * display and output all run over the same rows. Blocked cells live in profiles_, one entry per
 * schedule profile, and constraint_payload gathers everything once the dialog has been accepted.
 */
#include "ui/data/teacher_availability_dialog.h"

#include "domain/timetable_spans.h"
#include "editing_session/session_commands.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/data/availability_dialog_parts.h"
#include "ui/rules/availability_matrix.h"
#include "ui_system/components/checked_item_values.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

using Spec = TeacherAvailabilityDialog::LimitSpec;

// The eight limits in the dialog's order.
constexpr Spec LIMITS[] = {
    {"daily_min", "daily_min", "teacher_daily_min", "min_lessons_per_day", 1, 12, true},
    {"daily_max", "daily_max", "teacher_daily_max", "max_lessons_per_day", 1, 12, false},
    {"max_days", "max_days_per_week", "teacher_weekly_days_max", "max_days_per_week", 1, 7, false},
    {"max_consecutive", "max_consecutive_lessons", "teacher_consecutive_max", "max_consecutive_lessons", 1, 12, false},
    {"max_daily_gaps", "max_gaps_per_day", "teacher_daily_gaps_max", "max_gaps_per_day", 0, 10, false},
    {"max_weekly_gaps", "max_gaps_per_week", "teacher_weekly_gaps_max", "max_gaps_per_week", 0, 30, false},
    {"max_daily_transitions", "max_site_transitions_per_day", "teacher_daily_site_transitions_max",
     "max_site_transitions_per_day", 0, 10, false},
    {"max_weekly_transitions", "max_site_transitions_per_week", "teacher_weekly_site_transitions_max",
     "max_site_transitions_per_week", 0, 30, false},
};

// Finds the table row by its field id. The ids written in build_layout have to match the first
// column of LIMITS exactly, because an unmatched one throws while the dialog is being built.
const Spec& limit_spec(const QString& field) {
  for (const Spec& spec : LIMITS) {
    if (field == QLatin1String(spec.field)) return spec;
  }
  throw std::logic_error("unknown teacher limit");
}

// Exact ids are tested first, then the gap suffix, and whatever is left gets the site-change
// wording, so a new kind of limit needs its own branch here. Gap and site-change limits start at
// 0, which reads as a ban: max_daily_gaps with 0 gives "Nem lehet lyukasóra", with 2 "Legfeljebb 2
// lyukasóra".
QString limit_item_text(const QString& field, int value) {
  if (field == u"daily_min") return QStringLiteral("Legalább %1 tanóra").arg(value);
  if (field == u"daily_max") return QStringLiteral("Legfeljebb %1 tanóra").arg(value);
  if (field == u"max_days") return QStringLiteral("Legfeljebb %1 tanítási nap").arg(value);
  if (field == u"max_consecutive") return QStringLiteral("Legfeljebb %1 egymás után").arg(value);
  if (field.endsWith(u"_gaps")) {
    return value == 0 ? QStringLiteral("Nem lehet lyukasóra") : QStringLiteral("Legfeljebb %1 lyukasóra").arg(value);
  }
  return value == 0 ? QStringLiteral("Nem válthat feladatellátási helyet")
                    : QStringLiteral("Legfeljebb %1 váltás").arg(value);
}

// Screen reader names per field id. The map is built on the first call, and at() throws for an id
// without an entry, so a row added to LIMITS needs one here too.
QString limit_accessible_name(const QString& field) {
  static const std::map<QString, QString> names = {
      {QStringLiteral("daily_min"), QStringLiteral("Napi tanórák minimuma")},
      {QStringLiteral("daily_max"), QStringLiteral("Napi tanórák maximuma")},
      {QStringLiteral("max_days"), QStringLiteral("Tanítási napok maximuma hetente")},
      {QStringLiteral("max_consecutive"), QStringLiteral("Egymást követő tanórák maximuma")},
      {QStringLiteral("max_daily_gaps"), QStringLiteral("Lyukasórák maximuma naponta")},
      {QStringLiteral("max_weekly_gaps"), QStringLiteral("Lyukasórák maximuma hetente")},
      {QStringLiteral("max_daily_transitions"),
       QStringLiteral("Feladatellátási helyek közötti váltások maximuma naponta")},
      {QStringLiteral("max_weekly_transitions"),
       QStringLiteral("Feladatellátási helyek közötti váltások maximuma hetente")}};
  return names.at(field);
}

}  // namespace

// Translates the payload's map into the named members of the settings record. The lookup uses
// payload keys, not field ids: the max_days combo, for example, arrives here as max_days_per_week.
TeacherConstraintSettings TeacherAvailabilityPayload::settings() const {
  // A key that is absent reads the same as one stored without a value: no limit.
  const auto value = [&](const char* key) {
    const auto found = limits.find(QLatin1String(key));
    return found == limits.end() ? std::optional<int>() : found->second;
  };
  return {.daily_max = value("daily_max"),
          .unavailable_intervals = blocked_times,
          .daily_min = value("daily_min"),
          .max_days_per_week = value("max_days_per_week"),
          .max_consecutive_lessons = value("max_consecutive_lessons"),
          .max_gaps_per_day = value("max_gaps_per_day"),
          .max_gaps_per_week = value("max_gaps_per_week"),
          .max_site_transitions_per_day = value("max_site_transitions_per_day"),
          .max_site_transitions_per_week = value("max_site_transitions_per_week")};
}

// The order of the steps matters. Profiles, the site count and the loaded rules have to be ready
// before build_layout, which reads them, and show_profile comes last because it writes to the
// matrix and notice that build_layout creates.
TeacherAvailabilityDialog::TeacherAvailabilityDialog(SessionCommands& session, const QString& teacher_id,
                                                     QWidget* parent)
    : ScreenFittedDialog(parent), session_(session), teacher_id_(teacher_id) {
  const ProjectAggregate& project = session.projects().project();
  const Teacher* teacher = project.teachers.find(teacher_id);
  if (teacher == nullptr) throw std::logic_error("TeacherAvailabilityDialog: unknown teacher");
  teacher_ = *teacher;
  // Copy candidates are the active teachers other than the edited one, who is added to the payload
  // separately.
  for (const auto& [id, record] : project.teachers) {
    if (record.active && id != teacher_id) active_teachers_.push_back(record);
  }
  // The id breaks ties, so two teachers with the same name keep a fixed order.
  std::sort(active_teachers_.begin(), active_teachers_.end(), [](const Teacher& a, const Teacher& b) {
    return std::tuple(hungarian_natural_key(a.name), a.id) < std::tuple(hungarian_natural_key(b.name), b.id);
  });
  profiles_ = availability_profiles(project, active_schedule_profiles(project));
  int active_sites = 0;
  for (const auto& [id, site] : project.sites) active_sites += site.active ? 1 : 0;
  // Changing sites takes at least two active ones; with fewer, build_limit_card disables both
  // site-change combos.
  several_sites_ = active_sites >= 2;

  load_rule_state(project);
  setObjectName(QStringLiteral("TeacherAvailabilityDialog"));
  setWindowTitle(QStringLiteral("Tanári elérhetőség és terhelés – ZORVEK Ridevuz"));
  setModal(true);
  fit_to_screen({1080, 640, 760, 500});
  build_layout(project);
  show_profile();
}

// Fills the state that the widgets start from: owned and shared rules, one loaded value per limit,
// and the blocked or locked cells of each profile. It expects profiles_ to be filled already,
// since it marks cells in them.
void TeacherAvailabilityDialog::load_rule_state(const ProjectAggregate& project) {
  const EntityConstraintPlanner planner(session_.rule_service());
  owned_rules_ = planner.teacher_constraint_rules(teacher_id_, false);
  // The second query also returns the rules from the first one, so whatever is not among the owned
  // rules is kept as shared.
  for (const TimetableRule& rule : planner.teacher_constraint_rules(teacher_id_, true)) {
    if (!owned_rules_.contains(rule)) shared_rules_.push_back(rule);
  }
  for (const Spec& spec : LIMITS) {
    std::optional<int> loaded;
    for (const TimetableRule& rule : owned_rules_) {
      if (rule.rule_type != QLatin1String(spec.rule_type)) continue;
      const int value = rule.config.value(QLatin1String(spec.config_key)).toInt();
      // Several own rules of one type collapse into the strictest value. Stored daily minimums of
      // 2 and 4 load as 4, because largest is set for that row; stored daily maximums of 6 and 5
      // load as 5.
      loaded = !loaded ? value : (spec.largest ? std::max(*loaded, value) : std::min(*loaded, value));
    }
    // An entry is written even when no rule was found, because build_limit_card reads it with
    // at(), which throws on a missing key.
    loaded_limits_[QLatin1String(spec.field)] = loaded;
  }
  for (const TimetableRule& rule : owned_rules_) {
    // Requiring exactly one schedule profile also makes the front() call below valid.
    if (rule.rule_type != u"teacher_unavailable_time" || rule.targets.schedule_profiles.size() != 1) continue;
    const QString label = stored_interval_label(rule, teacher_.name, QStringLiteral(" nem tanítható"));
    mark_own_interval(profiles_, project, rule.targets.schedule_profiles.front(), stored_interval(rule, label),
                      hidden_blocks_);
  }
  for (const TimetableRule& rule : shared_rules_) {
    // Only shared blocked times become locked cells; show_profile reports the other shared rules
    // as text.
    if (rule.rule_type == u"teacher_unavailable_time") lock_shared_rule_cells(profiles_, rule);
  }
}

// Builds one card and registers its combos in combos_ under their field ids. apply and
// constraint_payload look combos up there with at(), so each limit in LIMITS must appear in some
// card or those calls throw.
QWidget* TeacherAvailabilityDialog::build_limit_card(const QString& card_title, const QString& description,
                                                     const QList<std::pair<QString, QString>>& rows) {
  auto* card = named(new QFrame(), QStringLiteral("TeacherAvailabilitySettings"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->addWidget(availability_label(card_title, "TeacherAvailabilitySectionTitle"));
  layout->addWidget(availability_label(description, "TeacherAvailabilityHelper", true));
  auto* form = new QFormLayout();
  layout->addLayout(form);
  for (const auto& [label, field] : rows) {
    const Spec& spec = limit_spec(field);
    auto* combo = new ComboField();
    combo->setAccessibleName(limit_accessible_name(field));
    // The invalid QVariant is the mark for "no limit". It has to stay distinct from 0, which is a
    // real value for gaps and site changes, so readers test isValid() before converting.
    combo->addItem(QStringLiteral("Nincs külön korlát"), QVariant());
    for (int value = spec.minimum; value <= spec.maximum; ++value) combo->addItem(limit_item_text(field, value), value);
    const std::optional<int> loaded = loaded_limits_.at(field);
    if (loaded) {
      int index = combo->findData(*loaded);
      if (index < 0) {
        // A value stored elsewhere than this editor's range stays as it is unless the user
        // picks another: dropping it silently would delete the rule on the next save.
        combo->addItem(limit_item_text(field, *loaded), *loaded);
        // With a stored daily maximum of 15, item 0 is "no limit" and items 1 to 12 are the
        // regular values, so findData returns -1 and the added item gets index 13.
        index = combo->count() - 1;
      }
      combo->setCurrentIndex(index);
    }
    // The suffix matches the daily and the weekly field. The stored value was selected above, so
    // the disabled combo still shows it.
    if (field.endsWith(u"_transitions") && !several_sites_) {
      combo->setEnabled(false);
      combo->setToolTip(QStringLiteral("Egy aktív feladatellátási helynél nincs mit korlátozni."));
    }
    combos_[field] = combo;
    form->addRow(label, combo);
  }
  return card;
}

// Creates the widgets from top to bottom and connects the signals at the end. Filling the profile
// combo on the way therefore cannot trigger show_profile before the matrix exists; the constructor
// makes the first call itself.
void TeacherAvailabilityDialog::build_layout(const ProjectAggregate&) {
  auto* copy = new SecondaryButton(QStringLiteral("Másolás más tanárokra…"));
  copy->set_icon_kind(QStringLiteral("copy"));
  copy->setToolTip(QStringLiteral("Ugyanezeknek a beállításoknak az alkalmazása több tanárra"));
  copy_button = copy;
  const AvailabilityDialogTop top = build_availability_top(
      this, QStringLiteral("teachers"), teacher_.name,
      QStringLiteral("Add meg az elérhetőségét, terhelési határait és az utazási korlátait."), profiles_, copy_button);
  QVBoxLayout* root = top.root;
  title = top.title;
  profile_combo = top.profile_combo;
  shared_notice = top.shared_notice;

  tabs = named(new QTabWidget(), QStringLiteral("TeacherConstraintTabs"));
  tabs->setAccessibleName(QStringLiteral("Tanári elérhetőség és terhelési beállítások"));
  auto* availability_card = new AvailabilityGridCard(
      QStringLiteral("Heti elérhetőség"), AvailabilityGridCard::TitleFit::Fixed, TEACHER_AVAILABILITY_TERMINOLOGY);
  // The card stays the place where these widgets live; the dialog only keeps pointers to them for
  // its own methods and for callers.
  matrix = availability_card->matrix;
  allow_day_button = availability_card->allow_day_button;
  block_day_button = availability_card->block_day_button;
  clear_button = availability_card->clear_button;
  tabs->addTab(availability_card, QStringLiteral("Elérhetőség"));

  auto* scroll = named(new QScrollArea(), QStringLiteral("TeacherWorkloadScrollArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* workload = new QWidget();
  auto* workload_layout = new QVBoxLayout(workload);
  workload_layout->addWidget(availability_label(
      QStringLiteral("Csak azt állítsd be, ami valóban fontos. A „Nincs külön korlát” érték nem hoz létre szabályt."),
      "TeacherAvailabilityHelper", true));
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  // The limit cards, two to a row.
  struct LimitCard {
    QString title;
    QString description;
    // Pairs of visible row label and limit field id.
    QList<std::pair<QString, QString>> rows;
  };
  // Five cards share out the eight limits: minimum and maximum sit together, as do the daily and
  // weekly values for gaps and for site changes.
  const LimitCard cards[] = {
      {QStringLiteral("Napi tanórák"), QStringLiteral("Az alsó érték ajánlás; részben kész órarendet nem blokkol."),
       {{QStringLiteral("Minimum"), QStringLiteral("daily_min")}, {QStringLiteral("Maximum"), QStringLiteral("daily_max")}}},
      {QStringLiteral("Tanítási napok"), QStringLiteral("Hány különböző napon taníthat legfeljebb egy héten."),
       {{QStringLiteral("Korlát"), QStringLiteral("max_days")}}},
      {QStringLiteral("Egymást követő órák"), QStringLiteral("A szünet nélküli tanítási blokk felső határa."),
       {{QStringLiteral("Korlát"), QStringLiteral("max_consecutive")}}},
      {QStringLiteral("Lyukasórák"), QStringLiteral("A nap első és utolsó órája közötti üres tanórák száma."),
       {{QStringLiteral("Naponta"), QStringLiteral("max_daily_gaps")},
        {QStringLiteral("Hetente"), QStringLiteral("max_weekly_gaps")}}},
      {QStringLiteral("Feladatellátási helyek közötti váltások"),
       QStringLiteral("Csak ismert, eltérő feladatellátási helyek között számít."),
       {{QStringLiteral("Naponta"), QStringLiteral("max_daily_transitions")},
        {QStringLiteral("Hetente"), QStringLiteral("max_weekly_transitions")}}}};
  int position = 0;
  for (const LimitCard& card : cards) {
    // Position 0 goes to row 0, column 0, position 3 to row 1, column 1, and the fifth card,
    // position 4, starts row 2 alone.
    grid->addWidget(build_limit_card(card.title, card.description, card.rows), position / 2, position % 2);
    ++position;
  }
  workload_layout->addLayout(grid);
  workload_layout->addStretch(1);
  scroll->setWidget(workload);
  // This must remain the second tab, because apply switches to index 1 to bring the daily minimum
  // into view.
  tabs->addTab(scroll, QStringLiteral("Terhelés és utazás"));
  root->addWidget(tabs, 1);

  error_label = availability_label(QString(), "EntityEditorError", true);
  error_label->hide();
  root->addWidget(error_label);

  // Created before the footer, which takes the label as an argument. It stays hidden until copy
  // targets are chosen.
  copy_summary = availability_label(QString(), "TeacherAvailabilityCopySummary");
  copy_summary->hide();
  const AvailabilityFooter footer = build_availability_footer(copy_summary);
  cancel_button = footer.cancel_button;
  save_button = footer.save_button;
  root->addLayout(footer.row);

  // The index from the signal is ignored, since show_profile reads the profile id from the combo's
  // current data.
  connect(profile_combo, &QComboBox::currentIndexChanged, this,
          [this](int) { run_guarded("TeacherAvailabilityDialog::profile", [&] { show_profile(); }); });
  connect(copy_button, &QPushButton::clicked, this,
          guarded("TeacherAvailabilityDialog::copy", [this] { choose_copy_targets(); }));
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(save_button, &QPushButton::clicked, this, guarded("TeacherAvailabilityDialog::apply", [this] { apply(); }));
}

// Loads the chosen profile into the matrix and rebuilds the notice on shared rules. If the combo's
// id matches no profile, the display stays as it was.
void TeacherAvailabilityDialog::show_profile() {
  AvailabilityProfile* view = find_availability_profile(profiles_, profile_combo->currentData().toString());
  if (view == nullptr) return;
  matrix->set_matrix(view->days, view->lessons, view->own, view->locked);
  QStringList sentences;
  std::optional<int> shared_daily_max;
  int other_shared = 0;
  for (const TimetableRule& rule : shared_rules_) {
    if (rule.rule_type == u"teacher_daily_max") {
      const int value = rule.config.value(u"max_lessons_per_day").toInt();
      // When several shared rules cap the day, the lowest applies: 6 and 5 are shown as 5.
      shared_daily_max = shared_daily_max ? std::min(*shared_daily_max, value) : value;
    } else if (rule.rule_type != u"teacher_unavailable_time") {
      ++other_shared;
    }
  }
  if (shared_daily_max) {
    sentences << QStringLiteral("Közös szabály szerinti napi maximum: %1 tanóra.").arg(*shared_daily_max);
  }
  if (other_shared > 0) sentences << QStringLiteral("%1 további közös terhelési szabály is érvényes.").arg(other_shared);
  // This count belongs to the shown profile alone, so the notice can change with the combo while
  // the two sentences above stay the same.
  if (!view->locked.empty()) {
    sentences << QStringLiteral("%1 időpontot közös szabály tilt; ezek itt nem oldhatók fel.").arg(view->locked.size());
  }
  shared_notice->setText(sentences.join(u' '));
  shared_notice->setVisible(!sentences.isEmpty());
}

// Asks for the copy targets and shows their number on the button and beside the footer buttons.
// Nothing is written to the chosen teachers here; their ids only travel in the payload.
void TeacherAvailabilityDialog::choose_copy_targets() {
  std::optional<std::set<QString>> chosen;
  if (copy_target_chooser) {
    chosen = copy_target_chooser(active_teachers_, copy_targets_);
  } else {
    TeacherCopyTargetsDialog dialog(active_teachers_, copy_targets_, this);
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.selected_ids();
  }
  // No value means cancelled and keeps the earlier choice. An empty set is an answer too: it
  // removes the targets and brings back the plain button text.
  if (!chosen) return;
  copy_targets_ = *chosen;
  const int count = static_cast<int>(copy_targets_.size());
  if (count > 0) {
    copy_button->setText(QStringLiteral("Másolás más tanárokra (%1)").arg(count));
    copy_summary->setText(QStringLiteral("A mentés további %1 tanár saját beállításait is frissíti.").arg(count));
  } else {
    copy_button->setText(QStringLiteral("Másolás más tanárokra…"));
  }
  copy_summary->setVisible(count > 0);
}

// Compares the daily limits only when both are set. A minimum of 6 with a maximum of 5 keeps the
// dialog open with an error, while 5 and 5 pass. Acceptance just closes the dialog; the values are
// read afterwards.
void TeacherAvailabilityDialog::apply() {
  const QVariant minimum = combos_.at(QStringLiteral("daily_min"))->currentData();
  const QVariant maximum = combos_.at(QStringLiteral("daily_max"))->currentData();
  if (minimum.isValid() && maximum.isValid() && minimum.toInt() > maximum.toInt()) {
    error_label->setText(QStringLiteral("A napi minimum nem lehet nagyobb a napi maximumnál."));
    error_label->show();
    // The workload tab comes forward first, so the combo that receives the focus is visible.
    tabs->setCurrentIndex(1);
    combos_.at(QStringLiteral("daily_min"))->setFocus();
    return;
  }
  accept();
}

// Collects the result from the combos and profiles_ without changing the dialog.
TeacherAvailabilityPayload TeacherAvailabilityDialog::constraint_payload() const {
  TeacherAvailabilityPayload payload;
  // The set sorts the ids and removes duplicates, and the edited teacher is in it even when no
  // copy target was chosen.
  std::set<QString> ids = copy_targets_;
  ids.insert(teacher_id_);
  for (const QString& id : ids) payload.teacher_ids << id;
  for (const Spec& spec : LIMITS) {
    // A disabled site-change combo still carries the stored value: the editor cannot show
    // what it limits, but that is no reason to delete it.
    const QVariant value = combos_.at(QLatin1String(spec.field))->currentData();
    payload.limits[QLatin1String(spec.payload_key)] = value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
  }
  for (const AvailabilityProfile& view : profiles_) {
    // Each listed profile gets an entry, whether or not it has blocked cells, and not just the one
    // on display.
    payload.blocked_times[view.profile.id] = blocked_time_runs(view.days, view.lessons, view.own);
  }
  // This has to follow the loop above, which assigns whole entries and would overwrite these
  // blocks. For a listed profile the hidden blocks are added behind the visible runs; for another
  // profile the lookup creates the entry.
  for (const auto& [profile_id, intervals] : hidden_blocks_) {
    auto& entry = payload.blocked_times[profile_id];
    entry.insert(entry.end(), intervals.begin(), intervals.end());
  }
  return payload;
}

// Lists the candidates in the order received, with earlier choices already ticked, so reopening
// the dialog continues from the last answer.
TeacherCopyTargetsDialog::TeacherCopyTargetsDialog(const QList<Teacher>& teachers,
                                                   const std::set<QString>& selected, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TeacherCopyTargetsDialog"));
  setWindowTitle(QStringLiteral("Beállítások másolása – ZORVEK Ridevuz"));
  setModal(true);
  resize(540, 560);
  auto* layout = vertical_box(this, {20, 18, 20, 18}, 12);
  layout->addWidget(availability_label(QStringLiteral("Alkalmazás más tanárokra"), "TeacherAvailabilityTitle"));
  layout->addWidget(
      availability_label(QStringLiteral("A mentés a kijelölt tanárok saját elérhetőségi beállításait ugyanerre "
                                        "cseréli. A közös szabályok változatlanok maradnak."),
                         "TeacherAvailabilityHelper", true));
  search = new SearchField(QStringLiteral("Keresés a tanárok között…"));
  layout->addWidget(search);
  list = named(new QListWidget(), QStringLiteral("TeacherCopyTargetsList"));
  // The choice is held by the check boxes alone, so row selection is switched off to avoid a
  // second, competing mark.
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setAccessibleName(QStringLiteral("Tanári beállítások másolási célpontjai"));
  for (const Teacher& teacher : teachers) {
    auto* row = new QListWidgetItem(teacher.name, list);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    row->setData(Qt::UserRole, teacher.id);
    // Search text for filter: name and specialty in one case-folded string. The query must be
    // folded the same way for contains to match.
    row->setData(Qt::UserRole + 1, (teacher.name + u' ' + teacher.specialty).toCaseFolded());
    row->setCheckState(selected.contains(teacher.id) ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(list, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"));
  done_button = new PrimaryButton(QStringLiteral("Kijelölés kész"));
  done_button->setDefault(true);
  buttons->addWidget(cancel_button);
  buttons->addWidget(done_button);
  layout->addLayout(buttons);
  connect(search, &QLineEdit::textChanged, this,
          [this](const QString& text) { run_guarded("TeacherCopyTargetsDialog::filter", [&] { filter(text); }); });
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(done_button, &QPushButton::clicked, this, &QDialog::accept);
}

// Hides rows without touching their check marks, so a ticked teacher stays ticked while filtered
// out. Typing " MAT " searches for "mat" and finds a specialty such as "Matematika"; a blank query
// shows every row again.
void TeacherCopyTargetsDialog::filter(const QString& text) {
  const QString query = text.trimmed().toCaseFolded();
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    item->setHidden(!query.isEmpty() && !item->data(Qt::UserRole + 1).toString().contains(query));
  }
}

std::set<QString> TeacherCopyTargetsDialog::selected_ids() const {
  const QStringList ids = checked_item_values(list);
  return {ids.begin(), ids.end()};
}

}  // namespace zorvek

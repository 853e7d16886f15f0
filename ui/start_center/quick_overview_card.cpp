/*
 * Shows one project at a glance: its name and facts, a readiness block with the next step, a
 * progress bar and three number tiles. The constructor builds the widgets once and ends in the
 * empty state; show_summary and show_empty then switch states by rewriting texts and showing or
 * hiding the same blocks. readiness_for turns the counts of a summary into the wording of the
 * readiness block. The card keeps no summary, so a changed project reaches the screen through a
 * new show_summary call.
 */
#include "ui/start_center/quick_overview_card.h"

#include "ui/start_center/soft_shadow.h"
#include "ui/start_center/start_center_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zorvek::start_center {

namespace {

const QString EMPTY_NAME = QStringLiteral("Nincs kiválasztott projekt");
const QString EMPTY_MESSAGE = QStringLiteral("Válassz egy projektet a részletek megtekintéséhez.");

}  // namespace

// The first match returns, so the order of the checks decides the advice; an old format is
// reported whatever the counts say. With 12 teachers but no classes and no subjects, the result is
// "attention" with "Hiányzó alapadatok: osztályok, tantárgyak", even if cards are waiting to be
// placed.
Readiness readiness_for(const ProjectSummary& summary) {
  if (summary.migration_required) {
    return {QStringLiteral("attention"), QStringLiteral("A projekt formátumát frissíteni kell"),
            QStringLiteral("nyisd meg a projektet; a ZORVEK biztonsági másolat után frissíti.")};
  }
  QStringList missing;
  if (summary.teachers == 0) missing << QStringLiteral("tanárok");
  if (summary.classes == 0) missing << QStringLiteral("osztályok");
  if (summary.subjects == 0) missing << QStringLiteral("tantárgyak");
  if (!missing.isEmpty()) {
    return {QStringLiteral("attention"), QStringLiteral("Hiányzó alapadatok: ") + missing.join(QStringLiteral(", ")),
            QStringLiteral("nyisd meg az Adatok oldalt, és pótold vagy importáld ezeket.")};
  }
  // A project with no cards has nothing unplaced either; without this check it would fall through
  // to the last return and be called ready.
  if (summary.placed_lessons + summary.unplaced_lessons == 0) {
    return {QStringLiteral("attention"), QStringLiteral("Még nincsenek órakártyák"),
            QStringLiteral("importáld a tanítási feladatokat, vagy hozz létre órakártyákat.")};
  }
  if (summary.unplaced_lessons > 0) {
    return {QStringLiteral("progress"), QStringLiteral("%1 órakártya még elhelyezésre vár").arg(summary.unplaced_lessons),
            QStringLiteral("folytasd a kézi vagy automatikus elhelyezést.")};
  }
  return {QStringLiteral("ready"), QStringLiteral("Minden órakártya el van helyezve"),
          QStringLiteral("futtasd le az Ellenőrzéseket, majd készítsd el a kiadást.")};
}

// set_compact and show_empty use the blocks, the tiles and the update label, so both calls have to
// stay at the end, after these are created. The first texts of the readiness and progress labels
// are placeholders that show_summary replaces before their blocks become visible.
QuickOverviewCard::QuickOverviewCard(QWidget* parent) : SummaryCard(parent) {
  setObjectName(QStringLiteral("QuickOverviewCard"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(438);
  setMaximumHeight(468);
  add_soft_shadow(this);

  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(24, 22, 24, 22);
  layout_->setSpacing(12);
  auto* heading = new QHBoxLayout();
  heading->addWidget(
      wrapped_plain_label(QStringLiteral("StartSectionTitle"), QStringLiteral("Projekt áttekintése"), this));
  heading->addStretch();
  // The card's way to the read-only details of what it shows.
  details_ = named(new GhostButton(QStringLiteral("Részletek"), this), QStringLiteral("LinkButton"));
  details_->setAccessibleDescription(QStringLiteral("A projekt adatai csak olvasható nézetben."));
  // The card knows no file path, so it passes the click on as a signal and leaves opening the
  // details to the receiver.
  connect(details_, &QPushButton::clicked, this, &QuickOverviewCard::detailsRequested);
  heading->addWidget(details_);
  layout_->addLayout(heading);

  name_ = wrapped_plain_label(QStringLiteral("QuickProjectName"), EMPTY_NAME, this);
  layout_->addWidget(name_);
  message_ = wrapped_plain_label(QStringLiteral("QuickOverviewMessage"), EMPTY_MESSAGE, this);
  layout_->addWidget(message_);

  readiness_ = named(new QFrame(this), QStringLiteral("QuickReadinessBlock"));
  readiness_->setProperty("state", QString());
  auto* readiness_layout = vertical_box(readiness_, {12, 9, 12, 9}, 3);
  readiness_status_ = wrapped_plain_label(QStringLiteral("QuickReadinessStatus"),
                                          QStringLiteral("A projekt még nincs kiválasztva"), readiness_);
  readiness_layout->addWidget(readiness_status_);
  next_step_ = wrapped_plain_label(QStringLiteral("QuickNextStep"),
                                   QStringLiteral("Következő ajánlott lépés: válassz egy projektet."), readiness_);
  readiness_layout->addWidget(next_step_);
  layout_->addWidget(readiness_);

  progress_block_ = named(new QFrame(this), QStringLiteral("QuickProgressBlock"));
  auto* progress_layout = vertical_box(progress_block_, {12, 10, 12, 10}, 5);
  auto* totals = new QHBoxLayout();
  totals->setSpacing(8);
  total_ = plain_text_label(QStringLiteral("QuickProgressTotal"), QStringLiteral("0 órakártya"), progress_block_);
  totals->addWidget(total_);
  percent_ = plain_text_label(QStringLiteral("QuickProgressPercent"), QStringLiteral("0% elhelyezve"), progress_block_);
  percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totals->addWidget(percent_);
  progress_layout->addLayout(totals);
  bar_ = named(new QProgressBar(progress_block_), QStringLiteral("QuickProgressBar"));
  // QProgressBar ignores a value outside its range, so the completion passed to it has to be a
  // percentage from 0 to 100.
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setAccessibleName(QStringLiteral("Órarend készültsége"));
  progress_layout->addWidget(bar_);
  updated_ = plain_text_label(QStringLiteral("QuickUpdatedAt"), QStringLiteral("Utolsó módosítás: nem elérhető"),
                              progress_block_);
  progress_layout->addWidget(updated_);
  layout_->addWidget(progress_block_);

  metrics_ = named(new QFrame(this), QStringLiteral("QuickMetrics"));
  // Has to run before the first add_tile, which puts its tile into metrics_->layout() and would
  // find no layout there.
  horizontal_box(metrics_, {0, 0, 0, 0}, 8);
  placed_ = add_tile(metrics_, QStringLiteral("placed"), QStringLiteral("calendar"), QStringLiteral("Elhelyezett"),
                     COLORS.teal_600);
  unplaced_ = add_tile(metrics_, QStringLiteral("unplaced"), QStringLiteral("cards"), QStringLiteral("Hátralévő"),
                       COLORS.blue_500);
  teachers_ = add_tile(metrics_, QStringLiteral("teachers"), QStringLiteral("people"), QStringLiteral("Tanárok"),
                       COLORS.purple_500);
  layout_->addWidget(metrics_);
  layout_->addStretch();
  set_compact(false);
  show_empty();
}

// Builds one tile, an icon and a number above a caption, and returns the number's label so that
// show_summary can fill it later. The tile itself goes into tiles_, through which set_compact
// resizes it.
QLabel* QuickOverviewCard::add_tile(QFrame* metrics, const QString& kind, const QString& icon, const QString& caption,
                                    const QString& colour) {
  auto* tile = named(new QFrame(metrics), QStringLiteral("QuickMetricTile"));
  tile->setProperty("metricKind", kind);
  tile->setMinimumHeight(92);
  auto* layout = vertical_box(tile, {9, 9, 9, 8}, 4);
  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  auto* icon_label = named(new QLabel(tile), QStringLiteral("QuickMetricIcon"));
  icon_label->setProperty("metricKind", kind);
  show_centred_icon(icon_label, zorvek_icon(icon, IconRole::Action, colour), 34, 22);
  row->addWidget(icon_label);
  auto* value = plain_text_label(QStringLiteral("QuickMetricValue"), QStringLiteral("0"), tile);
  value->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
  value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(value);
  row->addStretch();
  layout->addLayout(row);
  auto* caption_label = wrapped_plain_label(QStringLiteral("QuickMetricLabel"), caption, tile);
  caption_label->setAlignment(Qt::AlignCenter);
  layout->addWidget(caption_label);
  tiles_.append(tile);
  metrics->layout()->addWidget(tile);
  return value;
}

// An empty message, which is the default argument, falls back to the standard prompt. The hidden
// labels keep the texts of the last project until show_summary overwrites them.
void QuickOverviewCard::show_empty(const QString& message) {
  name_->setText(EMPTY_NAME);
  // The tooltip holds the last project's name and would otherwise stay on the placeholder.
  name_->setToolTip(QString());
  message_->setText(message.isEmpty() ? EMPTY_MESSAGE : message);
  readiness_->hide();
  progress_block_->hide();
  metrics_->hide();
  details_->hide();
}

// Fills the labels first and shows the blocks last, so figures left from an earlier project don't
// appear. Going from one project to another needs no show_empty in between.
void QuickOverviewCard::show_summary(const ProjectSummary& summary) {
  name_->setText(summary.display_name);
  name_->setToolTip(summary.display_name);
  QStringList facts{summary.institution_name, summary.school_year};
  if (!summary.workflow_state.isEmpty() && summary.workflow_state != QLatin1String("draft")) {
    facts << summary.workflow_state;
  }
  message_->setText(facts.join(QStringLiteral(" · ")));

  const int total = summary.placed_lessons + summary.unplaced_lessons;
  const int completion = completion_percent(summary.placed_lessons, summary.unplaced_lessons);
  total_->setText(QStringLiteral("%1 órakártya összesen").arg(total));
  percent_->setText(QStringLiteral("%1% elhelyezve").arg(completion));
  bar_->setValue(completion);
  // Both numbers go in as strings so that one arg call fills the two markers together: 30 placed
  // and 10 unplaced read "30 elhelyezett órakártya 40 órakártyából".
  bar_->setAccessibleDescription(
      QStringLiteral("%1 elhelyezett órakártya %2 órakártyából").arg(QString::number(summary.placed_lessons),
                                                                     QString::number(total)));
  updated_->setText(QStringLiteral("Utolsó módosítás: ") +
                    local_minute_text(summary.updated_at).value_or(QStringLiteral("nem elérhető")));
  placed_->setText(QString::number(summary.placed_lessons));
  unplaced_->setText(QString::number(summary.unplaced_lessons));
  teachers_->setText(QString::number(summary.teachers));

  const Readiness readiness = readiness_for(summary);
  readiness_->setProperty("state", readiness.state);
  readiness_status_->setText(readiness.status);
  next_step_->setText(QStringLiteral("Következő ajánlott lépés: ") + readiness.next_step);
  readiness_->setAccessibleName(QStringLiteral("Projektkészültség"));
  readiness_->setAccessibleDescription(
      QStringLiteral("%1. Következő ajánlott lépés: %2").arg(readiness.status, readiness.next_step));
  // Qt doesn't re-evaluate style sheet rules when a dynamic property changes, so the block is
  // repolished after "state" is set; otherwise it could keep the look of the previous state.
  repolish(readiness_);
  readiness_->show();
  progress_block_->show();
  metrics_->show();
  details_->show();
}

void QuickOverviewCard::set_compact(bool compact) {
  setMinimumHeight(compact ? 390 : 438);
  setMaximumHeight(compact ? 420 : 468);
  if (compact) {
    layout_->setContentsMargins(16, 13, 16, 13);
  } else {
    layout_->setContentsMargins(24, 22, 24, 22);
  }
  layout_->setSpacing(compact ? 7 : 12);
  const int tile_height = compact ? 78 : 92;
  // metrics_ has no margins of its own, so the row and its tiles get the same height, 78 or 92.
  // setFixedHeight also replaces the minimum of 92 from add_tile, which would keep compact tiles
  // too tall.
  metrics_->setFixedHeight(tile_height);
  for (QFrame* tile : tiles_) tile->setFixedHeight(tile_height);
  // While progress_block_ is hidden this just records the choice; it takes effect when the block
  // is shown.
  updated_->setVisible(!compact);
}

}  // namespace zorvek::start_center

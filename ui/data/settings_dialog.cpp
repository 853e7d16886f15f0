/*
 * Shows the project's general settings in one dialog and saves them through
 * ScheduleProfileService. The constructor takes a ProjectSettingsForm from the open project and
 * fills the widgets from it; nothing is written until save() gathers their contents into one
 * update. A successful save emits settingsApplied and closes the dialog, while a failure goes to
 * report() and leaves the dialog open with the input untouched. States that cannot be changed here
 * appear as check boxes that draw their own indicator and ignore the user.
 */
#include "ui/data/settings_dialog.h"

#include "application/editing/project_settings_form.h"
#include "application/editing/schedule_profile_service.h"
#include "domain/user_failure_text.h"
#include "ui/data/editor_frame.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/tokens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorvek {

// Blocks the mouse and the keyboard focus without disabling the widget, so it keeps its normal
// text colours. Set the checked state before calling this: the accessible description records
// "igen" or "nem" at the time of the call and does not follow a later change.
void ReadOnlyStatusCheckBox::setReadOnly(bool read_only) {
  read_only_ = read_only;
  setAttribute(Qt::WA_TransparentForMouseEvents, read_only);
  setFocusPolicy(read_only ? Qt::NoFocus : Qt::StrongFocus);
  // The style sheet makes the normal indicator invisible but keeps its space, which paintEvent()
  // then draws into. Leaving read-only mode clears the sheet, and the normal indicator returns.
  setStyleSheet(read_only ? QStringLiteral("QCheckBox::indicator { width: 22px; height: 22px; background: transparent; "
                                           "border: 1px solid transparent; }")
                          : QString());
  setProperty("readOnlyStatus", read_only);
  setAccessibleDescription(
      read_only ? QStringLiteral("Rögzített állapot: %1.").arg(isChecked() ? QStringLiteral("igen") : QStringLiteral("nem"))
                : QString());
  update();
}

void ReadOnlyStatusCheckBox::paintEvent(QPaintEvent* event) {
  // The base class paints first, which gives the label text and the empty indicator space; the
  // custom box goes on top.
  QCheckBox::paintEvent(event);
  if (!read_only_) return;
  QStyleOptionButton option;
  initStyleOption(&option);
  // The box is drawn in by 1 pixel on each side because half of the 1.5 pixel outline, 0.75, falls
  // outside its edge and would otherwise be cut off.
  const QRectF box = QRectF(style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this)).adjusted(1, 1, -1, -1);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool checked = isChecked();
  painter.setPen(QPen(QColor(QString(checked ? COLORS.teal_700 : COLORS.text_muted)), 1.5));
  painter.setBrush(QColor(QString(checked ? COLORS.teal_600 : COLORS.page)));
  painter.drawRoundedRect(box, 3, 3);
  if (!checked) return;
  QPen tick(QColor(QString(COLORS.text_inverse)), 2);
  tick.setCapStyle(Qt::RoundCap);
  tick.setJoinStyle(Qt::RoundJoin);
  painter.setPen(tick);
  // Without this the path would also be filled with the brush of the box, since drawPath() fills
  // open shapes too.
  painter.setBrush(Qt::NoBrush);
  QPainterPath path;
  // The points are relative to the box. In a box of 20 by 20 at the origin the tick runs from (3,
  // 10) down to (6, 17) and up to (18, 3).
  path.moveTo(box.left() + 3, box.center().y());
  path.lineTo(box.left() + 6, box.bottom() - 3);
  path.lineTo(box.right() - 2, box.top() + 3);
  painter.drawPath(path);
}

// The service is kept by reference for save(), so it must outlive the dialog.
SettingsDialog::SettingsDialog(QWidget* parent, MasterDataService& service) : QDialog(parent), service_(service) {
  const ProjectSettingsForm form = project_settings_form(service.projects().project());
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(QStringLiteral("Alapbeállítások – ZORVEK Ridevuz"));
  setModal(true);
  resize(760, 680);
  setMaximumHeight(680);
  auto* root = vertical_box(this, {18, 14, 18, 14}, 6);
  auto* heading = named(new QLabel(QStringLiteral("Alapbeállítások"), this), QStringLiteral("DialogTitle"));
  auto* note = new QLabel(QStringLiteral("Projektadat · A módosítások mentése az aktív projekt állapotát módosítja."), this);
  note->setStyleSheet(QStringLiteral("color: #54657A;"));
  root->addWidget(heading);
  root->addWidget(note);
  notice = new InlineNotice(this);
  root->addWidget(notice);

  auto* institution_group = new QGroupBox(QStringLiteral("Intézményi adatok"), this);
  auto* grid = new QGridLayout(institution_group);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(7);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  institution = new QLineEdit(form.institution_name, institution_group);
  project_name = new QLineEdit(form.display_name, institution_group);
  school_year = new QComboBox(institution_group);
  // The stored school year is the single entry, so save() hands the same text back.
  school_year->addItem(form.school_year);
  teaching_days = new QSpinBox(institution_group);
  // The range is set before the value, and the spin box pulls a value outside it to the nearest
  // limit. The lower limit comes from the form: with a minimum of 5 the user can choose 5, 6 or 7.
  teaching_days->setRange(form.teaching_days_minimum, 7);
  teaching_days->setValue(form.teaching_days);
  periods_per_day = new QSpinBox(institution_group);
  periods_per_day->setRange(form.periods_minimum, form.periods_maximum);
  periods_per_day->setValue(form.periods_per_day);
  grid->addWidget(new QLabel(QStringLiteral("Intézmény neve:"), institution_group), 0, 0);
  grid->addWidget(institution, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Projekt neve:"), institution_group), 0, 2);
  grid->addWidget(project_name, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Tanév:"), institution_group), 1, 0);
  grid->addWidget(school_year, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Tanítási napok:"), institution_group), 1, 2);
  grid->addWidget(teaching_days, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Órák naponta:"), institution_group), 2, 0);
  grid->addWidget(periods_per_day, 2, 1);
  root->addWidget(institution_group);

  auto* week_group = new QGroupBox(QStringLiteral("Heti rend"), this);
  auto* week_row = new QHBoxLayout(week_group);
  zero_period = new ReadOnlyStatusCheckBox(QStringLiteral("Nulladik óra"), week_group);
  // This state and weekend teaching are for display and are not part of the update that save()
  // builds.
  zero_period->setChecked(form.zero_period);
  zero_period->setReadOnly(true);
  ab_week = new ReadOnlyStatusCheckBox(QStringLiteral("A/B hét"), week_group);
  ab_week->setChecked(form.ab_week);
  // The A/B week can be edited unless the form locks it. A locked box still goes into the update,
  // with the state it was given here.
  if (form.ab_week_locked) {
    ab_week->setReadOnly(true);
    ab_week->setToolTip(QStringLiteral("Elhelyezett órák mellett az A/B hét nem kapcsolható ki."));
  }
  weekend_teaching = new ReadOnlyStatusCheckBox(QStringLiteral("Hétvégi tanítás"), week_group);
  weekend_teaching->setChecked(form.weekend_teaching);
  weekend_teaching->setReadOnly(true);
  week_row->addWidget(zero_period);
  week_row->addWidget(ab_week);
  week_row->addWidget(weekend_teaching);
  week_row->addStretch(1);
  root->addWidget(week_group);

  auto* bell_group = new QGroupBox(QStringLiteral("Csengetési rend"), this);
  auto* bell_layout = new QVBoxLayout(bell_group);
  // One row for each lesson period, in the order of the form. save() reads the rows back in that
  // order.
  bells = new QTableWidget(static_cast<int>(form.lesson_periods.size()), 3, bell_group);
  bells->setHorizontalHeaderLabels({QStringLiteral("Óra"), QStringLiteral("Kezdés"), QStringLiteral("Befejezés")});
  bells->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  bells->verticalHeader()->hide();
  bells->verticalHeader()->setDefaultSectionSize(22);
  bells->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (std::size_t index = 0; index < form.lesson_periods.size(); ++index) {
    const BellPeriod& period = form.lesson_periods[index];
    const int row = static_cast<int>(index);
    bells->setItem(row, 0, new QTableWidgetItem(period.label));
    bells->setItem(row, 1, new QTableWidgetItem(period.start_time));
    bells->setItem(row, 2, new QTableWidgetItem(period.end_time));
    bells->setRowHeight(row, 22);
  }
  // The scroll bar is off, so the table has to be tall enough for its rows: eight of them take 8 *
  // 22 = 176 pixels, plus the header and the frame at top and bottom.
  bells->setFixedHeight(bells->horizontalHeader()->sizeHint().height() + 22 * bells->rowCount() +
                        2 * bells->frameWidth());
  bell_layout->addWidget(bells);
  root->addWidget(bell_group);
  root->addStretch(1);

  buttons = new DataDialogButtonBox(QStringLiteral("Módosítások mentése"), this);
  save_button = buttons->primary_button;
  cancel_button = buttons->cancel_button;
  root->addWidget(buttons);
  // The save button does not close the dialog by itself; save() does that after the service has
  // accepted the update.
  connect(save_button, &QPushButton::clicked, this, guarded("SettingsDialog::save", [this] { save(); }));
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsDialog::save() {
  std::vector<std::pair<QString, QString>> bell_schedule;
  for (int row = 0; row < bells->rowCount(); ++row) {
    // A cell without an item counts as an empty text instead of being dereferenced.
    const auto text = [&](int column) { return bells->item(row, column) ? bells->item(row, column)->text() : QString(); };
    // Columns 1 and 2 hold the start and the end. No period label goes along, so the position in
    // the list tells which row a pair came from.
    bell_schedule.emplace_back(text(1), text(2));
  }
  const ProjectSettingsUpdate update{.institution_name = institution->text(),
                                     .display_name = project_name->text(),
                                     .school_year = school_year->currentText(),
                                     .teaching_days = teaching_days->value(),
                                     .periods_per_day = periods_per_day->value(),
                                     .ab_week_enabled = ab_week->isChecked(),
                                     .bell_schedule = bell_schedule};
  try {
    ScheduleProfileService(service_).update_settings(update);
  } catch (...) {
    report(std::current_exception());
    // Returning here skips both the signal and the closing, so the user can correct the input and
    // save again.
    return;
  }
  // Sent before accept(), so directly connected receivers run while the dialog is still open. The
  // map carries the values as entered, without the A/B week and the bell times. Receivers depend
  // on the key names.
  emit settingsApplied({{QStringLiteral("institution"), update.institution_name},
                        {QStringLiteral("project_name"), update.display_name},
                        {QStringLiteral("school_year"), update.school_year},
                        {QStringLiteral("days"), update.teaching_days},
                        {QStringLiteral("periods"), update.periods_per_day}});
  accept();
}

void SettingsDialog::report(std::exception_ptr error) {
  // The bare failure text is stored, without the introduction that the notice adds to it.
  last_error_ = user_failure_text(error);
  notice->show_notice(QStringLiteral("A beállítás nem alkalmazható: %1").arg(last_error_), QStringLiteral("error"));
  // The notice appears in either case; without interactive prompts the message box is skipped, so
  // no one has to answer it.
  if (!interactive_prompts_) return;
  notify_with_ok(this, QStringLiteral("A beállítás nem alkalmazható"), last_error_, true);
}

}  // namespace zorvek

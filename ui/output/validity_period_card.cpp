/*
 * Holds the first and last day of an export's validity and decides whether that period may be
 * used. The dates are measured against expected_period_, which starts as the current calendar
 * year's period and is replaced when a snapshot brings another one. User edits and the approval
 * button only emit edited(). The banners, the button's visibility and the verdict change when
 * show_state() is called, so it has to run after an edit and after new defaults.
 */
#include "ui/output/validity_period_card.h"

#include "domain/errors.h"
#include "domain/school_year.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zorvek {

namespace {

QDateEdit* validity_field(const QString& accessible_name, QWidget* parent) {
  auto* field = named(new QDateEdit(parent), QStringLiteral("ExportValidityDate"));
  field->setCalendarPopup(true);
  field->setDisplayFormat(QStringLiteral("yyyy. MM. dd."));
  // Without keyboard tracking a typed date is reported when the entry is finished, not after each
  // keystroke, so edited() is not sent for half-typed dates.
  field->setKeyboardTracking(false);
  field->setFixedWidth(176);
  field->setAccessibleName(accessible_name);
  return field;
}

}  // namespace

ValidityPeriodCard::ValidityPeriodCard(QWidget* parent)
    : SectionCard(parent),
      start_date(validity_field(QStringLiteral("Érvényesség kezdete, kötelező"), this)),
      end_date(validity_field(QStringLiteral("Érvényesség vége, kötelező"), this)),
      error_banner(new WarningBanner(QStringLiteral("Az érvényesség kezdete nem lehet későbbi a végénél."), this)),
      info_banner(new InfoBanner(QStringLiteral("A megadott időszak eltér a projekt teljes tanévi időszakától. "
                                                "Az exportálás megerősítése szükséges."),
                                 this)),
      range_confirmation(new SecondaryButton(QStringLiteral("Eltérő időszak jóváhagyása"), this)) {
  expected_period_ = calendar_year_validity_dates(QDate::currentDate().year());
  auto* column = vertical_box(this, {16, 14, 16, 14}, 8);
  column->addWidget(named_label(QStringLiteral("Az órarend érvényességi időszaka"), "ZorvekSectionTitle", this));
  column->addWidget(named_label(QStringLiteral("Add meg, hogy az exportált órarend mettől meddig legyen érvényes. "
                                               "A két dátum minden létrehozott órasorba bekerül."),
                                "ZorvekHelperText", this, true));
  auto* row = new QHBoxLayout();
  row->setSpacing(12);
  auto* panel = named(new QFrame(this), QStringLiteral("ExportDateRangePanel"));
  panel->setFixedWidth(386);
  auto* fields = horizontal_box(panel, {12, 10, 12, 10}, 10);
  for (const auto& [text, field] : {std::pair{QStringLiteral("Érvényesség kezdete *"), start_date},
                                    std::pair{QStringLiteral("Érvényesség vége *"), end_date}}) {
    auto* group = vertical_box(nullptr, {0, 0, 0, 0}, 5);
    auto* label = named_label(text, "ExportDateFieldLabel", panel);
    label->setBuddy(field);
    // The fields were created as children of the card, before the panel existed, and move into it
    // here.
    field->setParent(panel);
    group->addWidget(label);
    group->addWidget(field);
    fields->addLayout(group);
  }
  row->addWidget(panel);
  row->addStretch(1);
  column->addLayout(row);
  error_banner->setAccessibleName(QStringLiteral("Érvénytelen dátumtartomány"));
  error_banner->hide();
  column->addWidget(error_banner);
  info_banner->hide();
  column->addWidget(info_banner);
  range_confirmation->setCheckable(true);
  range_confirmation->setAccessibleName(QStringLiteral("Eltérő érvényességi időszak explicit jóváhagyása"));
  range_confirmation->hide();
  column->addWidget(range_confirmation, 0, Qt::AlignLeft);

  // The dates are filled in before the signals are connected, so construction does not emit
  // edited().
  start_date->setDate(expected_period_.first);
  end_date->setDate(expected_period_.second);
  const auto edit = guarded("OutputCenterPage::permission", [this] { emit edited(); });
  connect(start_date, &QDateEdit::dateChanged, this, edit);
  connect(end_date, &QDateEdit::dateChanged, this, edit);
  connect(range_confirmation, &QPushButton::toggled, this, edit);
}

// Replaces the user's dates only when the expected period changes. If 1 September to 15 June is
// already expected and the user has picked 1 October as the start, another call with the same
// period keeps 1 October. A different period overwrites both fields.
void ValidityPeriodCard::apply_school_year_defaults(const ExportSnapshot& snapshot) {
  std::pair<QDate, QDate> expected;
  try {
    expected = school_year_validity_dates(snapshot.school_year);
  } catch (const ValidationError&) {
    // A school year that fails validation falls back to the same default as the constructor. Other
    // exceptions pass through to the caller.
    expected = calendar_year_validity_dates(QDate::currentDate().year());
  }
  if (expected == expected_period_ && start_date->date().isValid()) return;
  expected_period_ = expected;
  // Both fields are silenced while they change. Otherwise edited() would be sent after the first
  // one, with the new start still paired with the old end, which could look like a reversed range.
  const QSignalBlocker start_blocker(start_date);
  const QSignalBlocker end_blocker(end_date);
  start_date->setDate(expected.first);
  end_date->setDate(expected.second);
}

std::pair<QDate, QDate> ValidityPeriodCard::selected() const { return {start_date->date(), end_date->date()}; }

// Shows the state of the current dates and returns whether the export may go ahead. A reversed
// range shows the error and gives false, the expected period gives true, and any other valid range
// shows the notice and depends on the approval button.
bool ValidityPeriodCard::show_state() {
  const auto [start, end] = selected();
  // Equal dates are accepted, so a period of a single day is valid.
  const bool valid = start.isValid() && end.isValid() && start <= end;
  // One differing end is enough: the expected start with an end one day earlier already needs
  // approval.
  const bool unusual = valid && (start != expected_period_.first || end != expected_period_.second);
  error_banner->setVisible(!valid);
  info_banner->setVisible(unusual);
  range_confirmation->setVisible(unusual);
  // An approval is dropped once the period is the expected one or invalid, so a later unusual
  // period starts unapproved. The blocker keeps this reset from emitting edited(), which could
  // lead a listener back into this method.
  if (!unusual) {
    const QSignalBlocker blocker(range_confirmation);
    range_confirmation->setChecked(false);
  }
  return valid && (!unusual || range_confirmation->isChecked());
}

}  // namespace zorvek

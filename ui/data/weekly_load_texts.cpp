/*
 * Formats a weekly load as cell text and as a tooltip sentence; both treat a missing load and a
 * total of zero alike.
 */
#include "ui/data/weekly_load_texts.h"

namespace zorvek {

QString weekly_load_text(const std::optional<TeacherLoad>& load) {
  if (!load || load->total_half_units == 0) return QStringLiteral("—");
  return format_hours(load->placed_half_units) + QStringLiteral(" / ") + format_hours(load->total_half_units);
}

QString weekly_load_tooltip(const std::optional<TeacherLoad>& load, const QString& remark) {
  if (!load || load->total_half_units == 0) return QStringLiteral("Nincs órakártyája.");
  // Both numbers are filled in before the remark is appended, so a percent sign in the remark
  // stays as it is.
  return QStringLiteral("%1 óra elhelyezve a heti %2 órából.")
             .arg(format_hours(load->placed_half_units), format_hours(load->total_half_units)) +
         remark;
}

}  // namespace zorvek

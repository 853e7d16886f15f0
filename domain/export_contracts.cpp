/*
 * Gives the export enumerations their stored texts and checks an output's settings before a plan
 * can exist. The ExportPlan constructor ties it together: it takes over the fields, runs both
 * validators, normalises the id lists and then tests the rules that join several fields. The first
 * broken rule throws, so a caller gets one message at a time and never holds a plan that failed a
 * check.
 */
#include "domain/export_contracts.h"

#include "domain/errors.h"
#include "domain/sorted_texts.h"

#include <algorithm>
#include <initializer_list>

namespace zorvek {

QString value_text(TimetableScope scope) {
  switch (scope) {
    case TimetableScope::CurrentView: return QStringLiteral("current_view");
    case TimetableScope::Classes: return QStringLiteral("classes");
    case TimetableScope::Teachers: return QStringLiteral("teachers");
    case TimetableScope::Rooms: return QStringLiteral("rooms");
    case TimetableScope::Subjects: return QStringLiteral("subjects");
  }
  // Reached only by a value outside the enumerators, which gives a null text. With no default
  // label, compilers can warn when a new enumerator lacks its case.
  return {};
}

QString value_text(ExportKind kind) {
  switch (kind) {
    case ExportKind::PrintPreview: return QStringLiteral("print_preview");
    case ExportKind::Print: return QStringLiteral("print");
    case ExportKind::Pdf: return QStringLiteral("pdf");
    case ExportKind::HumanXlsx: return QStringLiteral("human_xlsx");
    case ExportKind::KretaTimetableXlsx: return QStringLiteral("kreta_timetable_xlsx");
  }
  return {};
}

QString value_text(WeekSelection selection) {
  switch (selection) {
    case WeekSelection::Current: return QStringLiteral("current");
    case WeekSelection::A: return QStringLiteral("A");
    case WeekSelection::B: return QStringLiteral("B");
    case WeekSelection::Both: return QStringLiteral("both");
  }
  return {};
}

QString value_text(OverwritePolicy policy) {
  switch (policy) {
    case OverwritePolicy::Fail: return QStringLiteral("fail");
    case OverwritePolicy::Replace: return QStringLiteral("replace");
    case OverwritePolicy::Rename: return QStringLiteral("rename");
  }
  return {};
}

QString value_text(PreflightSeverity severity) {
  switch (severity) {
    case PreflightSeverity::Blocker: return QStringLiteral("blocker");
    case PreflightSeverity::Warning: return QStringLiteral("warning");
    case PreflightSeverity::Information: return QStringLiteral("information");
  }
  return {};
}

namespace {

// The match is exact, including case: "a4" does not pass for "A4".
bool one_of(const QString& value, std::initializer_list<const char16_t*> allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [&value](const char16_t* text) { return value == text; });
}

}  // namespace

void validate_page_settings(const PageSettings& page) {
  if (!one_of(page.paper_size, {u"A3", u"A4"})) {
    throw ValidationError(QStringLiteral("A papírméret A4 vagy A3 lehet."));
  }
  if (!one_of(page.orientation, {u"portrait", u"landscape"})) {
    throw ValidationError(QStringLiteral("A tájolás álló vagy fekvő lehet."));
  }
  // The range is tested positively and then negated because comparisons with not-a-number are
  // false: such a margin is refused here, while "below 3 or above 40" would let it through.
  if (!(page.margin_mm >= 3.0 && page.margin_mm <= 40.0)) {
    throw ValidationError(QStringLiteral("A margó 3 és 40 mm közé essen."));
  }
}

void validate_layout_settings(const LayoutSettings& layout) {
  if (!one_of(layout.grid_orientation, {u"days_rows", u"days_columns"})) {
    throw ValidationError(QStringLiteral("Ismeretlen órarendtábla-elrendezés."));
  }
  if (!one_of(layout.fit_mode, {u"fit_page", u"readable", u"fit_width"})) {
    throw ValidationError(QStringLiteral("Ismeretlen oldalméretezési mód."));
  }
  if (layout.font_scale_percent < 70 || layout.font_scale_percent > 140) {
    throw ValidationError(QStringLiteral("A betűméret 70 és 140 százalék közé essen."));
  }
  if (layout.minimum_font_size_pt < 6 || layout.minimum_font_size_pt > 12) {
    throw ValidationError(QStringLiteral("A minimális betűméret 6 és 12 pont közé essen."));
  }
  if (!one_of(layout.aggregate_mode, {u"matrix", u"poster_2x2", u"day_overview", u"entity_pages",
                                      u"week_overview", u"multipage_overview"})) {
    throw ValidationError(QStringLiteral("Ismeretlen összesített nyomtatási mód."));
  }
  // Checked whatever aggregate_mode holds, so even a "matrix" layout needs a day from 0 to 7.
  if (layout.aggregate_day_key < 0 || layout.aggregate_day_key > 7) {
    throw ValidationError(QStringLiteral("Az összesített nap sorszáma 0 és 7 közé essen."));
  }
  // A not-a-number overlap fails both comparisons and is refused as well.
  if (!(layout.poster_overlap_mm >= 3.0 && layout.poster_overlap_mm <= 12.0)) {
    throw ValidationError(QStringLiteral("A poszter átfedése 3 és 12 mm között legyen."));
  }
}

// The constructor asks for a target path only when this is true, so a new kind that writes a file
// must be added here or its plans would pass without one.
bool ExportPlan::writes_file() const {
  return fields_.kind == ExportKind::Pdf || fields_.kind == ExportKind::HumanXlsx ||
         fields_.kind == ExportKind::KretaTimetableXlsx;
}

// The argument is moved from at once, so the body must read fields_ and not fields; writes_file()
// can be called below because fields_ is already filled.
ExportPlan::ExportPlan(ExportPlanFields fields) : fields_(std::move(fields)) {
  validate_page_settings(fields_.page);
  validate_layout_settings(fields_.layout);
  // Choosing c2, c1, c2 and choosing c1, c2 both store c1, c2.
  fields_.selected_entity_ids = sorted_distinct(std::move(fields_.selected_entity_ids));
  fields_.branch_ids = sorted_distinct(std::move(fields_.branch_ids));
  fields_.site_ids = sorted_distinct(std::move(fields_.site_ids));
  fields_.profile_ids = sorted_distinct(std::move(fields_.profile_ids));

  // A period open at either end passes, and so does one that starts and ends on the same day.
  if (fields_.validity_start && fields_.validity_end &&
      *fields_.validity_start > *fields_.validity_end) {
    throw ValidationError(QStringLiteral("Az érvényesség kezdete nem lehet a vége után."));
  }
  // An absent current_week differs from both texts and is refused like a wrong one. For the other
  // selections its content is not checked.
  if (fields_.week_selection == WeekSelection::Current &&
      fields_.current_week != QStringLiteral("A") && fields_.current_week != QStringLiteral("B")) {
    throw ValidationError(QStringLiteral("Az aktuális A/B hét explicit megadása kötelező."));
  }
  // A missing path is read as an empty one, so one test covers both. Trimming serves the test
  // only; the stored path keeps its spaces.
  if (writes_file() && fields_.output_path.value_or(QString()).trimmed().isEmpty()) {
    throw ValidationError(QStringLiteral("A fájlkimenethez célútvonal szükséges."));
  }
}

}  // namespace zorvek

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// Which entities' timetables an output covers.
enum class TimetableScope { CurrentView, Classes, Teachers, Rooms, Subjects };

enum class ExportKind { PrintPreview, Print, Pdf, HumanXlsx, KretaTimetableXlsx };

// Which A/B weeks an output shows; Current needs the current week named explicitly.
enum class WeekSelection { Current, A, B, Both };

// What happens when the target file of an output already exists.
enum class OverwritePolicy { Fail, Replace, Rename };

enum class PreflightSeverity { Blocker, Warning, Information };

// The stored lower-case value texts of the enumerations.
QString value_text(TimetableScope scope);
QString value_text(ExportKind kind);
QString value_text(WeekSelection selection);
QString value_text(OverwritePolicy policy);
QString value_text(PreflightSeverity severity);

// The printed page of an output. Checked by validate_page_settings, which every plan runs.
struct PageSettings {
  QString paper_size = QStringLiteral("A4");          // "A3" or "A4"
  QString orientation = QStringLiteral("landscape");  // "portrait" or "landscape"
  double margin_mm = 10.0;                            // 3.0 to 40.0, on all four sides
  bool repeat_headers = true;  // the user's choice, carried along; no output reads it yet
  bool page_numbers = true;

  bool operator==(const PageSettings& other) const = default;
};

// How a timetable is laid out on paper or in the readable workbook. Checked by
// validate_layout_settings, which every plan runs.
struct LayoutSettings {
  QString fit_mode = QStringLiteral("readable");  // "fit_page", "readable" or "fit_width"
  int font_scale_percent = 100;                   // 70 to 140
  int minimum_font_size_pt = 7;                   // 6 to 12
  bool include_legend = true;    // the readable workbook writes its legend sheet
  bool include_metadata = true;  // the readable workbook writes its summary sheet
  bool include_institution_name = true;
  bool include_project_name = true;
  bool include_school_year = true;
  bool include_logo = true;
  bool freeze_panes = true;  // the readable workbook keeps its header row in view
  bool split_sheets_by_entity = true;  // the user's choice, carried along; no output reads it yet
  bool grayscale = false;
  // "matrix", "poster_2x2", "day_overview", "entity_pages", "week_overview" or
  // "multipage_overview".
  QString aggregate_mode = QStringLiteral("entity_pages");
  int aggregate_day_key = 1;  // 0 to 7; 0 gives every day its own page
  double poster_overlap_mm = 6.0;                     // 3.0 to 12.0
  QString grid_orientation = QStringLiteral("days_rows");  // "days_rows" or "days_columns"

  bool operator==(const LayoutSettings& other) const = default;
};

// Raise ValidationError with the Hungarian message of the first setting out of range.
void validate_page_settings(const PageSettings& page);
void validate_layout_settings(const LayoutSettings& layout);

// The settings of one output, as the user chose them.
struct ExportPlanFields {
  ExportKind kind = ExportKind::PrintPreview;
  TimetableScope scope = TimetableScope::CurrentView;
  // The chosen classes, teachers, rooms or subjects of the scope; empty: every active one.
  QStringList selected_entity_ids{};
  QStringList branch_ids{};  // only lessons whose primary class is in one of these branches
  QStringList site_ids{};    // only lessons whose primary class is at one of these sites
  QStringList profile_ids{};
  std::optional<QDate> validity_start{};
  std::optional<QDate> validity_end{};
  WeekSelection week_selection = WeekSelection::Both;
  // "A" or "B": the week meant by WeekSelection::Current.
  std::optional<QString> current_week{};
  PageSettings page{};
  LayoutSettings layout{};
  std::optional<QString> output_path{};
  OverwritePolicy overwrite_policy = OverwritePolicy::Fail;
  QString expected_project_revision{};
  QString snapshot_fingerprint{};
  bool draft = false;
  bool allow_critical_errors = false;
  QString contract_version = QStringLiteral("1");

  bool operator==(const ExportPlanFields& other) const = default;
};

// A frozen, checked description of one output. Construction stores the four id lists sorted
// and without repeats, so that equal choices compare equal, and raises ValidationError for
// page or layout settings out of range, a validity period that ends before it starts, a
// "current week" selection without the current week, or a file output without a target path
// (a blank path counts as none).
class ExportPlan {
 public:
  explicit ExportPlan(ExportPlanFields fields);

  const ExportPlanFields& fields() const { return fields_; }
  ExportKind kind() const { return fields_.kind; }
  TimetableScope scope() const { return fields_.scope; }
  const QStringList& selected_entity_ids() const { return fields_.selected_entity_ids; }
  const QStringList& branch_ids() const { return fields_.branch_ids; }
  const QStringList& site_ids() const { return fields_.site_ids; }
  const QStringList& profile_ids() const { return fields_.profile_ids; }
  const std::optional<QDate>& validity_start() const { return fields_.validity_start; }
  const std::optional<QDate>& validity_end() const { return fields_.validity_end; }
  WeekSelection week_selection() const { return fields_.week_selection; }
  const std::optional<QString>& current_week() const { return fields_.current_week; }
  const PageSettings& page() const { return fields_.page; }
  const LayoutSettings& layout() const { return fields_.layout; }
  const std::optional<QString>& output_path() const { return fields_.output_path; }
  OverwritePolicy overwrite_policy() const { return fields_.overwrite_policy; }
  const QString& expected_project_revision() const { return fields_.expected_project_revision; }
  const QString& snapshot_fingerprint() const { return fields_.snapshot_fingerprint; }
  bool draft() const { return fields_.draft; }
  bool allow_critical_errors() const { return fields_.allow_critical_errors; }
  const QString& contract_version() const { return fields_.contract_version; }

  // Whether the output is a file (PDF or one of the two workbooks).
  bool writes_file() const;

  bool operator==(const ExportPlan& other) const = default;

 private:
  ExportPlanFields fields_;
};

}  // namespace zorvek

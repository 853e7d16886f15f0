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

// The settings of one output, as the user chose them.
struct ExportPlanFields {
  ExportKind kind = ExportKind::PrintPreview;
  TimetableScope scope = TimetableScope::CurrentView;
  QStringList profile_ids{};
  std::optional<QDate> validity_start{};
  std::optional<QDate> validity_end{};
  WeekSelection week_selection = WeekSelection::Both;
  // "A" or "B": the week meant by WeekSelection::Current.
  std::optional<QString> current_week{};
  std::optional<QString> output_path{};
  OverwritePolicy overwrite_policy = OverwritePolicy::Fail;
  QString expected_project_revision{};
  QString snapshot_fingerprint{};
  bool draft = false;
  bool allow_critical_errors = false;
  QString contract_version = QStringLiteral("1");

  bool operator==(const ExportPlanFields& other) const = default;
};

// A frozen, checked description of one output. Construction stores the profile ids sorted
// and without repeats and raises ValidationError for a validity period that ends before it
// starts, a "current week" selection without the current week, or a file output without a
// target path (a blank path counts as none).
class ExportPlan {
 public:
  explicit ExportPlan(ExportPlanFields fields);

  const ExportPlanFields& fields() const { return fields_; }
  ExportKind kind() const { return fields_.kind; }
  TimetableScope scope() const { return fields_.scope; }
  const QStringList& profile_ids() const { return fields_.profile_ids; }
  const std::optional<QDate>& validity_start() const { return fields_.validity_start; }
  const std::optional<QDate>& validity_end() const { return fields_.validity_end; }
  WeekSelection week_selection() const { return fields_.week_selection; }
  const std::optional<QString>& current_week() const { return fields_.current_week; }
  const std::optional<QString>& output_path() const { return fields_.output_path; }
  OverwritePolicy overwrite_policy() const { return fields_.overwrite_policy; }
  const QString& expected_project_revision() const { return fields_.expected_project_revision; }
  const QString& snapshot_fingerprint() const { return fields_.snapshot_fingerprint; }
  bool draft() const { return fields_.draft; }
  bool allow_critical_errors() const { return fields_.allow_critical_errors; }
  const QString& contract_version() const { return fields_.contract_version; }

  bool operator==(const ExportPlan& other) const = default;

 private:
  ExportPlanFields fields_;
};

}  // namespace zorvek

#pragma once

#include "importing/import_contracts.h"
#include "importing/staging.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace zorvek {

// The KRÉTA teaching-assignment workbook ("tantárgyfelosztás"): where the class-column matrix
// of the accepted export lies (Export, "Kereszttáblás, osztályoszlopokkal"). Rows and columns
// are 1-based, the sheet index 0-based.
struct TeachingAssignmentsSourceContract {
  SourceContractId contract_id{};
  QString display_name_hu{};
  qint64 sheet_index = 0;
  qint64 class_header_row = 0;
  qint64 group_header_row = 0;
  qint64 data_start_row = 0;
  qint64 teacher_column = 0;
  qint64 subject_column = 0;
  qint64 target_start_column = 0;
  RedactionPolicy privacy_classes{};
  friend bool operator==(const TeachingAssignmentsSourceContract&, const TeachingAssignmentsSourceContract&) = default;
};

extern const TeachingAssignmentsSourceContract KRETA_TEACHING_ASSIGNMENTS_V1;

// The ledger identity kind under which a name read from the workbook is remembered, by
// target type ("teacher", "subject", "class", "group").
extern const std::vector<std::pair<QString, QString>> TTF_IDENTITY_KIND_BY_TARGET_TYPE;

// The header words of the workbook, in comparison form.
struct TeachingAssignmentHeaderWords {
  QSet<QString> teacher{};
  QSet<QString> subject{};
  QSet<QString> combined_target{};
  QSet<QString> class_target{};
  QSet<QString> group_target{};
  QSet<QString> total{};
  QSet<QString> flat_weekly{};
};
const TeachingAssignmentHeaderWords& teaching_assignment_header_words();

}  // namespace zorvek

/*
 * Holds the fixed facts about the workbook as plain data: the layout with the redaction category
 * of its fields, the identity kinds and the header words.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"

namespace zorvek {

// Row 3 and column 3 lie between the headers or names and the data and have no field here. The
// parser only copies the contract into its result; the positions it reads come from the structure
// found in the file.
const TeachingAssignmentsSourceContract KRETA_TEACHING_ASSIGNMENTS_V1{
    .contract_id = {.source_kind = SourceKind::KretaTeachingAssignments, .contract_version = QStringLiteral("1")},
    .display_name_hu = QStringLiteral("KRÉTA tantárgyfelosztás"),
    .sheet_index = 0,
    .class_header_row = 1,
    .group_header_row = 2,
    .data_start_row = 4,
    .teacher_column = 1,
    .subject_column = 2,
    .target_start_column = 4,
    .privacy_classes = {{QStringLiteral("teacher_name"), RedactionCategory::Name},
                        {QStringLiteral("subject_name"), RedactionCategory::NonPersonal},
                        {QStringLiteral("class_name"), RedactionCategory::NonPersonal},
                        {QStringLiteral("group_name"), RedactionCategory::NonPersonal},
                        {QStringLiteral("weekly_half_units"), RedactionCategory::NonPersonal}}};

// The first strings equal those of assignment_entity_type_text and must change together with them.
const std::vector<std::pair<QString, QString>> TTF_IDENTITY_KIND_BY_TARGET_TYPE{
    {QStringLiteral("teacher"), QStringLiteral("ttf_teacher_name")},
    {QStringLiteral("subject"), QStringLiteral("ttf_subject_name")},
    {QStringLiteral("class"), QStringLiteral("ttf_class_header")},
    {QStringLiteral("group"), QStringLiteral("ttf_group_header")},
};

// Built on the first call and shared afterwards. The words are looked up by exact equality, so one
// entered with accents or capitals would not match a normalized header.
const TeachingAssignmentHeaderWords& teaching_assignment_header_words() {
  static const TeachingAssignmentHeaderWords WORDS{
      .teacher = {QStringLiteral("tanar"), QStringLiteral("oktato"), QStringLiteral("pedagogus"), QStringLiteral("tanar neve"),
                  QStringLiteral("pedagogus neve"), QStringLiteral("alkalmazott neve")},
      .subject = {QStringLiteral("tantargy"), QStringLiteral("tantargy neve")},
      .combined_target = {QStringLiteral("osztaly / csoport"), QStringLiteral("osztaly/csoport")},
      .class_target = {QStringLiteral("osztaly")},
      .group_target = {QStringLiteral("csoport")},
      .total = {QStringLiteral("osszesen"), QStringLiteral("heti osszesen"), QStringLiteral("orak osszesen")},
      .flat_weekly = {QStringLiteral("heti oraszam"), QStringLiteral("oraszam")}};
  return WORDS;
}

}  // namespace zorvek

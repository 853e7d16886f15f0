/*
 * Follows an import through its stages: checks of the workbook structure, field rules on records,
 * masking of personal values, the staged preview and the final plan. The helpers build
 * descriptors, records and diagnostics in memory, and the shared contract, policy and requirements
 * feed the staging and planning tests. stage_import gathers records, identities and operations
 * into a preview, and plan_import accepts that result once errors and open identities no longer
 * stand in the way.
 */
#include "importing/import_errors.h"
#include "importing/staging.h"
#include "importing/validation.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

QStringList staging_codes_of(const std::vector<ImportDiagnostic>& diagnostics) {
  QStringList codes;
  for (const ImportDiagnostic& item : diagnostics) codes.append(item.code);
  return codes;
}

// The default extension is in capitals without a dot, while the requirements below say "xlsx" or
// ".xlsx". The tests thus also rely on the comparison ignoring case and the leading dot.
WorkbookDescriptor descriptor_of(std::vector<SheetDescriptor> sheets, const QString& extension = QStringLiteral("XLSX")) {
  QStringList names;
  // The names are copied before the sheets are moved into the descriptor.
  for (const SheetDescriptor& sheet : sheets) names.append(sheet.name);
  return WorkbookDescriptor{.artifact = input_artifact(QStringLiteral("a.xlsx"), extension, 100, QString(64, u'f'), names),
                            .sheets = std::move(sheets),
                            .structural_limit_evidence = {}};
}

// Candidate rows are numbered from 1 without gaps. The default size of 10 by 3 stays within the
// import limits, so a test about headers gets no limit findings.
SheetDescriptor sheet(const QString& name, std::vector<QStringList> candidates, qint64 rows = 10, qint64 columns = 3) {
  std::vector<HeaderCandidate> headers;
  qint64 row = 0;
  for (QStringList& labels : candidates) headers.push_back(header_candidate(++row, std::move(labels)));
  return sheet_descriptor(name, rows, columns, std::move(headers));
}

TEST(ValidateStructure, FindsMissingSectionsHeadersAndDuplicates) {
  const StructuralRequirements requirements{.allowed_extensions = {QStringLiteral("xlsx")},
                                            .required_logical_sections = {QStringLiteral("Tanárok")},
                                            .required_columns = {{QStringLiteral("TANAROK"), {QStringLiteral("Tanár neve"),
                                                                                              QStringLiteral("Munkakör")}}}};
  // Sheet names match without regard to case and accents: TANÁROK serves both "Tanárok" and
  // "TANAROK". The two empty labels at the end do not count as a duplicate column.
  const WorkbookDescriptor good = descriptor_of({sheet(QStringLiteral("TANÁROK"), {{"Tanár neve", "Munkakör", "", ""}})});
  EXPECT_TRUE(validate_structure(good, requirements).empty());
  // Once normalized, both rows read nev, nev, munkakor. They count as one header, so the duplicate
  // is reported once and no header_ambiguous appears; column_missing stands for the absent "Tanár
  // neve".
  const WorkbookDescriptor duplicate =
      descriptor_of({sheet(QStringLiteral("Tanárok"), {{"Név", "NEV", "Munkakör"}, {"név", "nev", "munkakor"}})});
  const auto found = validate_structure(duplicate, requirements);
  EXPECT_EQ(staging_codes_of(found), (QStringList{"column_duplicate", "column_missing"}));
  // The column is given in its normalized form, the sheet under its own name.
  EXPECT_EQ(found[0].details, (ImportItems{{QStringLiteral("column"), QStringLiteral("nev")},
                                          {QStringLiteral("sheet"), QStringLiteral("Tanárok")}}));
  // Here the two candidate rows differ, so it is unclear which one is the header. No section or
  // column is required, which keeps other findings out.
  const WorkbookDescriptor ambiguous = descriptor_of({sheet(QStringLiteral("Tanárok"), {{"Név", "Név"}, {"Kód"}})});
  EXPECT_EQ(staging_codes_of(validate_structure(ambiguous, {.allowed_extensions = {QStringLiteral(".xlsx")}})),
            (QStringList{"column_duplicate", "header_ambiguous"}));
  const WorkbookDescriptor headless = descriptor_of({sheet(QStringLiteral("Egyéb"), {})}, QStringLiteral("csv"));
  EXPECT_EQ(staging_codes_of(validate_structure(headless, requirements)),
            (QStringList{"unsupported_extension", "header_missing", "sheet_missing"}));
  // With the last argument true, one of the three findings above remains.
  EXPECT_EQ(validate_structure(headless, requirements, DEFAULT_IMPORT_LIMITS, true).size(), 1u);
}

TEST(ValidateStructure, SumsCellsOverSheets) {
  // The cells add up to 3,000,000 x 1 + 250,000 x 10 = 5,500,000, the value expected under
  // "actual".
  const WorkbookDescriptor big = descriptor_of({sheet(QStringLiteral("A"), {{"x"}}, 3'000'000, 1),
                                                sheet(QStringLiteral("B"), {{"x"}}, 250'000, 10)});
  const auto found = validate_structure(big, {.allowed_extensions = {QStringLiteral("xlsx")}});
  ASSERT_EQ(staging_codes_of(found), (QStringList{"cell_limit_exceeded", "row_limit_exceeded"}));
  EXPECT_EQ(found[0].details[0], (std::pair<QString, ImportScalar>{QStringLiteral("actual"), qint64{5'500'000}}));
}

TEST(FieldRules, RequireAValueAndBoundItsLength) {
  const FieldRuleSet rules{{QStringLiteral("name"),
                            {std::make_shared<RequiredFieldRule>(), std::make_shared<MaximumTextLengthRule>(3)}}};
  // Three blanks are within the length limit of 3 but count as no value, so the required rule
  // alone reports them.
  EXPECT_EQ(staging_codes_of(validate_record(QStringLiteral("T!2"), {{QStringLiteral("name"), QStringLiteral("   ")}}, rules)),
            (QStringList{"value_required"}));
  // A field absent from the payload is treated like a blank one.
  EXPECT_EQ(staging_codes_of(validate_record(QStringLiteral("T!2"), {}, rules)), (QStringList{"value_required"}));
  // Zero is a value; a check for emptiness must not take it for a missing one.
  EXPECT_TRUE(validate_record(QStringLiteral("T!2"), {{QStringLiteral("name"), qint64{0}}}, rules).empty());
  EXPECT_EQ(staging_codes_of(validate_record(QStringLiteral("T!2"), {{QStringLiteral("name"), QStringLiteral("Anna")}}, rules)),
            (QStringList{"text_too_long"}));
  // Without rules for the field, even an empty name gives no finding.
  EXPECT_TRUE(validate_record(QStringLiteral("T!2"), {{QStringLiteral("name"), QString()}}, {}).empty());
  // A limit below one character is refused when the rule is built, before it meets a record.
  EXPECT_THROW(MaximumTextLengthRule(0), std::logic_error);
  ImportLimits limits;
  limits.max_text_length = 3;
  // "abcd" has 4 characters against a limit of 3. The nine-digit number passes, because the limit
  // concerns text.
  EXPECT_EQ(staging_codes_of(validate_payload_limits(QStringLiteral("T!2"),
                                             {{QStringLiteral("a"), QStringLiteral("abcd")},
                                              {QStringLiteral("b"), qint64{123456789}}},
                                             limits)),
            (QStringList{"text_too_long"}));
}

TEST(MaskValue, KeepsOnlyWhatThePrivacyCategoryAllows) {
  using Category = RedactionCategory;
  // What cannot be read as its category is hidden whole: an e-mail without @, a phone without
  // digits, a birth date without a year. Identifiers and phones keep their last two digits, but a
  // single digit is dropped from an identifier ("7" gives ***) and kept for a phone ("tel: 5"
  // gives ***5). Names keep the initial of each word, and the double blank between words shrinks
  // to one.
  const std::tuple<CellValue, Category, const char16_t*> cases[] = {
      {QStringLiteral("Kovács  Anna"), Category::Name, u"K*** A***"},
      {QStringLiteral("É"), Category::Name, u"É***"},
      {QStringLiteral("7123456"), Category::PersonIdentifier, u"***56"},
      {QStringLiteral("7"), Category::PersonIdentifier, u"***"},
      {QStringLiteral("@iskola.hu"), Category::Email, u"***@i***"},
      {QStringLiteral("anna@iskola.hu"), Category::Email, u"a***@i***"},
      {QStringLiteral("anna"), Category::Email, u"[REDACTED]"},
      {QStringLiteral("tel: 5"), Category::Phone, u"***5"},
      {QStringLiteral("+36 1 234 5678"), Category::Phone, u"***78"},
      {QStringLiteral("nincs"), Category::Phone, u"[REDACTED]"},
      {QStringLiteral("2009.04.03."), Category::DateOfBirth, u"2009"},
      {QStringLiteral("tavasszal"), Category::DateOfBirth, u"[REDACTED]"},
      {QStringLiteral("Fő utca 1."), Category::Address, u"[REDACTED]"},
      {QStringLiteral("bármi"), Category::FreeText, u"[REDACTED]"},
      {QStringLiteral(" 9.A "), Category::NonPersonal, u"9.A"},
      {QStringLiteral("  "), Category::Name, u""},
  };
  for (const auto& [value, category, masked] : cases) {
    EXPECT_EQ(mask_value(value, category), QString::fromUtf16(masked)) << cell_text(value).toStdString();
  }
}

// The order of the payload matters: the staging test reaches the name as payload[1] and as
// fields[1] of the sample.
ParsedRecord record(const QString& row, const QString& name, std::vector<ImportDiagnostic> diagnostics = {}) {
  return {.source_row_id = row,
          .payload = {{QStringLiteral("education_identifier"), QStringLiteral("7123456")}, {QStringLiteral("name"), name}},
          .field_provenance = {},
          .diagnostics = std::move(diagnostics)};
}

// The code follows the severity, so an error and a warning on the same row are counted under two
// different codes.
ImportDiagnostic row_diagnostic(const QString& row, DiagnosticSeverity severity, DiagnosticScope scope = DiagnosticScope::Field) {
  return diagnostic(severity == DiagnosticSeverity::Error ? DiagnosticCode::ValueRequired : DiagnosticCode::GroupTypeNormalized,
                    severity, scope, QStringLiteral("k"), {.source_row_id = row});
}

const SourceContractId TEACHERS = source_contract_id(SourceKind::KretaMasterTeachers, QStringLiteral("1"));
// Lists both payload fields of record, as a field without an entry is redacted whole in the
// samples.
const RedactionPolicy POLICY{{QStringLiteral("name"), RedactionCategory::Name},
                             {QStringLiteral("education_identifier"), RedactionCategory::PersonIdentifier}};
// Asks for no columns, so a sheet with the single header "Tanár neve" passes.
const StructuralRequirements REQUIREMENTS{.allowed_extensions = {QStringLiteral(".xlsx")},
                                          .required_logical_sections = {QStringLiteral("Tanárok")}};

TEST(Staging, CountsRowsAndMasksTheFirstSamples) {
  std::vector<ParsedRecord> records;
  // Rows 2 to 26 make 25 records.
  for (int row = 2; row < 27; ++row) records.push_back(record(QStringLiteral("Tanárok!%1").arg(row), QStringLiteral("Kiss Anna")));
  // One row carries both an error and a warning. It counts as rejected and also as a warning row,
  // but not as valid: 25 - 1 = 24.
  records[0].diagnostics = {row_diagnostic(records[0].source_row_id, DiagnosticSeverity::Error),
                            row_diagnostic(records[0].source_row_id, DiagnosticSeverity::Warning)};
  const WorkbookDescriptor descriptor = descriptor_of({sheet(QStringLiteral("Tanárok"), {{"Tanár neve"}})});
  const StagedImport staged = stage_import(TEACHERS, descriptor, records, {}, {}, REQUIREMENTS, POLICY);
  const ImportPreview& preview = staged.preview;
  EXPECT_EQ(preview.total_rows, 25);
  EXPECT_EQ(preview.rejected_rows, 1);
  EXPECT_EQ(preview.warning_rows, 1);
  EXPECT_EQ(preview.valid_rows, 24);
  // Ten of the 25 rows are sampled, and the rejected first row is among them.
  ASSERT_EQ(preview.masked_samples.size(), 10u);
  EXPECT_EQ(preview.masked_samples[0].source_row_id, QStringLiteral("Tanárok!2"));
  EXPECT_EQ(preview.masked_samples[0].fields,
            (std::vector<std::pair<QString, QString>>{{QStringLiteral("education_identifier"), QStringLiteral("***56")},
                                                      {QStringLiteral("name"), QStringLiteral("K*** A***")}}));
  EXPECT_EQ(preview.diagnostic_counts.size(), 2u);
  // Only masked values enter the fingerprint: another name with the same initials keeps it.
  records[1].payload[1].second = QStringLiteral("Kovács Antal");
  EXPECT_EQ(stage_import(TEACHERS, descriptor, records, {}, {}, REQUIREMENTS, POLICY).preview.fingerprint,
            preview.fingerprint);
  // Kovács Antal masks to K*** A*** just like Kiss Anna, but Nagy Anna gives N*** A***. The
  // changed record is the second one, so it lies within the ten samples.
  records[1].payload[1].second = QStringLiteral("Nagy Anna");
  EXPECT_NE(stage_import(TEACHERS, descriptor, records, {}, {}, REQUIREMENTS, POLICY).preview.fingerprint,
            preview.fingerprint);
  // The last argument set to true leaves the samples out altogether.
  EXPECT_TRUE(stage_import(TEACHERS, descriptor, records, {}, {}, REQUIREMENTS, POLICY, DEFAULT_IMPORT_LIMITS, true)
                  .preview.masked_samples.empty());
  // An empty policy must hide the name fully; a field forgotten in a policy may not show up in
  // clear text.
  const RedactionPolicy no_policy;
  EXPECT_EQ(stage_import(TEACHERS, descriptor, records, {}, {}, REQUIREMENTS, no_policy).preview.masked_samples[0].fields[1].second,
            QStringLiteral("[REDACTED]"));
}

TEST(Planning, BlocksOnErrorsAndUnsettledIdentities) {
  const WorkbookDescriptor descriptor = descriptor_of({sheet(QStringLiteral("Tanárok"), {{"Tanár neve"}})});
  const QDateTime created_at(QDate(2026, 9, 1), QTime(8, 0), Qt::UTC);
  // The only target has exactly the same display name, and still the row needs a decision: equal
  // names alone do not settle an identity.
  const IdentityResolution ambiguous =
      resolve_identity({.source_row_id = QStringLiteral("Tanárok!3"), .display_name = QStringLiteral("Kiss Anna")},
                       {{.target_id = QStringLiteral("t1"), .display_name = QStringLiteral("Kiss Anna")}});
  const IdentityResolution fresh{.source_row_id = QStringLiteral("Tanárok!2"), .status = IdentityStatus::New};
  const std::vector<PlannedOperation> operations{{.kind = ImportOperationKind::Create,
                                                  .entity_kind = QStringLiteral("kreta_master_teachers"),
                                                  .source_row_id = QStringLiteral("Tanárok!2"),
                                                  .target_id = QStringLiteral("new-1")}};
  const std::vector<ParsedRecord> records{record(QStringLiteral("Tanárok!2"), QStringLiteral("Nagy Béla")),
                                          record(QStringLiteral("Tanárok!3"), QStringLiteral("Kiss Anna"))};
  // The identities go in with row 3 before row 2, yet the plan below lists the new one from row 2
  // first.
  const StagedImport staged = stage_import(TEACHERS, descriptor, records, {ambiguous, fresh}, operations, REQUIREMENTS, POLICY);
  // An empty second argument is refused with a std::logic_error; the refusals below are caught as
  // PlanInvalidError, which carries diagnostic codes.
  EXPECT_THROW(plan_import(staged, QString(), created_at), std::logic_error);
  try {
    plan_import(staged, QStringLiteral("rev"), created_at);
    // Reached if plan_import returns; without it, a missing exception would let the test pass.
    FAIL() << "planned an unsettled identity";
  } catch (const PlanInvalidError& error) {
    EXPECT_EQ(error.diagnostic_codes(), (QStringList{"identity_ambiguous"}));
  }
  try {
    // Approval is not enough: an exact decision must name its target. The code changes from
    // identity_ambiguous to identity_unresolved, so the two causes can be told apart.
    plan_import(staged, QStringLiteral("rev"), created_at,
                {{.source_row_id = QStringLiteral("Tanárok!3"), .status = QStringLiteral("exact"), .explicitly_approved = true}});
    FAIL() << "planned an exact decision without a target";
  } catch (const PlanInvalidError& error) {
    EXPECT_EQ(error.diagnostic_codes(), (QStringList{"identity_unresolved"}));
  }
  // The same decision with target t1 is accepted.
  const ImportPlan plan = plan_import(staged, QStringLiteral("rev"), created_at,
                                      {{.source_row_id = QStringLiteral("Tanárok!3"), .status = QStringLiteral("exact"),
                                        .target_id = QStringLiteral("t1"), .explicitly_approved = true}});
  ASSERT_EQ(plan.identity_decisions.size(), 2u);
  EXPECT_EQ(plan.identity_decisions[0].status, QStringLiteral("new"));
  EXPECT_TRUE(plan.identity_decisions[1].explicitly_approved);
  // The 64 letters come from the artifact made in descriptor_of, so the plan stays tied to the
  // file that was staged.
  EXPECT_EQ(plan.artifact_fingerprint, QString(64, u'f'));
  EXPECT_EQ(plan.preview_fingerprint, staged.preview.fingerprint);
  // The ambiguity stays in the summary as an error after the decision has settled it. An error
  // listed here therefore does not mean that the plan was blocked.
  EXPECT_EQ(plan.diagnostic_summary, (std::vector<std::pair<QString, qint64>>{{QStringLiteral("identity_ambiguous:error"), 1}}));
  // The same staged import, time and decisions must give the same fingerprint again.
  EXPECT_EQ(plan_import(staged, QStringLiteral("rev"), created_at,
                        {{.source_row_id = QStringLiteral("Tanárok!3"), .status = QStringLiteral("exact"),
                          .target_id = QStringLiteral("t1"), .explicitly_approved = true}})
                .fingerprint,
            plan.fingerprint);

  std::vector<ParsedRecord> broken = records;
  broken[0].diagnostics = {diagnostic(DiagnosticCode::HeaderMissing, DiagnosticSeverity::Error, DiagnosticScope::Header,
                                      QStringLiteral("k"))};
  // The ambiguous identity is left out, so the header error is what has to block the plan.
  const StagedImport blocked = stage_import(TEACHERS, descriptor, broken, {fresh}, operations, REQUIREMENTS, POLICY);
  EXPECT_THROW(plan_import(blocked, QStringLiteral("rev"), created_at), PlanInvalidError);
}

}  // namespace
}  // namespace zorvek

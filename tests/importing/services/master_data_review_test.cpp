#include "importing/import_errors.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_review_session.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using Status = ReviewRowStatus;

const QDateTime CREATED = QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc());

class MasterDataReview : public ::testing::Test {
 protected:
  ImportReviewSession review(const QString& sheet, const std::vector<QStringList>& rows,
                             std::optional<SourceContractId> contract = std::nullopt) {
    const QString path = files_.path(QStringLiteral("import.xlsx"));
    test::write_xlsx(path, {{sheet, rows}});
    return ImportReviewSession::from_file(path, project_, contract);
  }

  static QStringList reasons(const ImportReviewSession& session, const QString& row) {
    return session.row_plan_for(row)->reason_codes;
  }
  static Status status(const ImportReviewSession& session, const QString& row) { return session.row_plan_for(row)->status; }

  test::Files files_;
  ProjectAggregate project_ = test::school_project();
};

TEST_F(MasterDataReview, TeacherRowsTakeTheirStatusFromNamesIdentifiersAndTheLedger) {
  test::add_teacher(project_, QStringLiteral("Kiss Béla"));
  const QString remembered = test::add_teacher(project_, QStringLiteral("Nagy Éva"));
  ASSERT_TRUE(apply_planned_mapping(project_, planned_mapping_from_raw_identity(
                                                  project_, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                                  QStringLiteral("7000000005"), QStringLiteral("teacher"), remembered)));
  ImportReviewSession session = review(QStringLiteral("Tanárok"),
                                       {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                                        {QStringLiteral("Kovács Anna"), QStringLiteral("7000000001")},
                                        {QStringLiteral("Kiss Béla"), QStringLiteral("7000000002")},
                                        {QStringLiteral("Tóth Ede"), QStringLiteral("7000000003")},
                                        {QStringLiteral("Tóth Ede II"), QStringLiteral("7000000003")},
                                        {QStringLiteral("Nagy Éva"), QStringLiteral("7000000005")},
                                        {QString(), QStringLiteral("7000000006")}});
  const struct {
    const char* row;
    Status status;
    QStringList reasons;
  } cases[] = {
      {"Tanárok!2", Status::AutoCreate, {}},
      {"Tanárok!3", Status::PossibleMatch, {QStringLiteral("name_suggestion_only")}},
      {"Tanárok!4", Status::Blocked, {QStringLiteral("duplicate_source_identity")}},
      {"Tanárok!5", Status::Blocked, {QStringLiteral("duplicate_source_identity")}},
      {"Tanárok!6", Status::LedgerMatch, {}},
      {"Tanárok!7", Status::Blocked, {QStringLiteral("value_required")}},
  };
  for (const auto& c : cases) {
    const QString row = QString::fromUtf8(c.row);
    EXPECT_EQ(status(session, row), c.status) << c.row;
    EXPECT_EQ(reasons(session, row), c.reasons) << c.row;
  }
  EXPECT_EQ(session.decision_for(QStringLiteral("Tanárok!6"))->target_id, remembered);
  EXPECT_EQ(session.decision_for(QStringLiteral("Tanárok!6"))->action, ImportAction::Link);
  EXPECT_TRUE(session.decision_for(QStringLiteral("Tanárok!2"))->code.isEmpty());
  EXPECT_EQ(session.review_required_count(), 4);
  EXPECT_EQ(session.ready_count(), 2);
  EXPECT_THROW(session.build_plan(CREATED), ImportCoreError);

  // Confirming a decision settles a row; skipping a row with a parse error still leaves the
  // error in the file, which the planner refuses.
  session.set_decision(session.allocate_create_decision(QStringLiteral("Tanárok!3")));
  EXPECT_EQ(status(session, QStringLiteral("Tanárok!3")), Status::Ready);
  for (const char* row : {"Tanárok!4", "Tanárok!5", "Tanárok!7"}) {
    session.set_decision(mapping_decision({.source_row_id = QString::fromUtf8(row),
                                           .action = ImportAction::Skip,
                                           .explicitly_confirmed = true}));
  }
  EXPECT_EQ(status(session, QStringLiteral("Tanárok!7")), Status::Skipped);
  EXPECT_EQ(reasons(session, QStringLiteral("Tanárok!7")), QStringList{QStringLiteral("value_required")});
  EXPECT_EQ(session.review_required_count(), 0);
  EXPECT_THROW(session.build_plan(CREATED), PlanInvalidError);
}

TEST_F(MasterDataReview, PlansAreFingerprintedByTheirDecisionsAndCreationTime) {
  ImportReviewSession session = review(QStringLiteral("Tanárok"), {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                                                                   {QStringLiteral("Kovács Anna"), QStringLiteral("7000000001")},
                                                                   {QStringLiteral("Kiss Béla"), QStringLiteral("7000000002")}});
  const ImportPlan plan = session.build_plan(CREATED);
  EXPECT_EQ(plan.fingerprint, session.build_plan(CREATED).fingerprint);
  EXPECT_NE(plan.fingerprint, session.build_plan(CREATED.addSecs(1)).fingerprint);
  ASSERT_EQ(plan.operations.size(), 2u);
  EXPECT_EQ(plan.operations[0].kind, ImportOperationKind::Create);
  EXPECT_EQ(plan.expected_project_revision, project_revision(project_));
  // A link to an entity that the project lacks leaves the row incomplete.
  session.set_decision(mapping_decision({.source_row_id = QStringLiteral("Tanárok!2"),
                                         .action = ImportAction::Link,
                                         .target_id = QStringLiteral("missing"),
                                         .explicitly_confirmed = true}));
  EXPECT_EQ(status(session, QStringLiteral("Tanárok!2")), Status::Incomplete);
  EXPECT_EQ(reasons(session, QStringLiteral("Tanárok!2")), QStringList{QStringLiteral("target_missing")});
  try {
    session.build_plan(CREATED);
    FAIL();
  } catch (const ImportCoreError& error) {
    EXPECT_EQ(error.message_key(), QStringLiteral("import.mapping.incomplete"));
  }
  EXPECT_THROW(session.set_decision(mapping_decision({.source_row_id = QStringLiteral("Tanárok!9"), .explicitly_confirmed = true})),
               ReviewKeyError);
  EXPECT_THROW(session.set_decision(mapping_decision({.source_row_id = QStringLiteral("Tanárok!2")})),
               std::logic_error);
  session.close();
  EXPECT_THROW(session.build_plan(CREATED), std::logic_error);
  EXPECT_TRUE(session.row_plans().empty());
}

TEST_F(MasterDataReview, NewClassesTakeTheOnlyBranchAndSiteAsDefaults) {
  const std::vector<QStringList> rows{{QStringLiteral("Osztály neve"), QStringLiteral("Évfolyam")},
                                      {QStringLiteral("9.a"), QStringLiteral("9. évfolyam")}};
  {
    const ImportReviewSession session = review(QStringLiteral("Osztályok"), rows);
    EXPECT_EQ(session.defaults().education_branch_id, test::first_branch(project_));
    EXPECT_EQ(status(session, QStringLiteral("Osztályok!2")), Status::AutoCreate);
    EXPECT_EQ(session.decision_for(QStringLiteral("Osztályok!2"))->code, QStringLiteral("9A"));
  }
  const QString second = test::add_linked_site(project_, QStringLiteral("Telephely"));
  ImportReviewSession session = review(QStringLiteral("Osztályok"), rows);
  EXPECT_EQ(reasons(session, QStringLiteral("Osztályok!2")), QStringList{QStringLiteral("class_defaults_required")});
  const QString before = *session.decision_for(QStringLiteral("Osztályok!2"))->target_id;
  session.set_defaults(test::first_branch(project_), second);
  EXPECT_EQ(status(session, QStringLiteral("Osztályok!2")), Status::AutoCreate);
  EXPECT_EQ(session.decision_for(QStringLiteral("Osztályok!2"))->site_id, second);
  EXPECT_NE(*session.decision_for(QStringLiteral("Osztályok!2"))->target_id, before);
  EXPECT_THROW(session.set_defaults(QStringLiteral("nope")), ValidationError);
}

// A class row spelled otherwise than the project's class ("9/A", "9. A", "9.a" beside 9.A) is
// offered as that class, to be looked at; two rows of one class are both asked; never a second
// class made silently beside the one that is there.
TEST_F(MasterDataReview, EverySpellingOfAClassIsOfferedAsThatClassOrAsked) {
  const QString existing = test::add_class(project_, QStringLiteral("9.A"), QStringLiteral("9A"), QStringLiteral("9. évfolyam"));
  const QString grade = QStringLiteral("Évfolyam");
  const ImportReviewSession session = review(QStringLiteral("Osztályok"),
                                             {{QStringLiteral("Osztály neve"), grade},
                                              {QStringLiteral("9/A"), QStringLiteral("9. évfolyam")},
                                              {QStringLiteral("10. b"), QStringLiteral("10. évfolyam")},
                                              {QStringLiteral("10/B"), QStringLiteral("10. évfolyam")},
                                              {QStringLiteral("11.C"), QStringLiteral("11. évfolyam")}});
  const struct {
    const char* row;
    Status status;
    QStringList reasons;
    std::optional<QString> linked;
  } cases[] = {
      {"Osztályok!2", Status::PossibleMatch, {QStringLiteral("name_suggestion_only")}, existing},
      {"Osztályok!3", Status::PossibleMatch, {QStringLiteral("duplicate_source_name")}, std::nullopt},
      {"Osztályok!4", Status::PossibleMatch, {QStringLiteral("duplicate_source_name")}, std::nullopt},
      {"Osztályok!5", Status::AutoCreate, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    const QString row = QString::fromUtf8(c.row);
    EXPECT_EQ(status(session, row), c.status) << c.row;
    EXPECT_EQ(reasons(session, row), c.reasons) << c.row;
    if (c.linked) {
      EXPECT_EQ(session.decision_for(row)->action, ImportAction::Link) << c.row;
      EXPECT_EQ(session.decision_for(row)->target_id, c.linked) << c.row;
    }
  }
}

TEST_F(MasterDataReview, SubjectCodesComeFromUniqueFreeShortNamesOrSuggestions) {
  project_.subjects.insert_or_assign(QStringLiteral("s-1"), NamedEntity{.id = QStringLiteral("s-1"), .name = QStringLiteral("Ének"),
                                                                        .code = QStringLiteral("ENE")});
  ImportReviewSession session = review(
      QStringLiteral("Tantárgyak"),
      {{QStringLiteral("Tantárgy neve"), QStringLiteral("Rövid név"), QStringLiteral("Tantárgy kategóriája")},
       {QStringLiteral("Matematika"), QStringLiteral("MA"), QStringLiteral("Közismereti")},
       {QStringLiteral("Fizika"), QStringLiteral("FI"), QStringLiteral("Közismereti")},
       {QStringLiteral("Földrajz"), QStringLiteral("FI"), QStringLiteral("Közismereti")},
       {QStringLiteral("Énekkar"), QStringLiteral("ene"), QStringLiteral("Közismereti")},
       {QStringLiteral("Matek gyakorlat"), QString(41, u'M'), QStringLiteral("Közismereti")},
       {QStringLiteral("Matematika 2"), QStringLiteral("-"), QStringLiteral("Közismereti")}});
  const auto code = [&](const char* row) { return session.decision_for(QString::fromUtf8(row))->code; };
  EXPECT_EQ(code("Tantárgyak!2"), QStringLiteral("MA"));
  EXPECT_EQ(code("Tantárgyak!3"), QStringLiteral("FIZ"));
  EXPECT_EQ(code("Tantárgyak!4"), QStringLiteral("FOL"));
  EXPECT_EQ(code("Tantárgyak!5"), QStringLiteral("ENE2"));
  EXPECT_EQ(code("Tantárgyak!6"), QStringLiteral("MGY"));
  EXPECT_EQ(code("Tantárgyak!7"), QStringLiteral("MAT2"));
  EXPECT_EQ(session.review_required_count(), 0);

  // A typed code equal to another new row's code blocks both rows.
  session.update_generated_code(QStringLiteral("Tantárgyak!3"), QStringLiteral(" FOL "));
  EXPECT_EQ(status(session, QStringLiteral("Tantárgyak!3")), Status::Incomplete);
  EXPECT_EQ(status(session, QStringLiteral("Tantárgyak!4")), Status::Incomplete);
  EXPECT_TRUE(reasons(session, QStringLiteral("Tantárgyak!4")).contains(QStringLiteral("code_conflict")));
  EXPECT_THROW(session.update_generated_code(QStringLiteral("Tantárgyak!3"), QString(41, u'X')), ValidationError);
  EXPECT_THROW(session.update_generated_code(QStringLiteral("Tantárgyak!3"), QStringLiteral("  ")), ValidationError);
  session.regenerate_codes();
  QSet<QString> codes;
  for (const MasterDataMappingDecision& decision : session.decisions()) codes.insert(decision.code.toUpper());
  EXPECT_EQ(codes.size(), 6);
  EXPECT_FALSE(codes.contains(QStringLiteral("ENE")));
  EXPECT_EQ(session.review_required_count(), 0);
}

TEST_F(MasterDataReview, GroupRowsReceiveApprovedClassSets) {
  const QString a = test::add_class(project_, QStringLiteral("9.a"), QStringLiteral("9A"));
  const QString b = test::add_class(project_, QStringLiteral("9.b"), QStringLiteral("9B"));
  const QString site = test::add_linked_site(project_, QStringLiteral("Telephely"));
  const QString far = test::add_class(project_, QStringLiteral("10.c"), QStringLiteral("10C"), {}, test::first_branch(project_), site);
  Group existing{.id = QStringLiteral("g-1"), .class_id = a, .name = QStringLiteral("Régi"), .code = QStringLiteral("REGI")};
  project_.groups.insert_or_assign(existing.id, existing);
  ImportReviewSession session = review(QStringLiteral("Csoportok"),
                                       {{QStringLiteral("Csoport neve"), QStringLiteral("Csoport típusa")},
                                        {QStringLiteral("9.a angol 1"), QStringLiteral("Bontott csoport")},
                                        {QStringLiteral("9.a angol 2"), QStringLiteral("Bontott csoport")},
                                        {QStringLiteral("9.A/B német"), QStringLiteral("Összevont csoport")},
                                        {QStringLiteral("Szakkör"), QStringLiteral("Egyéb")}});
  EXPECT_EQ(reasons(session, QStringLiteral("Csoportok!2")), QStringList{QStringLiteral("group_classes_required")});
  ASSERT_EQ(session.group_class_suggestions().size(), 2u);
  EXPECT_EQ(session.approve_group_class_suggestions({session.group_class_suggestions()[1].bucket_id(),
                                                     session.group_class_suggestions()[1].bucket_id()}),
            2);
  EXPECT_EQ(session.decision_for(QStringLiteral("Csoportok!2"))->source_class_ids, QStringList{a});
  EXPECT_EQ(status(session, QStringLiteral("Csoportok!2")), Status::Ready);
  EXPECT_EQ(session.approve_all_unambiguous_group_suggestions(), 1);
  EXPECT_EQ(session.decision_for(QStringLiteral("Csoportok!4"))->source_class_ids, (QStringList{a, b}));
  EXPECT_EQ(session.approve_all_unambiguous_group_suggestions(), 0);

  EXPECT_THROW(session.approve_group_class_rows({QStringLiteral("Csoportok!5")}, {a, far}), ValidationError);
  session.set_decision(mapping_decision({.source_row_id = QStringLiteral("Csoportok!3"),
                                         .action = ImportAction::Link,
                                         .target_id = existing.id,
                                         .explicitly_confirmed = true}));
  const std::vector<MasterDataMappingDecision> before = session.decisions();
  EXPECT_THROW(session.approve_group_class_rows({QStringLiteral("Csoportok!5"), QStringLiteral("Csoportok!3")}, QStringList{b}),
               ValidationError);
  EXPECT_EQ(session.decisions(), before);
  session.approve_group_class_rows({QStringLiteral("Csoportok!5")}, QStringList{b, a});
  EXPECT_EQ(session.review_required_count(), 0);
  const ImportPlan plan = session.build_plan(CREATED);
  const auto created = std::find_if(plan.operations.begin(), plan.operations.end(),
                                    [](const PlannedOperation& op) { return op.source_row_id == u"Csoportok!5"; });
  ASSERT_NE(created, plan.operations.end());
  const auto list = std::find_if(created->values.begin(), created->values.end(),
                                 [](const auto& pair) { return pair.first == u"source_class_ids"; });
  EXPECT_EQ(scalar_text(list->second), QStringLiteral("[\"%1\",\"%2\"]").arg(b, a));
}

TEST_F(MasterDataReview, AnAmbiguousSourceIsToldAsAmbiguous) {
  const QString path = files_.path(QStringLiteral("ambiguous.xlsx"));
  test::write_xlsx(path, {{QStringLiteral("Tanárok"),
                           {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                            {QStringLiteral("Kiss Anna"), QStringLiteral("7000000001")}}}});
  MasterDataInspection inspection = inspect_master_data_file(path);
  ASSERT_FALSE(inspection.detection.candidates.empty());
  // Two sources that score alike: detection names no match, only candidates.
  RecognitionCandidate other = inspection.detection.candidates.front();
  other.source_contract = SUBJECTS_V1.contract_id;
  inspection.detection = {.status = DetectionStatus::Ambiguous,
                          .matched = std::nullopt,
                          .candidates = {inspection.detection.candidates.front(), other}};
  try {
    ImportReviewSession session(inspection, project_);
    FAIL() << "an ambiguous source was read";
  } catch (const ImportCoreError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("source_ambiguous"));
  }
}

}  // namespace
}  // namespace zorvek

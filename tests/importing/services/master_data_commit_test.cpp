#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/ids.h"
#include "domain/errors.h"
#include "importing/import_errors.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace zorvek {
namespace {

using Status = ReviewRowStatus;

const QDateTime COMMIT_CREATED = QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc());

const std::vector<QStringList> TEACHERS{{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                                        {QStringLiteral("Kovács Anna"), QStringLiteral("7000000001")},
                                        {QStringLiteral("Kiss Béla"), QStringLiteral("7000000002")},
                                        {QStringLiteral("Tóth Ede"), QStringLiteral("7000000003")}};

// A one-sheet workbook's sheet name and rows.
struct NamedSheet {
  const char16_t* sheet;
  std::vector<QStringList> rows;
};

class MasterDataCommit : public ::testing::Test {
 protected:
  MasterDataCommit() {
    repository_ = std::make_shared<SQLiteProjectRepository>();
    projects_ = std::make_unique<ProjectService>(repository_,
                                                 std::make_shared<RecoveryStore>(repository_, files_.path(QStringLiteral("recovery"))),
                                                 test::school_project());
    listener_ = projects_->listeners().on_domain_change([this] {
      ++domain_changes_;
      if (fail_listener_) throw std::runtime_error("listener failed");
    });
  }

  QString workbook(const QString& sheet, const std::vector<QStringList>& rows) {
    const QString path = files_.path(QStringLiteral("import.xlsx"));
    test::write_xlsx(path, {{sheet, rows}});
    return path;
  }

  ImportReviewSession review(const QString& path) { return ImportReviewSession::from_file(path, projects_->project()); }

  ImportCommitSummary commit(const ImportReviewSession& session) {
    const ImportPlan plan = session.build_plan(COMMIT_CREATED);
    MasterDataImportCommitAdapter adapter(*projects_, session);
    return adapter.commit(plan, plan.expected_project_revision);
  }

  // The failure code of a commit that must fail, and the project left exactly as it was.
  QString refused_unchanged(const std::function<void()>& attempt) {
    const ProjectAggregate before = projects_->project();
    const bool dirty = projects_->dirty();
    QString code;
    try {
      attempt();
    } catch (const ImportCoreError& error) {
      code = error.code();
    }
    EXPECT_EQ(projects_->project(), before);
    EXPECT_EQ(projects_->dirty(), dirty);
    return code;
  }

  // An active subject whose name the refusals below meet again in other letter cases.
  static void add_mathematics(ProjectAggregate& project) {
    const QString subject = new_id();
    project.subjects.insert_or_assign(subject, NamedEntity{.id = subject,
                                                           .name = QStringLiteral("Matematika"),
                                                           .code = QStringLiteral("MAT"),
                                                           .created_at = QStringLiteral("2025-09-01T08:00:00+00:00"),
                                                           .updated_at = QStringLiteral("2025-09-01T08:00:00+00:00"),
                                                           .color_value = QStringLiteral("#669933")});
  }

  test::Files files_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  std::unique_ptr<ProjectService> projects_;
  ListenerHandle listener_;
  int domain_changes_ = 0;
  bool fail_listener_ = false;
};

TEST_F(MasterDataCommit, CreatesTheRowsAndRemembersThemSoThatAReimportChangesNothing) {
  const QString path = workbook(QStringLiteral("Tanárok"), TEACHERS);
  const ImportReviewSession first = review(path);
  const ImportPlan plan = first.build_plan(COMMIT_CREATED);
  MasterDataImportCommitAdapter adapter(*projects_, first);
  const ImportCommitSummary summary = adapter.commit(plan, plan.expected_project_revision);
  EXPECT_EQ(summary.created, 3);
  EXPECT_EQ(summary.stable_import_fingerprint, plan.fingerprint);
  EXPECT_EQ(projects_->project().teachers.size(), 3u);
  // Each teacher: its education identifier and its teaching-assignment name.
  EXPECT_EQ(projects_->project().import_mappings.size(), 6u);
  EXPECT_EQ(domain_changes_, 1);
  EXPECT_TRUE(projects_->dirty());

  // The same plan again on the same adapter, and on a new one: all skipped, nothing touched.
  const ProjectAggregate after = projects_->project();
  const int revision = projects_->domain_revision();
  EXPECT_EQ(adapter.commit(plan, plan.expected_project_revision),
            (ImportCommitSummary{.skipped = 3, .stable_import_fingerprint = plan.fingerprint}));
  MasterDataImportCommitAdapter second_adapter(*projects_, first);
  EXPECT_EQ(second_adapter.commit(plan, plan.expected_project_revision).skipped, 3);
  EXPECT_EQ(projects_->project(), after);
  EXPECT_EQ(projects_->domain_revision(), revision);

  // The same file reviewed again finds every row in the ledger and changes nothing.
  const ImportReviewSession again = review(path);
  for (const MasterDataReviewRow& row : again.row_plans()) EXPECT_EQ(row.status, Status::LedgerMatch);
  const ImportCommitSummary reimport = commit(again);
  EXPECT_EQ(reimport.linked, 3);
  EXPECT_EQ(reimport.created, 0);
  EXPECT_EQ(projects_->project(), after);
  EXPECT_EQ(domain_changes_, 1);
}

TEST_F(MasterDataCommit, TheLedgerSurvivesSavingAndReopening) {
  const QString path = workbook(QStringLiteral("Tanárok"), TEACHERS);
  commit(review(path));
  const QString file = files_.path(QStringLiteral("school.zorvek"));
  projects_->save_as(file);
  ProjectService reopened(repository_, std::make_shared<RecoveryStore>(repository_, files_.path(QStringLiteral("recovery2"))));
  reopened.open(file);
  EXPECT_EQ(reopened.project().import_mappings, projects_->project().import_mappings);
  const ImportReviewSession again = ImportReviewSession::from_file(path, reopened.project());
  for (const MasterDataReviewRow& row : again.row_plans()) EXPECT_EQ(row.status, Status::LedgerMatch);
}

TEST_F(MasterDataCommit, RefusesStaleReviewsChangedFilesAndFailedPublicationsWithoutChangingTheProject) {
  const QString path = workbook(QStringLiteral("Tanárok"), TEACHERS);
  {
    // A project edit after the review.
    const ImportReviewSession session = review(path);
    ProjectAggregate edited = projects_->project();
    test::add_teacher(edited, QStringLiteral("Új Tanár"));
    projects_->publish_candidate(edited);
    EXPECT_EQ(refused_unchanged([&] { commit(session); }), QStringLiteral("stale_preview"));
  }
  {
    // A decision changed after the plan was built: the rebuilt plan differs.
    ImportReviewSession session = review(path);
    const ImportPlan plan = session.build_plan(COMMIT_CREATED);
    session.set_decision(session.allocate_create_decision(QStringLiteral("Tanárok!2")));
    MasterDataImportCommitAdapter adapter(*projects_, session);
    EXPECT_EQ(refused_unchanged([&] { adapter.commit(plan, plan.expected_project_revision); }),
              QStringLiteral("stale_preview"));
  }
  {
    // The file touched after the review.
    const ImportReviewSession session = review(path);
    const auto fs_path = std::filesystem::path(path.toStdString());
    std::filesystem::last_write_time(fs_path, std::filesystem::last_write_time(fs_path) + std::chrono::seconds(5));
    EXPECT_EQ(refused_unchanged([&] { commit(session); }), QStringLiteral("workbook_changed"));
  }
  {
    // A listener fails while the commit is published: the previous project comes back.
    const ImportReviewSession session = review(path);
    fail_listener_ = true;
    const int before = domain_changes_;
    EXPECT_EQ(refused_unchanged([&] { commit(session); }), QStringLiteral("commit_failed"));
    EXPECT_GE(domain_changes_, before + 2);  // told of the change, then of the restored project
    fail_listener_ = false;
  }
}

TEST_F(MasterDataCommit, AFailureHalfwayThroughTheOperationsLeavesTheProjectAsItWas) {
  // Two confirmed rows of one name: the first is created in the copy, then the uniqueness
  // check of the names refuses the second.
  const QString path = workbook(QStringLiteral("Tanárok"), {{QStringLiteral("Tanár neve"), QStringLiteral("Munkakör")},
                                                            {QStringLiteral("Kovács Anna"), QStringLiteral("tanár")},
                                                            {QStringLiteral("Kovács Anna"), QStringLiteral("tanár")}});
  ImportReviewSession session = review(path);
  EXPECT_EQ(session.row_plan_for(QStringLiteral("Tanárok!2"))->reason_codes, QStringList{QStringLiteral("duplicate_source_name")});
  session.set_decision(session.allocate_create_decision(QStringLiteral("Tanárok!2")));
  session.set_decision(session.allocate_create_decision(QStringLiteral("Tanárok!3")));
  EXPECT_EQ(refused_unchanged([&] { commit(session); }), QStringLiteral("commit_failed"));
  const ImportPlan plan = session.build_plan(COMMIT_CREATED);
  MasterDataImportCommitAdapter adapter(*projects_, session);
  try {
    adapter.commit(plan, plan.expected_project_revision);
    FAIL();
  } catch (const CommitFailedError& error) {
    ASSERT_TRUE(error.cause());
    try {
      std::rethrow_exception(error.cause());
    } catch (const ValidationError& cause) {
      EXPECT_EQ(cause.message(), QStringLiteral("Az aktív importált nevek nem lehetnek azonosak."));
    }
  }
  EXPECT_TRUE(projects_->project().teachers.empty());
  EXPECT_TRUE(projects_->project().import_mappings.empty());
}

TEST_F(MasterDataCommit, NamesThatTheProjectAlreadySharesDoNotBlockOtherImports) {
  ProjectAggregate project = projects_->project();
  test::add_teacher(project, QStringLiteral("Szabó Péter"));
  test::add_teacher(project, QStringLiteral("Szabó Péter"));
  projects_->publish_candidate(project);
  const QString path = workbook(QStringLiteral("Termek"), {{QStringLiteral("Helyiség neve"), QStringLiteral("Helyiség kódja")},
                                                           {QStringLiteral("Kémia terem"), QStringLiteral("T-12")}});
  const ImportCommitSummary summary = commit(review(path));
  EXPECT_EQ(summary.created, 1);
  ASSERT_EQ(projects_->project().rooms.size(), 1u);
  const Room& room = projects_->project().rooms.nth(0).second;
  EXPECT_EQ(room.code, QStringLiteral("KEM"));
  EXPECT_EQ(projects_->project().room_site_id(room.id), test::first_site(projects_->project()));
}

TEST_F(MasterDataCommit, GroupsAndSubjectsWriteTheirLedgerEntries) {
  ProjectAggregate project = projects_->project();
  const QString a = test::add_class(project, QStringLiteral("9.a"), QStringLiteral("9A"));
  const QString b = test::add_class(project, QStringLiteral("9.b"), QStringLiteral("9B"));
  projects_->publish_candidate(project);
  {
    const QString path = workbook(QStringLiteral("Csoportok"), {{QStringLiteral("Csoport neve"), QStringLiteral("Csoport kódja")},
                                                                {QStringLiteral("9.A/B német"), QStringLiteral("CS-1")}});
    ImportReviewSession session = review(path);
    ASSERT_EQ(session.approve_all_unambiguous_group_suggestions(), 1);
    EXPECT_EQ(commit(session).created, 1);
    const ProjectAggregate& now = projects_->project();
    ASSERT_EQ(now.groups.size(), 1u);
    EXPECT_EQ(now.groups.nth(0).second.source_class_ids, (QStringList{a, b}));
    EXPECT_EQ(now.groups.nth(0).second.code, QStringLiteral("NEMET9AB"));
    EXPECT_EQ(now.import_mappings.size(), 4u);  // the group, two class slots, the assignment header
    const GroupClassSetLookup class_set =
        lookup_group_class_mappings(now, GROUPS_V1.contract_id, QStringLiteral("external_identifier"), QStringLiteral("CS-1"));
    EXPECT_TRUE(class_set.complete);
    EXPECT_EQ(class_set.expected_count, 2);
  }
  const std::size_t before = projects_->project().import_mappings.size();
  const QString path = workbook(QStringLiteral("Tantárgyak"), {{QStringLiteral("Tantárgy neve"), QStringLiteral("Tantárgy kategóriája")},
                                                               {QStringLiteral("Matematika"), QStringLiteral("Közismereti")},
                                                               {QStringLiteral("Fizika"), QStringLiteral("Közismereti")}});
  ImportReviewSession session = review(path);
  MasterDataMappingDecision confirmed = *session.decision_for(QStringLiteral("Tantárgyak!3"));
  confirmed.explicitly_confirmed = true;
  session.set_decision(confirmed);
  EXPECT_EQ(commit(session).created, 2);
  // Both subjects get their assignment name and, having no identifier, their approved name:
  // the confirmed one and the one the import created alike.
  EXPECT_EQ(projects_->project().import_mappings.size(), before + 4);
  for (const QString& name : {QStringLiteral("Fizika"), QStringLiteral("Matematika")}) {
    EXPECT_TRUE(lookup_project_mapping(projects_->project(), SUBJECTS_V1.contract_id, QStringLiteral("approved_name"), name,
                                       QStringLiteral("subject")))
        << name.toStdString();
  }
}

TEST_F(MasterDataCommit, ReimportingTheSameSubjectsOrRoomsSheetChangesNothing) {
  const NamedSheet sheets[] = {
      {u"Tantárgyak",
       {{QStringLiteral("Tantárgy neve"), QStringLiteral("Tantárgy kategóriája")},
        {QStringLiteral("Matematika"), QStringLiteral("Közismereti")},
        {QStringLiteral("Fizika"), QStringLiteral("Közismereti")}}},
      {u"Termek",
       {{QStringLiteral("Helyiség neve"), QStringLiteral("Helyiség kódja")},
        {QStringLiteral("Kémia terem"), QStringLiteral("T-12")},
        {QStringLiteral("Tornaterem"), QStringLiteral("T-20")}}},
  };
  for (const auto& sheet : sheets) {
    const QString name = QString::fromUtf16(sheet.sheet);
    const QString path = workbook(name, sheet.rows);
    EXPECT_EQ(commit(review(path)).created, 2) << name.toStdString();
    const ProjectAggregate after = projects_->project();
    const int changes = domain_changes_;
    const ImportReviewSession again = review(path);
    EXPECT_EQ(again.review_required_count(), 0) << name.toStdString();
    for (const MasterDataReviewRow& row : again.row_plans()) EXPECT_EQ(row.status, Status::LedgerMatch) << name.toStdString();
    const ImportCommitSummary reimport = commit(again);
    EXPECT_EQ(reimport.linked, 2) << name.toStdString();
    EXPECT_EQ(reimport.created, 0) << name.toStdString();
    EXPECT_EQ(projects_->project(), after) << name.toStdString();
    EXPECT_EQ(domain_changes_, changes) << name.toStdString();
  }
}

TEST_F(MasterDataCommit, RefusesANameThatDiffersFromAnActiveOneOnlyInLetterCase) {
  ProjectAggregate project = projects_->project();
  test::add_teacher(project, QStringLiteral("Kovács Anna"));
  add_mathematics(project);
  projects_->publish_candidate(project);
  const NamedSheet sheets[] = {
      {u"Tantárgyak",
       {{QStringLiteral("Tantárgy neve"), QStringLiteral("Tantárgy kategóriája")},
        {QStringLiteral("MATEMATIKA"), QStringLiteral("Közismereti")}}},
      {u"Tanárok", {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                    {QStringLiteral("KOVÁCS ANNA"), QStringLiteral("7000000009")}}},
  };
  for (const auto& sheet : sheets) {
    const QString name = QString::fromUtf16(sheet.sheet);
    ImportReviewSession session = review(workbook(name, sheet.rows));
    session.set_decision(session.allocate_create_decision(name + QStringLiteral("!2"), {.code = QStringLiteral("MATE")}));
    QString cause;
    EXPECT_EQ(refused_unchanged([&] {
                try {
                  commit(session);
                } catch (const CommitFailedError& failure) {
                  try {
                    std::rethrow_exception(failure.cause());
                  } catch (const ValidationError& error) {
                    cause = error.message();
                  }
                  throw;
                }
              }),
              QStringLiteral("commit_failed"))
        << name.toStdString();
    EXPECT_EQ(cause, QStringLiteral("Az aktív importált nevek nem lehetnek azonosak.")) << name.toStdString();
  }
}

TEST_F(MasterDataCommit, ADryRunTellsEveryRowThatTheCommitWouldRefuseAndChangesNothing) {
  ProjectAggregate project = projects_->project();
  add_mathematics(project);
  test::add_class(project, QStringLiteral("9.A"), QStringLiteral("9A"), QStringLiteral("9. évfolyam"));
  projects_->publish_candidate(project);
  const struct {
    const char* what;
    const char16_t* sheet;
    std::vector<QStringList> rows;
    std::vector<ImportCommitProblem> problems;
  } cases[] = {
      {"two rows of one name",
       u"Tanárok",
       {{QStringLiteral("Tanár neve"), QStringLiteral("Munkakör")},
        {QStringLiteral("Kovács Anna"), QStringLiteral("tanár")},
        {QStringLiteral("kovács anna"), QStringLiteral("tanár")}},
       {{QStringLiteral("Tanárok!2"), QStringLiteral("Kovács Anna"),
         QStringLiteral("Ugyanezt a nevet hozza a táblázat Tanárok!3 sora is. Hagyd ki az egyik sort.")},
        {QStringLiteral("Tanárok!3"), QStringLiteral("kovács anna"),
         QStringLiteral("Ugyanezt a nevet hozza a táblázat Tanárok!2 sora is. Hagyd ki az egyik sort.")}}},
      {"a case twin of the project's subject",
       u"Tantárgyak",
       {{QStringLiteral("Tantárgy neve"), QStringLiteral("Tantárgy kategóriája")},
        {QStringLiteral("MATEMATIKA"), QStringLiteral("Közismereti")}},
       {{QStringLiteral("Tantárgyak!2"), QStringLiteral("MATEMATIKA"),
         QStringLiteral("A projektben már van „Matematika” nevű aktív tantárgy (csak a kis- és nagybetűkben tér el). "
                        "Kapcsold a sort a meglévő adathoz, vagy hagyd ki.")}}},
      {"another spelling of the project's class",
       u"Osztályok",
       {{QStringLiteral("Osztály neve"), QStringLiteral("Évfolyam")}, {QStringLiteral("9/A"), QStringLiteral("9. évfolyam")}},
       {{QStringLiteral("Osztályok!2"), QStringLiteral("9/A"),
         QStringLiteral("A projektben már van „9.A” nevű aktív osztály. Kapcsold a sort a meglévő adathoz, vagy hagyd ki.")}}},
      {"two rows of one class in two spellings",
       u"Osztályok",
       {{QStringLiteral("Osztály neve"), QStringLiteral("Évfolyam")},
        {QStringLiteral("10. B"), QStringLiteral("10. évfolyam")},
        {QStringLiteral("10/b"), QStringLiteral("10. évfolyam")}},
       {{QStringLiteral("Osztályok!2"), QStringLiteral("10. B"),
         QStringLiteral("Ugyanezt a nevet hozza a táblázat Osztályok!3 sora is. Hagyd ki az egyik sort.")},
        {QStringLiteral("Osztályok!3"), QStringLiteral("10/b"),
         QStringLiteral("Ugyanezt a nevet hozza a táblázat Osztályok!2 sora is. Hagyd ki az egyik sort.")}}},
      {"new names only", u"Tanárok", TEACHERS, {}},
  };
  for (const auto& test_case : cases) {
    const QString sheet = QString::fromUtf16(test_case.sheet);
    ImportReviewSession session = review(workbook(sheet, test_case.rows));
    for (std::size_t row = 1; row < test_case.rows.size(); ++row) {
      const QString id = sheet + QStringLiteral("!%1").arg(row + 1);
      session.set_decision(session.allocate_create_decision(id, {.code = QStringLiteral("K%1").arg(row),
                                                                 .education_branch_id = session.defaults().education_branch_id,
                                                                 .site_id = session.defaults().site_id,
                                                                 .schedule_profile_id = session.defaults().schedule_profile_id}));
    }
    const ProjectAggregate before = projects_->project();
    const ImportPlan plan = session.build_plan(COMMIT_CREATED);
    const MasterDataImportCommitAdapter adapter(*projects_, session);
    EXPECT_EQ(adapter.dry_run(plan), test_case.problems) << test_case.what;
    EXPECT_EQ(projects_->project(), before) << test_case.what;
  }
}

TEST_F(MasterDataCommit, AnUpdateThatChangesNothingIsSkippedAndAStaleClassLinkIsRefused) {
  ProjectAggregate project = projects_->project();
  const QString teacher = test::add_teacher(project, QStringLiteral("Kiss Béla"));
  projects_->publish_candidate(project);
  const QString stamp = projects_->project().teachers.at(teacher).updated_at;
  {
    ImportReviewSession session = review(workbook(QStringLiteral("Tanárok"), TEACHERS));
    session.set_decision(mapping_decision({.source_row_id = QStringLiteral("Tanárok!3"),
                                           .action = ImportAction::Update,
                                           .target_id = teacher,
                                           .approved_fields = {QStringLiteral("name")},
                                           .explicitly_confirmed = true}));
    const ImportCommitSummary summary = commit(session);
    EXPECT_EQ(summary.created, 2);
    EXPECT_EQ(summary.updated, 0);
    EXPECT_EQ(summary.skipped, 1);
    EXPECT_EQ(projects_->project().teachers.at(teacher).updated_at, stamp);
    EXPECT_EQ(lookup_project_mapping(projects_->project(), TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                     QStringLiteral("7000000002"), QStringLiteral("teacher"))
                  ->target_id,
              teacher);
  }
  // A class planned for a branch and site whose link is gone by the commit.
  const ImportReviewSession session = review(workbook(
      QStringLiteral("Osztályok"), {{QStringLiteral("Osztály neve"), QStringLiteral("Évfolyam")}, {QStringLiteral("9.a"), QStringLiteral("9.")}}));
  const ImportPlan plan = session.build_plan(COMMIT_CREATED);
  ProjectAggregate unlinked = projects_->project();
  const QString old_site = test::first_site(unlinked);
  test::add_linked_site(unlinked, QStringLiteral("Új telephely"));
  std::erase_if(unlinked.education_branch_sites, [&](const EducationBranchSite& link) { return link.site_id == old_site; });
  projects_->publish_candidate(unlinked);
  MasterDataImportCommitAdapter adapter(*projects_, session);
  EXPECT_EQ(refused_unchanged([&] { adapter.commit(plan, adapter.current_project_revision()); }), QStringLiteral("stale_preview"));
}

}  // namespace
}  // namespace zorvek

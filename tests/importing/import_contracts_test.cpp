/*
 * Checks that import records are put into one normal form when they are built, that impossible
 * values are refused with std::logic_error, and that fingerprints follow content. A plan passes
 * through fingerprinted_plan, which orders its lists before the fingerprint is compared. The last
 * test asks the same of a whole project's revision, which must ignore the time of the last change.
 */
#include "importing/import_contracts.h"

#include "domain/project_aggregate.h"
#include "tests/support/sample_project.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace zorvek {
namespace {

TEST(ImportRecords, NormaliseWhatTheyAreBuiltFrom) {
  // The extension gains a dot and lower case, the repeated section A is dropped while the first
  // keeps its place, and the metadata is ordered by key, so entry_count comes before mtime_ns.
  const InputArtifactDescriptor artifact =
      input_artifact(QStringLiteral("a.xlsx"), QStringLiteral("XLSX"), 10, QStringLiteral("00"),
                     {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")},
                     {{QStringLiteral("mtime_ns"), qint64{5}}, {QStringLiteral("entry_count"), qint64{3}}});
  EXPECT_EQ(artifact.extension, QStringLiteral(".xlsx"));
  EXPECT_EQ(artifact.logical_sections, (QStringList{"A", "B"}));
  EXPECT_EQ(artifact.adapter_metadata.front().first, QStringLiteral("entry_count"));
  // An empty extension stays empty and does not become a lone dot. A size of zero is accepted;
  // only a negative one is refused.
  EXPECT_EQ(input_artifact(QString(), QString(), 0, QString()).extension, QString());
  EXPECT_THROW(input_artifact(QString(), QString(), -1, QString()), std::logic_error);
  // A version of blanks alone counts as missing.
  EXPECT_THROW(source_contract_id(SourceKind::KretaMasterRooms, QStringLiteral("   ")), std::logic_error);
  EXPECT_THROW(sheet_descriptor(QStringLiteral("A"), -1, 0), std::logic_error);
  // The set relies on the ordering of the ids: two built from equal parts must compare as
  // equivalent, or both would stay.
  const std::set<SourceContractId> ids{source_contract_id(SourceKind::KretaMasterRooms, QStringLiteral("1")),
                                       source_contract_id(SourceKind::KretaMasterRooms, QStringLiteral("1"))};
  EXPECT_EQ(ids.size(), 1u);
}

// Operations and decisions are listed with T!3 before T!2 on purpose, so a test can see that they
// are reordered. Only the creation time varies between calls.
ImportPlan sample_plan(const QDateTime& created_at) {
  return fingerprinted_plan(ImportPlan{
      .source_contract = source_contract_id(SourceKind::KretaMasterTeachers, QStringLiteral("1")),
      .artifact_fingerprint = QString(64, u'a'),
      .expected_project_revision = QString(64, u'b'),
      .operations = {{.kind = ImportOperationKind::Update, .entity_kind = QStringLiteral("kreta_master_teachers"),
                      .source_row_id = QStringLiteral("T!3"), .target_id = QStringLiteral("t2")},
                     {.kind = ImportOperationKind::Create, .entity_kind = QStringLiteral("kreta_master_teachers"),
                      .source_row_id = QStringLiteral("T!2"), .target_id = QStringLiteral("t1"),
                      .values = {{QStringLiteral("name"), QStringLiteral("Kiss Anna")}}}},
      .identity_decisions = {{.source_row_id = QStringLiteral("T!3"), .status = QStringLiteral("exact"),
                              .target_id = QStringLiteral("t2")},
                             {.source_row_id = QStringLiteral("T!2"), .status = QStringLiteral("new")}},
      .diagnostic_summary = {{QStringLiteral("text_too_long:error"), 1}},
      .preview_fingerprint = QString(64, u'c'),
      .created_at = created_at,
      .fingerprint = QString()});
}

TEST(ImportPlanRecord, IsReproducibleOnlyWithItsOwnCreationTime) {
  // A fixed UTC time keeps the fingerprint independent of the clock and zone of the machine, and
  // gives the +00:00 offset expected in the JSON below.
  const QDateTime created_at(QDate(2026, 9, 1), QTime(8, 30), Qt::UTC);
  const ImportPlan plan = sample_plan(created_at);
  EXPECT_EQ(plan.fingerprint.size(), 64);
  EXPECT_EQ(plan.operations.front().source_row_id, QStringLiteral("T!2"));
  EXPECT_EQ(plan.identity_decisions.front().source_row_id, QStringLiteral("T!2"));
  const ImportPlan rebuilt = sample_plan(created_at);
  EXPECT_EQ(rebuilt, plan);
  // The creation time is part of the fingerprinted content, so one second is enough to change it.
  // Rebuilding a plan to compare it therefore needs the stored time, not the current one.
  EXPECT_NE(sample_plan(created_at.addSecs(1)).fingerprint, plan.fingerprint);
  // The fingerprint covers the record with an empty fingerprint, so fingerprinting the
  // finished plan again gives the same text.
  EXPECT_EQ(fingerprinted_plan(plan).fingerprint, plan.fingerprint);
  EXPECT_TRUE(canonical_data(plan).json().contains("\"created_at\":{\"$iso\":\"2026-09-01T08:30:00+00:00\"}"));
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

TEST(ProjectRevision, FollowsContentButNotChangeTimes) {
  ProjectAggregate project = sample::sample_project();
  // Taken before any change, as the baseline for both comparisons below.
  const QString revision = project_revision(project);
  EXPECT_EQ(revision.size(), 64);
  project.metadata.updated_at = QStringLiteral("2031-01-01T00:00:00+00:00");
  // If the change time counted, saving unchanged content under a new time would look like a
  // different project, and a plan's expected revision would no longer match.
  EXPECT_EQ(project_revision(project), revision);
  project.metadata.display_name += QStringLiteral(" (másolat)");
  EXPECT_NE(project_revision(project), revision);
}

}  // namespace
}  // namespace zorvek

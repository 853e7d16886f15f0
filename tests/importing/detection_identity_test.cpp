/*
 * Checks the two decisions an import takes before using a workbook's rows: which kind of export it
 * is, and which existing entity a row stands for. The detection tests feed a DetectionRegistry
 * with recognizers of fixed scores, so that only its own rules decide the outcome. The identity
 * tests run requests against a small set of teachers with deliberately overlapping identifiers and
 * names. Both sides favour an open answer, Ambiguous or Unknown or Unresolved, over a weakly
 * founded match.
 */
#include "importing/detection.h"
#include "importing/identity.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

// A recognizer that answers with a fixed verdict.
class FixedRecognizer : public SourceRecognizer {
 public:
  // The score, the structural flag and the missing list reach the registry unchanged through
  // recognize, so a test can spoil one condition and leave the others met.
  FixedRecognizer(QString id, SourceKind kind, double score, bool structural = true, QStringList missing = {})
      : id_(std::move(id)), contract_(source_contract_id(kind, QStringLiteral("1"))), score_(score),
        structural_(structural), missing_(std::move(missing)) {}
  QString recognizer_id() const override { return id_; }
  SourceContractId supported_contract() const override { return contract_; }
  // Shared by all fixed recognizers: a score of 0.7 still qualifies, 0.69 does not.
  double minimum_score() const override { return 0.7; }
  // The workbook is ignored, which is why the tests can pass an empty WorkbookDescriptor. The
  // candidate carries contract_, not the result of supported_contract, and the Liar class below
  // relies on that difference.
  RecognitionCandidate recognize(const WorkbookDescriptor&) const override {
    return recognition_candidate(contract_, score_,
                                 {recognition_evidence(QStringLiteral("header.name"), 1.0, QStringLiteral("k"), structural_)},
                                 missing_);
  }

 private:
  QString id_;
  SourceContractId contract_;
  double score_;
  bool structural_;
  QStringList missing_;
};

// Each call builds its own registry with a margin of 0.05, so the same ids can be used again from
// one call to the next.
DetectionResult detect_with(const std::vector<std::shared_ptr<const SourceRecognizer>>& recognizers) {
  DetectionRegistry registry(0.05);
  for (const auto& recognizer : recognizers) registry.register_recognizer(recognizer);
  return registry.detect(WorkbookDescriptor{});
}

std::shared_ptr<const SourceRecognizer> fixed(const char* id, SourceKind kind, double score, bool structural = true,
                                              QStringList missing = {}) {
  return std::make_shared<FixedRecognizer>(QString::fromLatin1(id), kind, score, structural, std::move(missing));
}

TEST(Detection, DecidesByScoreMinimumEvidenceAndMargin) {
  struct Case {
    const char* title;
    double first;
    double second;
    DetectionStatus status;
  };
  const Case cases[] = {
      {"1.0 against 0.95 is just more than the margin apart", 1.0, 0.95, DetectionStatus::Matched},
      {"0.95 against 0.90 is just less than the margin apart", 0.95, 0.90, DetectionStatus::Ambiguous},
      {"0.85 against 0.80", 0.85, 0.80, DetectionStatus::Ambiguous},
      {"0.75 against 0.70", 0.75, 0.70, DetectionStatus::Matched},
      {"equal scores", 0.775, 0.775, DetectionStatus::Ambiguous},
  };
  for (const Case& c : cases) {
    const DetectionResult result = detect_with({fixed("kreta_master_teachers.v1", SourceKind::KretaMasterTeachers, c.first),
                                                fixed("kreta_master_classes.v1", SourceKind::KretaMasterClasses, c.second)});
    EXPECT_EQ(result.status, c.status) << c.title;
    // Both candidates are reported whatever the status, so the runner-up stays visible after a
    // match.
    EXPECT_EQ(result.candidates.size(), 2u) << c.title;
  }
  // "b" is registered first, yet "a" has to come first in the result: equal scores are not left in
  // registration order.
  const DetectionResult tie = detect_with({fixed("b", SourceKind::KretaMasterTeachers, 0.8),
                                           fixed("a", SourceKind::KretaMasterClasses, 0.8)});
  EXPECT_EQ(tie.candidates.front().source_contract.source_kind, SourceKind::KretaMasterClasses);
  EXPECT_EQ(tie.candidates.front().recognizer_id, QStringLiteral("a"));
  // The margin counts only between the first two, here 1.0 against 0.8. That the second and third
  // are just 0.02 apart does not make the result ambiguous.
  const DetectionResult third = detect_with({fixed("a", SourceKind::KretaMasterTeachers, 1.0),
                                             fixed("b", SourceKind::KretaMasterClasses, 0.8),
                                             fixed("c", SourceKind::KretaMasterRooms, 0.78)});
  EXPECT_EQ(third.status, DetectionStatus::Matched);
  EXPECT_EQ(third.candidates.size(), 3u);
}

TEST(Detection, DropsCandidatesWithoutStructureOrWithMissingRequirements) {
  // The baseline: a lone candidate exactly at the minimum score matches, as there is no second one
  // to keep a margin from.
  EXPECT_EQ(detect_with({fixed("a", SourceKind::KretaMasterTeachers, 0.7)}).status, DetectionStatus::Matched);
  // Even a full score does not help when none of the evidence is structural. The candidate is
  // dropped from the list altogether, not just ranked lower.
  const DetectionResult weak = detect_with({fixed("a", SourceKind::KretaMasterTeachers, 1.0, false)});
  EXPECT_EQ(weak.status, DetectionStatus::Unknown);
  EXPECT_TRUE(weak.candidates.empty());
  // A single missing requirement outweighs both the full score and the structural evidence.
  const DetectionResult missing =
      detect_with({fixed("a", SourceKind::KretaMasterTeachers, 1.0, true, {QStringLiteral("name")})});
  EXPECT_EQ(missing.status, DetectionStatus::Unknown);
  EXPECT_EQ(detect_with({fixed("a", SourceKind::KretaMasterTeachers, 0.69)}).status, DetectionStatus::Unknown);
}

TEST(Detection, RefusesBadRegistrationsAndForeignContracts) {
  DetectionRegistry registry;
  // The id is trimmed on registration, so this one and the unpadded id below count as the same,
  // and the error message quotes the trimmed form.
  registry.register_recognizer(fixed(" kreta_master_rooms.v1 ", SourceKind::KretaMasterRooms, 1.0));
  try {
    registry.register_recognizer(fixed("kreta_master_rooms.v1", SourceKind::KretaMasterRooms, 1.0));
    FAIL() << "accepted a repeated id";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Duplicate recognizer_id: kreta_master_rooms.v1");
  }
  // After trimming, an id of blanks is empty and is refused.
  EXPECT_THROW(registry.register_recognizer(fixed("  ", SourceKind::KretaMasterRooms, 1.0)), std::logic_error);
  // The margin 1.5, the evidence value 1.1 and the score -0.1 all lie outside the range 0 to 1.
  // The last two are refused while the evidence or candidate is being made, before a registry sees
  // them.
  EXPECT_THROW(DetectionRegistry(1.5), std::logic_error);
  EXPECT_THROW(recognition_evidence(QStringLiteral("k"), 1.1, QStringLiteral("m"), true), std::logic_error);
  EXPECT_THROW(recognition_candidate(source_contract_id(SourceKind::KretaMasterRooms, QStringLiteral("1")), -0.1, {}),
               std::logic_error);

  // Declares the teachers contract, while the inherited recognize still answers with the rooms
  // contract given to the constructor. Registration accepts it, since the contradiction shows only
  // once detect compares the answer with the declared contract.
  class Liar : public FixedRecognizer {
   public:
    Liar() : FixedRecognizer(QStringLiteral("liar"), SourceKind::KretaMasterRooms, 1.0) {}
    SourceContractId supported_contract() const override {
      return source_contract_id(SourceKind::KretaMasterTeachers, QStringLiteral("1"));
    }
  };
  DetectionRegistry lied_to;
  lied_to.register_recognizer(std::make_shared<Liar>());
  EXPECT_THROW(lied_to.detect(WorkbookDescriptor{}), std::logic_error);
}

// The overlaps drive the cases below. t2 and t1 share an education identifier and are listed out
// of order, which shows that candidates come back sorted by id. t2 and t3 have the same name apart
// from case. t4 has neither a name nor identifiers, so only an approved mapping can reach it.
std::vector<EntityIdentity> teachers() {
  return {{.target_id = QStringLiteral("t2"), .education_identifier = QStringLiteral("7001"),
           .display_name = QStringLiteral("Kiss Anna")},
          {.target_id = QStringLiteral("t1"), .education_identifier = QStringLiteral("7001"),
           .display_name = QStringLiteral("Nagy Béla")},
          {.target_id = QStringLiteral("t3"), .external_identifier = QStringLiteral("E9"),
           .institution_scope = QStringLiteral("i"), .school_year_scope = QStringLiteral("2025/2026"),
           .display_name = QStringLiteral("KISS ANNA")},
          {.target_id = QStringLiteral("t4"), .display_name = QString()}};
}

// Names may suggest candidates but never set target_id. An approved mapping is looked at before
// the identifiers, and if its target is gone the request stays Unresolved instead of falling back
// to them.
TEST(IdentityResolution, NeverMatchesByNameAlone) {
  struct Case {
    const char* title;
    IdentityRequest request;
    IdentityStatus status;
    std::optional<QString> target;
    QStringList candidates;
    const char* matched_by;
    const char* key;  // of the one diagnostic, empty for none
  };
  // T!6 and T!7 differ only in the school-year scope. With it the external identifier counts as
  // stable evidence, so not finding it means a New entity; without it only the name is left and
  // the result is Ambiguous. Both offer t2 and t3, because "kiss  anna" is compared without regard
  // to case or the doubled space.
  const Case cases[] = {
      {"a shared education identifier",
       {.source_row_id = QStringLiteral("T!2"), .education_identifier = QStringLiteral("7001")},
       IdentityStatus::Ambiguous, std::nullopt, {"t1", "t2"}, "education_identifier", "import.identity.ambiguous"},
      {"an approval of a missing entity wins over an exact identifier",
       {.source_row_id = QStringLiteral("T!3"), .education_identifier = QStringLiteral("7001"),
        .approved_mapping_target_id = QStringLiteral("gone")},
       IdentityStatus::Unresolved, std::nullopt, {}, "", "import.identity.approved_mapping_missing"},
      {"an approval of an existing entity",
       {.source_row_id = QStringLiteral("T!4"), .approved_mapping_target_id = QStringLiteral("t4")},
       IdentityStatus::Exact, QStringLiteral("t4"), {}, "approved_mapping", ""},
      {"a scoped external identifier",
       {.source_row_id = QStringLiteral("T!5"), .external_identifier = QStringLiteral("E9"),
        .institution_scope = QStringLiteral("i"), .school_year_scope = QStringLiteral("2025/2026")},
       IdentityStatus::Exact, QStringLiteral("t3"), {}, "scoped_external_identifier", ""},
      {"stable evidence that finds nothing offers the namesakes",
       {.source_row_id = QStringLiteral("T!6"), .external_identifier = QStringLiteral("E1"),
        .institution_scope = QStringLiteral("i"), .school_year_scope = QStringLiteral("2025/2026"),
        .display_name = QStringLiteral("kiss  anna")},
       IdentityStatus::New, std::nullopt, {"t2", "t3"}, "stable_identifier_not_found", ""},
      {"without its school-year scope the identifier is no evidence",
       {.source_row_id = QStringLiteral("T!7"), .external_identifier = QStringLiteral("E1"),
        .institution_scope = QStringLiteral("i"), .display_name = QStringLiteral("kiss  anna")},
       IdentityStatus::Ambiguous, std::nullopt, {"t2", "t3"}, "name_suggestion_only", "import.identity.ambiguous"},
      {"nothing at all",
       {.source_row_id = QStringLiteral("T!8"), .display_name = QStringLiteral("Senki")},
       IdentityStatus::Unresolved, std::nullopt, {}, "", "import.identity.stable_identifier_required"},
  };
  const IdentityResolver resolver(teachers());
  for (const Case& c : cases) {
    const IdentityResolution result = resolver.resolve(c.request);
    EXPECT_EQ(result.status, c.status) << c.title;
    EXPECT_EQ(result.target_id, c.target) << c.title;
    EXPECT_EQ(result.candidate_ids, c.candidates) << c.title;
    // An absent matched_by is read as empty, which is how the table writes "matched by nothing".
    EXPECT_EQ(result.matched_by.value_or(QString()), QString::fromLatin1(c.matched_by)) << c.title;
    // Exact and New results carry no diagnostic; the Ambiguous and Unresolved ones carry exactly
    // one, tied to the source row.
    if (*c.key == '\0') {
      EXPECT_TRUE(result.diagnostics.empty()) << c.title;
    } else {
      // ASSERT leaves the test on failure, which protects the access to element 0 below.
      ASSERT_EQ(result.diagnostics.size(), 1u) << c.title;
      EXPECT_EQ(result.diagnostics[0].message_key, QString::fromLatin1(c.key)) << c.title;
      EXPECT_EQ(result.diagnostics[0].scope, DiagnosticScope::Identity);
      EXPECT_EQ(result.diagnostics[0].source_row_id, c.request.source_row_id);
    }
  }
  // The free function takes the entities directly and must report the same ambiguity. The details
  // hold the number of candidates, 2 for t1 and t2, as a qint64, followed by the kind of evidence;
  // the comparison includes their order.
  const IdentityResolution shared = resolve_identity({.source_row_id = QStringLiteral("x"),
                                                      .education_identifier = QStringLiteral("7001")},
                                                     teachers());
  EXPECT_EQ(shared.diagnostics[0].details,
            (ImportItems{{QStringLiteral("candidate_count"), qint64{2}},
                         {QStringLiteral("matched_by"), QStringLiteral("education_identifier")}}));
}

TEST(IdentityEvidence, SkipsExportPlaceholders) {
  // The order of this list is the order of preference: the first field with a usable value wins.
  const QStringList fields{QStringLiteral("education_identifier"), QStringLiteral("external_identifier")};
  const auto evidence_of = [&](const QString& first, const QString& second) {
    return usable_identity_evidence({{QStringLiteral("education_identifier"), first},
                                     {QStringLiteral("external_identifier"), second}},
                                    fields);
  };
  // Placeholders are recognized in any of these spellings, upper or lower case. The second field
  // is empty, so nothing can stand in for the rejected first one.
  for (const char16_t* placeholder : {u"n/a", u"NINCS ADAT", u"\u2014", u"-", u"Nem ismert", u"  ", u"--", u"NA"}) {
    EXPECT_FALSE(evidence_of(QString::fromUtf16(placeholder), QString()).has_value())
        << QString::fromUtf16(placeholder).toStdString();
  }
  // A placeholder does not end the search: the next field is used, with its value trimmed from "
  // 12A " to "12A".
  EXPECT_EQ(evidence_of(QStringLiteral("n/a"), QStringLiteral(" 12A ")),
            std::make_pair(QStringLiteral("external_identifier"), QStringLiteral("12A")));
  EXPECT_EQ(evidence_of(QStringLiteral("7001"), QStringLiteral("12A"))->first, QStringLiteral("education_identifier"));
  // A scalar without a value is no evidence, and a listed field that is absent from the items is
  // passed over.
  EXPECT_FALSE(usable_identity_evidence({{QStringLiteral("education_identifier"), ImportScalar()}}, fields).has_value());
}

}  // namespace
}  // namespace zorvek

// The wizard's step and decision tables and the sentences it reports an import with.
#include "editing_session/import_wizard_texts.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(ImportWizardTexts, StepTablesNameThreeStepsEachInOrder) {
  // Stops the test if the size is wrong, because the lines below index into the table.
  ASSERT_EQ(STEPS.size(), 3);
  EXPECT_EQ(STEPS[0].first, QStringLiteral("Előnézet és javítás"));
  EXPECT_EQ(STEPS[1].second, QStringLiteral("Mit fogunk importálni?"));
  EXPECT_EQ(STEPS[2].first, QStringLiteral("Eredmény"));
  ASSERT_EQ(TTF_STEPS.size(), 3);
  EXPECT_EQ(TTF_STEPS[0].first, QStringLiteral("Hatókör és feldolgozás"));
  EXPECT_EQ(TTF_STEPS[1].first, QStringLiteral("Csoportkapcsolatok"));
  EXPECT_EQ(TTF_STEPS[2].second, QStringLiteral("Végső ellenőrzés az importálás előtt"));
}

TEST(ImportWizardTexts, DecisionSelectorStartsWithNoChoiceAndOffersEachActionOnce) {
  ASSERT_EQ(ACTION_LABELS.size(), 5);
  EXPECT_EQ(ACTION_LABELS[0].first, QStringLiteral("Válassz döntést"));
  // The first entry has a label but no action, so a row left at it has no decision yet and cannot
  // be mistaken for one of the four real choices.
  EXPECT_FALSE(ACTION_LABELS[0].second.has_value());
  const std::vector<std::pair<QString, ImportAction>> expected{
      {QStringLiteral("Új adatként létrehozás"), ImportAction::Create},
      {QStringLiteral("A meglévő adat használata"), ImportAction::Link},
      {QStringLiteral("A meglévő adat frissítése"), ImportAction::Update},
      {QStringLiteral("Ezt a sort kihagyom"), ImportAction::Skip}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The offset of one steps over the "no choice" entry: expected[0], Create, is compared with
    // ACTION_LABELS[1], and expected[3], Skip, with ACTION_LABELS[4].
    const auto& [label, action] = ACTION_LABELS[static_cast<qsizetype>(i) + 1];
    EXPECT_EQ(label, expected[i].first);
    EXPECT_EQ(action, expected[i].second) << label.toStdString();
  }
}

// Shared by the two tests below: both kinds of import report an unchanged project in the same
// words.
const QString UP_TO_DATE = QStringLiteral("Az import kész: a projekt már naprakész, nem történt változás.");

TEST(ImportWizardTexts, MasterSuccessCountsLinksAsChangesButNotSkips) {
  struct Case {
    ImportCommitSummary summary;
    QString message;
  };
  // In the first case four rows were skipped and one was rejected, yet nothing was written, so the
  // project counts as up to date. In the second, three links alone are enough for the success
  // sentence, although nothing was created or updated.
  const std::vector<Case> cases{
      {{.created = 0, .updated = 0, .linked = 0, .skipped = 4, .rejected = 1}, UP_TO_DATE},
      {{.created = 0, .updated = 0, .linked = 3}, QStringLiteral("Sikeres import: 0 létrehozva, 0 frissítve, 3 kapcsolva.")},
      {{.created = 2, .updated = 1, .linked = 0}, QStringLiteral("Sikeres import: 2 létrehozva, 1 frissítve, 0 kapcsolva.")},
  };
  for (const Case& c : cases) EXPECT_EQ(master_import_success_message(c.summary), c.message);
}

TEST(ImportWizardTexts, TeachingAssignmentSuccessSeesRemovalsAndMappingChanges) {
  struct Case {
    TeachingAssignmentCommitSummary summary;
    QString message;
  };
  // Deleted cards and changed mappings have no number of their own in the sentence, so those two
  // cases read as success with three zeros. That is intended: the project did change, and "up to
  // date" would be false. Seven unchanged assignments, on the other hand, are no change.
  const std::vector<Case> cases{
      {{.assignments_unchanged = 7}, UP_TO_DATE},
      {{.cards_deleted = 3},
       QStringLiteral("Sikeres tantárgyfelosztás-import: 0 törzsadat, 0 órakártya létrehozva, 0 frissítve.")},
      {{.mappings_changed = 1},
       QStringLiteral("Sikeres tantárgyfelosztás-import: 0 törzsadat, 0 órakártya létrehozva, 0 frissítve.")},
      {{.master_created = 2, .cards_created = 5, .cards_updated = 1},
       QStringLiteral("Sikeres tantárgyfelosztás-import: 2 törzsadat, 5 órakártya létrehozva, 1 frissítve.")},
  };
  for (const Case& c : cases) EXPECT_EQ(teaching_assignment_import_success_message(c.summary), c.message);
}

TEST(ImportWizardTexts, ResultTextsCarryTheirCountsAndFailureTextsTheirReasons) {
  // Five different counts, so that two numbers swapped in the sentence would be noticed.
  EXPECT_EQ(master_import_result_text({.created = 1, .updated = 2, .linked = 3, .skipped = 4, .rejected = 5}),
            QStringLiteral("Sikeres import. Létrehozva: 1, frissítve: 2, kapcsolva: 3, kihagyva: 4, elutasítva: 5."));
  // The text has three parts: that the import did not happen, the reason belonging to the code,
  // and that the project is unchanged with advice to check again.
  EXPECT_EQ(master_import_failure_text(QStringLiteral("stale_preview")),
            QStringLiteral("Az import nem történt meg. A projekt az előnézet elkészülte óta megváltozott. A projekt "
                           "változatlan maradt; ellenőrizd újra az előnézetet."));
  // A refusal of the project's own checks is told in its words, and no code is ever shown.
  EXPECT_EQ(master_import_failure_text(QStringLiteral("commit_failed"), QStringLiteral("A tanár neve már foglalt.")),
            QStringLiteral("Az import nem történt meg. A tanár neve már foglalt. A projekt változatlan maradt; "
                           "ellenőrizd újra az előnézetet."));
  // The same code without a detail text: there is then no sentence from the project to quote, and
  // the raw code must still not show through.
  EXPECT_FALSE(master_import_failure_text(QStringLiteral("commit_failed")).contains(QStringLiteral("commit_failed")));
  EXPECT_TRUE(master_import_failure_text(QStringLiteral("group_type_invalid")).contains(QStringLiteral("„Egyéb”")));
  EXPECT_FALSE(master_import_failure_text(QStringLiteral("group_type_invalid")).contains(QStringLiteral("(")));
  // Same frame as the master import, but the closing advice speaks of the import plan and not of
  // the preview.
  EXPECT_EQ(teaching_assignment_import_failure_text(QStringLiteral("plan_invalid")),
            QStringLiteral("Az import nem történt meg. Az importterv blokkoló hibát tartalmaz. A projekt változatlan "
                           "maradt; ellenőrizd újra az importtervet."));
}

TEST(ImportWizardTexts, AReviewRowSaysWhyItNeedsALookByItsFirstActionableReason) {
  // An empty list gives an empty text. In the third case "code_conflict" comes first but is passed
  // over, and the sentence is that of "duplicate_source_identity": the order of the codes matters
  // only among those with something to act on. The last code has no sentence of its own here and
  // gets the general one asking for a decision.
  const struct {
    QStringList codes;
    QString text;
  } cases[] = {
      {{}, QString()},
      {{QStringLiteral("name_suggestion_only")},
       QStringLiteral("A projektben már van ilyen nevű adat. Ha ugyanarról van szó, használd a meglévőt; ha nem, hozd "
                      "létre újként, vagy hagyd ki a sort.")},
      {{QStringLiteral("code_conflict"), QStringLiteral("duplicate_source_identity")},
       QStringLiteral("A táblázat egy másik sora ugyanezt az azonosítót hozza; a kettő közül csak az egyik importálható.")},
      {{QStringLiteral("group_classes_required")}, QStringLiteral("Ez a sor döntést igényel az importálás előtt.")},
  };
  for (const auto& c : cases) EXPECT_EQ(review_reason_text(c.codes), c.text) << c.codes.join(u',').toStdString();
}

// A refusal points at the workbook's row in words, not by the row's internal id.
TEST(ImportWizardTexts, ARefusalNamesTheSheetAndRowOfTheProblem) {
  // The row id joins sheet and row number with an exclamation mark. "Tanárok!2" has to come out as
  // sheet "Tanárok", row 2, followed by the name in quotes and the reason.
  const QString text = master_import_blocking_text(
      {{.source_row_id = QStringLiteral("Tanárok!2"), .name = QStringLiteral("Kiss Anna"), .reason = QStringLiteral("Foglalt.")}});
  EXPECT_TRUE(text.contains(QStringLiteral("• Tanárok 2. sor · „Kiss Anna”: Foglalt."))) << text.toStdString();
  // Searches the whole message, so the raw id may not turn up anywhere else in it either.
  EXPECT_FALSE(text.contains(u'!'));
}

}  // namespace
}  // namespace zorvek

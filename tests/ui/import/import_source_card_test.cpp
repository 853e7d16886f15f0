// The card of one import source or start path: the texts that follow from what it carries,
// and that only a contract card turns its button into a request.
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/import_source_card.h"
#include "ui_system/components/buttons.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The title, description, icon name and number are the same in each case, so any difference
// between the texts can come only from the carried choice.
TEST(ImportSourceCard, WhatACardCarriesDecidesItsTexts) {
  struct Case {
    const char* name;
    ImportSourceChoice carried;
    QString eyebrow;
    QString badge;
    QString badge_name;
    QString trust;
    QString source_kind;
    QString accessible_name;
  };
  // The choice is either a contract id or a start path. The teaching assignment contract is told
  // apart from the master data contracts, and only it gives the kind "assignment".
  const Case cases[] = {
      {"teaching assignments", KRETA_TEACHING_ASSIGNMENTS_V1.contract_id, "AJÁNLOTT · MINDEN EGYBEN", "TTF .xlsx",
       "Támogatott formátum: XLSX", "Csak a kivételek igényelnek döntést", "assignment", "Forrás importálása .xlsx fájlból"},
      {"quick", ImportStartPath::Quick, "GYORS BEVITEL", "Ctrl+V / .xlsx", "Támogatott források: vágólap és XLSX",
       "Csak a kivételek igényelnek döntést", "master", "Forrás importút"},
      {"detailed", ImportStartPath::Detailed, "ÖSSZETETT PROJEKT", "Minden forrás",
       "Támogatott források: vágólap és XLSX", "Előnézet a projekt módosítása előtt", "master", "Forrás importút"},
      {"master data", ROOMS_V1.contract_id, "TÖRZSADAT", ".xlsx", "Támogatott formátum: XLSX",
       "Előnézet a projekt módosítása előtt", "master", "Forrás importálása .xlsx fájlból"},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    ImportSourceCard card(test_case.carried, QStringLiteral("Forrás"), QStringLiteral("Leírás"),
                          QStringLiteral("rooms"), 4);
    EXPECT_EQ(card.eyebrow->text(), test_case.eyebrow);
    EXPECT_EQ(card.format_badge->text(), test_case.badge);
    EXPECT_EQ(card.format_badge->accessibleName(), test_case.badge_name);
    EXPECT_EQ(card.trust_label->text(), test_case.trust);
    // A start path card alone reports "master" here, while the quick card inside the import center
    // page reports "path"; the kind of a path card thus depends on where it is used.
    EXPECT_EQ(card.property("sourceKind").toString(), test_case.source_kind);
    EXPECT_EQ(card.accessibleName(), test_case.accessible_name);
    // The number 4 is padded to two digits, both in the label and in its accessible name.
    EXPECT_EQ(card.sequence_label->text(), "04");
    EXPECT_EQ(card.sequence_label->accessibleName(), "04. importforrás");
    EXPECT_EQ(card.button->toolTip(), "Forrás XLSX-fájl kiválasztása");
  }
}

TEST(ImportSourceCard, OnlyAContractCardRequestsAndADetachedButtonStopsDoingSo) {
  ImportSourceCard master(GROUPS_V1.contract_id, QStringLiteral("Csoportok"), QString(), QStringLiteral("groups"), 3);
  QSignalSpy master_requests(&master, &ImportSourceCard::requested);
  master.button->click();
  ASSERT_EQ(master_requests.count(), 1);
  EXPECT_EQ(master_requests.at(0).at(0).value<SourceContractId>(), GROUPS_V1.contract_id);
  // Detaching cuts only the link from the button to the request. The button can still be clicked,
  // so its owner can give it another action, and the count must stay at 1.
  master.detach_button_from_request();
  master.button->click();
  EXPECT_EQ(master_requests.count(), 1);

  // A start path has no contract id to send, so the card stays silent and whoever owns it must
  // connect the button itself.
  ImportSourceCard path(ImportStartPath::Detailed, QStringLiteral("Részletes"), QString(), QStringLiteral("settings"), 3);
  QSignalSpy path_requests(&path, &ImportSourceCard::requested);
  path.button->click();
  EXPECT_EQ(path_requests.count(), 0);
}

}  // namespace
}  // namespace zorvek::testing

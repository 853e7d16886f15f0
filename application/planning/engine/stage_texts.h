#pragma once

#include <QString>

// The Hungarian texts the planning phases show the user, in one place: the stages of the
// progress display and the notes a placed card carries in the plan proposal. The progress
// display and the proposal show them unchanged, the proposal explains a note by its words
// (ui/planning/planning_texts.cpp), and the tests wait for a stage by its text; several
// phases report the same stage. Texts made from counts, and those a phase picks by kind,
// stay with the code that makes them.
namespace zorvek::stage_texts {

// The construction.
inline const QString PREPARING_STAGE = QStringLiteral("Órarendi adatok előkészítése");
inline const QString PLACING_STAGE = QStringLiteral("Az órák helyének összeállítása");
inline const QString PLACING_GOES_ON_STAGE = QStringLiteral("A használható órák elhelyezése folytatódik");
inline const QString LINKED_PLACING_STAGE = QStringLiteral("A kapcsolódó órák helyének összeállítása");
inline const QString GLOBAL_COMPLETE_STAGE =
    QStringLiteral("Az első teljes jelölt elkészült; hiteles ellenőrzés következik");
inline const QString GLOBAL_PARTIAL_STAGE =
    QStringLiteral("A legjobb globális részterv elkészült; a kimaradó órák javítása következik");
inline const QString CARD_BY_CARD_STAGE = QStringLiteral("A tervezés a kártyánként előrehaladó módszerrel folytatódik");
inline const QString FIRST_PLAN_CHECK_STAGE = QStringLiteral("Az első terv hiteles ellenőrzése");

// The repairs of what the construction left off the grid.
inline const QString REPAIR_STAGE = QStringLiteral("Javító helycserék keresése");
inline const QString ONE_STEP_REPAIR_NOTE = QStringLiteral("Egylépéses helycsere");
inline const QString TWO_STEP_REPAIR_NOTE = QStringLiteral("Kétlépéses javító lánc");
inline const QString PREVIEW_ONE_STEP_REPAIR_NOTE = QStringLiteral("Egylépéses előnézeti helycsere");
inline const QString PREVIEW_TWO_STEP_REPAIR_NOTE = QStringLiteral("Kétlépéses előnézeti visszakeresés");
inline const QString COVERAGE_STAGE = QStringLiteral("A kimaradó órák globális visszarendezése");
inline const QString COVERAGE_NOTE = QStringLiteral("Globális lefedettség-javítás");
inline const QString EJECTION_STAGE = QStringLiteral("A kimaradó órák helyének felszabadítása cserékkel");
inline const QString EJECTION_NOTE = QStringLiteral("Cserés javítás");

// The quality of a plan.
inline const QString FIRST_COMPLETE_PLAN_STAGE = QStringLiteral("Az első teljes órarendi terv elkészült");
inline const QString FINE_TUNING_STAGE = QStringLiteral("Az elkészült órarend finomhangolása");
inline const QString PARTIAL_PLAN_GAPS_STAGE = QStringLiteral("A szabályos részterv lyukasóráinak csökkentése");
inline const QString GAP_CLOSING_STAGE =
    QStringLiteral("A tanulói lyukasórák zárása és a tanári napi minimumok teljesítése");
inline const QString GAP_CLOSING_NOTE = QStringLiteral("Lyukasóra zárása");
inline const QString COMPACTNESS_STAGE = QStringLiteral("Az órarend tömörítése áthelyezésekkel és cserékkel");
inline const QString COMPACTNESS_NOTE = QStringLiteral("Tömörítés cserékkel");
inline const QString AFTER_SOURCE_COMPACTION_STAGE = QStringLiteral("A tanórák utáni foglalkozások tömörítése");
inline const QString BATCH_COMPACTION_NOTE = QStringLiteral("Terv utáni tömörítés");
inline const QString CLASS_DAY_BLOCK_STAGE = QStringLiteral("Osztálynapok előrehúzása");
inline const QString CLASS_DAY_BLOCK_NOTE = QStringLiteral("Osztálynap előrehúzása");
inline const QString CLASS_GAP_SWAP_STAGE = QStringLiteral("Osztályok lyukasóráinak célzott javítása");
inline const QString CLASS_GAP_SWAP_NOTE = QStringLiteral("Lyukasóra vagy késői napkezdés javítása");
inline const QString TEACHER_GAP_STAGE = QStringLiteral("Tanári lyukasórák csökkentése cserékkel");
inline const QString TEACHER_GAP_SWAP_NOTE = QStringLiteral("Tanári lyukasóra javítása cserével");
inline const QString TEACHER_GAP_RELOCATION_NOTE = QStringLiteral("Tanári lyukasóra javítása áthelyezéssel");
inline const QString DAILY_BALANCE_STAGE = QStringLiteral("Osztályok napi óraszámának kiegyenlítése");
inline const QString DAILY_BALANCE_NOTE = QStringLiteral("Napi óraszámok kiegyenlítése");
inline const QString DAILY_BALANCE_EXCHANGE_NOTE = QStringLiteral("Napi óraszámok kiegyenlítő cseréje");
inline const QString GLOBAL_BALANCE_STAGE = QStringLiteral("Az osztálynapok tömörítése elkészült");
inline const QString GLOBAL_BALANCE_NOTE = QStringLiteral("Lyukasórák és késői napkezdések globális csökkentése");

// A phase's note with the message of the preview that took the card after it; the proposal
// reads a note part by part at the " · ".
inline QString note_with(const QString& note, const QString& message) {
  return message.isEmpty() ? note : note + QStringLiteral(" · ") + message;
}

}  // namespace zorvek::stage_texts

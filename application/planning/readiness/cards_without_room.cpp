/*
 * Finds the cards that have no room and supplies the Hungarian texts about them. The count is
 * taken from the id list, so the two agree, and both longer texts end with the same advice on
 * where rooms are given.
 */
#include "application/planning/readiness/cards_without_room.h"

namespace zorvek {

QStringList card_ids_without_room(const ProjectAggregate& project, const QStringList& card_ids) {
  QStringList roomless;
  for (const QString& id : card_ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    // Ids the project does not hold are skipped, while repeated ones are kept: for a, a, b with a
    // roomless and b unknown, the list is a, a and the count 2.
    if (card != nullptr && card->all_room_ids().isEmpty()) roomless.push_back(id);
  }
  return roomless;
}

int cards_without_room(const ProjectAggregate& project, const QStringList& card_ids) {
  return static_cast<int>(card_ids_without_room(project, card_ids).size());
}

QString where_rooms_are_given_text() {
  return QStringLiteral("Helyiséget az Adatok · Órakártyák lapon adhatsz nekik: szűrd a kártyákat, majd „Szűrt "
                        "kártyák módosítása” · „Terem módosítása”.");
}

QString cards_without_room_title() { return QStringLiteral("Helyiség nélküli órák"); }

QString cards_without_room_meaning_text() {
  return QStringLiteral("A „%1” sor nem szűk feltétel: ezek az órák helyiség nélkül kerülnek az órarendbe, "
                        "emiatt a tervezés nem tart tovább, és egy óra sem marad elhelyezetlen. ")
             .arg(cards_without_room_title()) +
         where_rooms_are_given_text();
}

QString cards_without_room_text(int count) {
  if (count <= 0) return {};
  return QStringLiteral("%1 órának nincs helyisége. ").arg(count) + where_rooms_are_given_text();
}

}  // namespace zorvek

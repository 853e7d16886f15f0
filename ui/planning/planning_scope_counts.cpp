/*
 * Builds a planning scope from a choice made in the interface and puts scopes into Hungarian
 * words. The choice's key decides which field of the scope is filled, and the count text joins a
 * scope name, its number of cards, the project's total and any note on cards without a room. The
 * suffix after the total is worked out from the number's last spoken word.
 */
#include "ui/planning/planning_scope_counts.h"

#include "domain/hungarian_article.h"
#include "sorting/hungarian_natural_key.h"

#include <algorithm>

namespace zorvek {
namespace {

// The elative ending of a number as it is read aloud: its last spoken word decides between
// the back-vowel "-ból" and the front-vowel "-ből".
QString number_elative_ending(int number) {
  // The tests go from the largest round unit down, because a round number ends in that unit's
  // name: 2000000 stops at millió, 5000 at ezer, 300 at száz. In another order 1000000 would be
  // caught by the test for 1000 and get "ből".
  if (number == 0) return QStringLiteral("ból");  // nulla
  if (number % 1000000 == 0) return QStringLiteral("ból");  // millió
  if (number % 1000 == 0) return QStringLiteral("ből");  // ezer
  const int below_thousand = number % 1000;
  if (below_thousand % 100 == 0) return QStringLiteral("ból");  // száz
  const int below_hundred = below_thousand % 100;
  // tíz, húsz, harminc, negyven, ötven, hatvan, hetven, nyolcvan, kilencven
  static constexpr bool TENS_BACK[10] = {false, false, true, true, false, false, true, false, true, false};
  // egy, kettő, három, négy, öt, hat, hét, nyolc, kilenc
  static constexpr bool UNITS_BACK[10] = {false, false, false, true, false, false, true, false, true, false};
  // A whole ten reads the tens table, any other number its last digit: 50 reads TENS_BACK[5] and
  // gives "ből", 96 reads UNITS_BACK[6] and gives "ból". Index 0 is not read, since whole hundreds
  // have returned above.
  const bool back = below_hundred % 10 == 0 ? TENS_BACK[below_hundred / 10] : UNITS_BACK[below_hundred % 10];
  return back ? QStringLiteral("ból") : QStringLiteral("ből");
}

}  // namespace

// The ids go only into the list that matches the key, so ids passed along with "project" or "view"
// have no effect. "profile" with an empty viewed profile leaves the id lists empty.
PlanningScope planning_scope_of_choice(const QString& key, const QStringList& ids, bool unplaced_only,
                                       const QString& viewed_profile_id) {
  PlanningScope fields{.whole_project = key == QLatin1String("project"),
                       .current_view = key == QLatin1String("view"),
                       .unplaced_only = unplaced_only};
  if (key == QLatin1String("selected")) fields.card_ids = ids;
  if (key == QLatin1String("classes")) fields.class_ids = ids;
  if (key == QLatin1String("groups")) fields.group_ids = ids;
  if (key == QLatin1String("teachers")) fields.teacher_ids = ids;
  if (key == QLatin1String("rooms")) fields.room_ids = ids;
  if (key == QLatin1String("sites")) fields.site_ids = ids;
  if (key == QLatin1String("days")) fields.day_ids = ids;
  if (key == QLatin1String("profile") && !viewed_profile_id.isEmpty()) fields.profile_ids = {viewed_profile_id};
  return make_planning_scope(std::move(fields));
}

QString lessons_of_total_text(int count, int total) {
  const QString total_text = QString::number(total);
  return QStringLiteral("%1 óra %2 %3-%4")
      .arg(QString::number(count), hungarian_article(total_text), total_text, number_elative_ending(total));
}

QString viewed_scope_name(const ProjectAggregate& project, const TimetableViewFilters& filters) {
  QStringList names;
  const auto add = [&names](const auto* entity) {
    // A filter whose entity is gone from the project, or has no name, adds nothing.
    if (entity != nullptr && !entity->name.isEmpty()) names.push_back(entity->name);
  };
  if (!filters.class_id.isEmpty()) add(project.classes.find(filters.class_id));
  if (!filters.group_id.isEmpty()) add(project.groups.find(filters.group_id));
  if (!filters.teacher_id.isEmpty()) add(project.teachers.find(filters.teacher_id));
  // This value is a marker and not a room id, so it is tested before the lookup.
  if (filters.room_id == QStringView(NO_ROOM_FILTER)) {
    names.push_back(QStringLiteral("terem nélkül"));
  } else if (!filters.room_id.isEmpty()) {
    add(project.rooms.find(filters.room_id));
  }
  if (!filters.subject_id.isEmpty()) add(project.subjects.find(filters.subject_id));
  return names.join(QStringLiteral(" · "));
}

QString planning_scope_count_text(const ProjectAggregate& project, const MaterializedPlanningScope& resolved,
                                  const QString& name, const QString& fallback_name) {
  QString shown = name;
  if (shown.isEmpty() && !resolved.class_ids.isEmpty() && resolved.class_ids.size() <= 3) {
    QStringList names;
    for (const QString& id : resolved.class_ids) {
      // Ids without a class in the project drop out; if none is left, the fallback name is used.
      if (const NamedEntity* school_class = project.classes.find(id)) names.push_back(school_class->name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      return hungarian_natural_key(a) < hungarian_natural_key(b);
    });
    shown = names.join(QStringLiteral(", "));
  }
  if (shown.isEmpty()) shown = fallback_name;
  QString text = QStringLiteral("%1 · %2").arg(
      shown, lessons_of_total_text(static_cast<int>(resolved.card_ids.size()),
                                   static_cast<int>(project.lesson_cards.size())));
  const QString rooms = cards_without_room_text(cards_without_room(project, resolved.card_ids));
  if (!rooms.isEmpty()) text += u'\n' + rooms;
  return text;
}

}  // namespace zorvek

#include "domain/card_class_ids.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zorvek {
namespace {

ProjectAggregate project_with_groups() {
  ProjectAggregate project;
  project.groups.insert_or_assign("g-sources",
                                  Group{.id = "g-sources", .class_id = "9a", .source_class_ids = {"9a", "9b"}});
  project.groups.insert_or_assign("g-own", Group{.id = "g-own", .class_id = "10c"});
  project.groups.insert_or_assign("g-none", Group{.id = "g-none"});
  return project;
}

struct ClassCase {
  const char* name;
  QStringList card_classes;
  std::optional<QString> group_id;
  QStringList expected;
};

// The full view lists a card once in each row these name, and the planner counts the card
// once in each class's day: the card's own classes lead, the group's follow, none twice.
TEST(CardClassIds, ListsTheCardsClassesThenItsGroupsEachOnce) {
  const ProjectAggregate project = project_with_groups();
  const std::vector<ClassCase> cases{
      {"no group", {"9a", "9b"}, std::nullopt, {"9a", "9b"}},
      {"group's source classes after the card's", {"9b"}, QString("g-sources"), {"9b", "9a"}},
      {"group without sources gives its own class", {"10a"}, QString("g-own"), {"10a", "10c"}},
      {"group without any class adds nothing", {"10a"}, QString("g-none"), {"10a"}},
      {"unknown group adds nothing", {"10a"}, QString("missing"), {"10a"}},
      // A card being edited can repeat a class or hold an empty id: each class still once.
      {"repeated and empty card classes", {"9a", "", "9b", "9b"}, QString("g-sources"), {"9a", "9b"}},
  };
  for (const ClassCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    LessonCard card;
    card.class_id = entry.card_classes.value(0);
    card.class_ids = entry.card_classes;
    card.group_id = entry.group_id;
    EXPECT_EQ(card_and_group_class_ids(project, card), entry.expected);
  }
}

}  // namespace
}  // namespace zorvek

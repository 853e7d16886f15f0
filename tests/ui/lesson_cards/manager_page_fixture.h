#pragma once

#include "domain/student_conflict_pairs.h"
#include "editing_session/lesson_card_manager_model.h"
#include "tests/editing_session/session_fixture.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"

#include <QItemSelectionModel>

#include <memory>

namespace zorvek::testing {

// The session school with classes "9.A" (k1) and "10.A" (k2) and teachers "Zsolt" (t1),
// "Aladár" (t2) and "Ábel" (t3):
// - a lesson structure "s" of three math cards "m1".."m3" of Zsolt in 9.A, two placed, "m2"
//   left out of planning, so its task row is mixed;
// - an imported art card "i1" of Aladár in 10.A in week A;
// - four group tasks of Ábel in 9.A, "ca1" and "ca2" in week A (groups "ga1", "ga2"),
//   "cb1" and "cb2" in week B (groups "gb1", "gb2"): an A/B bundle.
struct ManagerPageSchool : SessionSchool {
  ManagerPageSchool() {
    school.project.classes.mutable_at("k1").name = "9.A";
    school.add_class("k2");
    school.project.classes.mutable_at("k2").name = "10.A";
    school.project.teachers.mutable_at("t1").name = "Zsolt";
    school.project.teachers.mutable_at("t2").name = "Aladár";
    put(school.project.teachers, Teacher{.id = "t3", .name = "Ábel"});
    put(school.project.lesson_structures,
        LessonStructure{.id = "s", .display_name = "Matek hármas", .mode = "custom",
                        .required_weekly_weight_half_units = 6});
    for (int i = 1; i <= 3; ++i) {
      const QString id = QStringLiteral("m%1").arg(i);
      school.add_card(id, {});
      put(school.project.lesson_structure_occurrences,
          LessonStructureOccurrence{.id = "o" + id, .structure_id = "s", .lesson_card_id = id, .sort_order = i,
                                    .duration_units = 1, .weekly_weight_half_units = 2});
    }
    school.project.lesson_cards.mutable_at("m2").planning_enabled = false;
    school.place("m1", "d1", "l1");
    school.place("m2", "d2", "l2");
    LessonCard& imported = school.add_card("i1", {.teacher = "t2", .class_id = "k2", .subject = "art", .week_mode = "A"});
    imported.import_contract_kind = "kreta_teaching_assignment";
    imported.import_contract_version = 1;
    imported.import_assignment_hmac = QString(64, u'a');
    imported.import_unit_index = 1;
    for (const auto& [group, week] : {std::pair{"a1", "A"}, {"a2", "A"}, {"b1", "B"}, {"b2", "B"}}) {
      const QString group_id = QStringLiteral("g%1").arg(group);
      school.add_group(group_id, QStringLiteral("Csoport %1").arg(group), {"k1"});
      school.add_card(QStringLiteral("c%1").arg(group),
                      {.teacher = "t3", .subject = "art", .group = group_id, .week_mode = week});
    }
  }

  // A mandatory student conflict between the two week-A groups: the bundle test of the rule
  // service accepts the four groups, but linking them as parallel then contradicts the rule.
  void add_conflict_between_week_a_groups() {
    school.add_rule("conflict", STUDENT_CONFLICT_GROUP_RULE_TYPE.toString(), RuleTargets{.groups = {"ga1", "ga2"}});
  }

  LessonCardManagerPage& page() {
    if (!manager) manager = std::make_unique<LessonCardManagerPage>(open());
    return *manager;
  }

  // The page shown at the size.
  LessonCardManagerPage& shown_page(int width, int height) {
    LessonCardManagerPage& shown = page();
    shown.resize(width, height);
    shown.show();
    return shown;
  }

  // The rows that hold these cards, selected together in this order.
  void select_cards(const QStringList& card_ids) {
    LessonCardManagerPage& shown = page();
    QItemSelectionModel* selection = shown.table->selectionModel();
    selection->clearSelection();
    for (const QString& id : card_ids) {
      const int row = shown.model->row_for_card(id);
      selection->select(shown.model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }

  std::unique_ptr<LessonCardManagerPage> manager;
};

}  // namespace zorvek::testing

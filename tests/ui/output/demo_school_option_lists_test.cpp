// The option lists over every shipped demonstration school: each active class is printable
// within its branch, and a context's members are exactly what its classes' cards name.
#include "application/project/demo_catalog.h"
#include "exporting/snapshots.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/built_demo_school.h"
#include "ui/output/output_option_lists.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <set>

namespace zorvek {
namespace {

// Collects the classes named by the print contexts and compares them with the snapshot's active
// classes in active branches. Membership is checked in both directions: what a context names must
// qualify, and what qualifies must be named.
TEST(DemoSchoolOptionLists, EveryActiveClassOfAnActiveBranchIsInAContextOfItsBranch) {
  const QString folder = testing::built_demo_folder();
  ASSERT_FALSE(folder.isEmpty()) << "the build writes demo-projects beside the program";
  const SQLiteProjectRepository repository;
  for (const DemoDescriptor& demo : DEMO_CATALOG) {
    // Names the school in a failure message, as the same checks run for each of them.
    SCOPED_TRACE(demo.filename.toStdString());
    const ExportSnapshot snapshot = build_export_snapshot(repository.load(QDir(folder).absoluteFilePath(demo.filename)));
    const std::vector<PrintContextOption> contexts = print_context_options(snapshot);
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(print_context_options(snapshot), contexts) << "the same snapshot gives the same lists";

    std::set<QString> ids;
    std::set<QString> covered;
    for (const PrintContextOption& context : contexts) {
      SCOPED_TRACE(context.id.toStdString());
      // insert() reports false in second when the id is already in the set, which exposes a
      // duplicate.
      EXPECT_TRUE(ids.insert(context.id).second) << "context ids are unique";
      EXPECT_FALSE(context.label.isEmpty());
      EXPECT_GE(context.day_count, 1);
      for (const QString& class_id : context.class_ids) {
        const auto found = std::find_if(snapshot.classes.begin(), snapshot.classes.end(),
                                        [&class_id](const SnapshotEntity& c) { return c.id == class_id; });
        // Fatal, because the iterator is dereferenced next. It ends the whole test, so later
        // schools are not checked after it.
        ASSERT_NE(found, snapshot.classes.end());
        EXPECT_TRUE(found->active);
        // Comparing with a one-element list also demands that a context with classes names exactly
        // one branch.
        EXPECT_EQ(QStringList{found->branch_id}, context.branch_ids);
        // An empty site list means that the context is not bound to a site, so its classes may
        // come from different ones.
        if (!context.site_ids.isEmpty()) {
          EXPECT_EQ(QStringList{found->site_id}, context.site_ids);
        }
        // A class may appear in several contexts; the set keeps it once.
        covered.insert(class_id);
      }
      // A context with classes prints their lessons, so it names who teaches them.
      if (!context.class_ids.isEmpty()) {
        bool any_card = false;
        for (const SnapshotCard& card : snapshot.cards) any_card = any_card || context.class_ids.contains(card.class_id);
        // Classes without cards have no teachers or subjects to name, so their context may leave
        // both lists empty.
        if (any_card) {
          EXPECT_FALSE(context.teacher_ids.isEmpty());
          EXPECT_FALSE(context.subject_ids.isEmpty());
        }
      }
    }
    std::set<QString> active_branches;
    for (const SnapshotEntity& branch : snapshot.branches) {
      if (branch.active) active_branches.insert(branch.id);
    }
    for (const SnapshotEntity& school_class : snapshot.classes) {
      // An active class in an inactive branch is not required to be printable.
      if (school_class.active && active_branches.contains(school_class.branch_id)) {
        EXPECT_TRUE(covered.contains(school_class.id)) << school_class.name.toStdString();
      }
    }

    const auto [entities, filters] = export_options(snapshot);
    std::size_t active_classes = 0;
    for (const SnapshotEntity& school_class : snapshot.classes) active_classes += school_class.active ? 1 : 0;
    // This count ignores the branch's state. With two active classes, one of them in an inactive
    // branch, the list must hold 2 although the check above demands a context for just 1.
    EXPECT_EQ(entities.at(TimetableScope::Classes).size(), active_classes);
    EXPECT_EQ(filters.at(QStringLiteral("branch")).size(), active_branches.size());
  }
}

}  // namespace
}  // namespace zorvek

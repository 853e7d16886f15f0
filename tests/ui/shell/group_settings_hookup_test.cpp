#include "tests/ui/shell/window_fixture.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/data/data_center_page.h"
#include "ui/shell/workspace_pages.h"

namespace zorvek::testing {
namespace {

using GroupSettingsHookupTest = SchoolWindowFixture;

// Without the opener a selection of groups that is no A/B bundle could not be linked from the
// lesson-card manager at all.
TEST_F(GroupSettingsHookupTest, TheManagerCanOpenTheGroupSettings) {
  MainWindow& window = *window_;
  EXPECT_TRUE(static_cast<bool>(window.workspace_pages().data_center()->lesson_cards->open_group_parallel_settings));
}

}  // namespace
}  // namespace zorvek::testing

/*
 * Emits the announcement runtime's due signal by hand and checks both ends of the reaction: the
 * notice asked through the fixture's recorded answers, and the ids kept in the settings. The flag
 * given to make_window decides the outcome: with true the notice opens and its id is stored, with
 * false neither happens, so a later run can still show it.
 */
#include "tests/ui/shell/window_fixture.h"

#include "application/announcements/announcement_runtime.h"
#include "ui/shell/update_flow.h"

namespace zorvek::testing {
namespace {

Announcement due_announcement() {
  return Announcement{.id = QStringLiteral("tanev-2027"),
                      .title = QStringLiteral("Új tanév"),
                      .body = QStringLiteral("<b>Nem jelölés</b>, csak szöveg."),
                      .link_url = QString(),
                      .show_from = QDate(2026, 12, 1),
                      .show_until = QDate(2026, 12, 31)};
}

class AnnouncementFlowTest : public WindowFixture {};

TEST_F(AnnouncementFlowTest, ADueAnnouncementOpensAsANoticeAndIsRememberedAsShown) {
  MainWindow& window = make_window(true);
  ASSERT_NE(window.update_flow().announcement_runtime(), nullptr);
  // Nothing spins the event loop between the signal and the checks, so the notice and the stored
  // id must both be done when emit returns.
  emit window.update_flow().announcement_runtime()->announcementDue(due_announcement());
  EXPECT_TRUE(answers_.asked.contains(QStringLiteral("Új tanév")));
  EXPECT_TRUE(shown_ids(*settings_).contains(QStringLiteral("tanev-2027")));
}

TEST_F(AnnouncementFlowTest, WithoutPromptsAnAnnouncementStaysUnshownForALaterRun) {
  MainWindow& window = make_window(false);
  emit window.update_flow().announcement_runtime()->announcementDue(due_announcement());
  EXPECT_FALSE(answers_.asked.contains(QStringLiteral("Új tanév")));
  EXPECT_FALSE(shown_ids(*settings_).contains(QStringLiteral("tanev-2027")));
}

}  // namespace
}  // namespace zorvek::testing

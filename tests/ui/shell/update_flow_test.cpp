/*
 * Drives UpdateFlow by emitting the signals of its update and announcement runtimes directly, then
 * checks what reaches the user. RecordingFeedback stands in for the window: it supplies the
 * dialog's parent, says whether prompts are allowed and logs messages in order. Each flow works on
 * an ini file in a temporary folder, so what one test stores does not reach the next.
 */
#include "ui/shell/update_flow.h"

#include "application/announcements/announcement_runtime.h"
#include "application/project/settings_store.h"
#include "ui/updates/update_dialog.h"

#include "tests/support/offered_update.h"
#include "tests/ui/shell/recording_feedback.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek::testing {
namespace {

// An upper limit only: qWaitFor returns as soon as its condition holds.
constexpr int WAIT_MS = 5000;

// The flow over its own settings file and download folder; nothing here reaches the network,
// since no check is started.
class UpdateFlowFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  // The flow is given references to the settings and the feedback, so both must outlive it. A
  // second call replaces settings_, so the previous flow must be gone by then; the loops below
  // ensure this by keeping the flow local to one pass.
  std::unique_ptr<UpdateFlow> make_flow(RecordingFeedback& feedback,
                                        const QString& settings_name = QStringLiteral("beallitasok.ini")) {
    settings_ = std::make_unique<QSettingsStore>(
        std::make_unique<QSettings>(folder_.filePath(settings_name), QSettings::IniFormat));
    UpdateRuntimeOptions options;
    options.temp_root = folder_.filePath(QStringLiteral("letoltes"));
    return std::make_unique<UpdateFlow>(*settings_, feedback, [] { return false; }, std::move(options));
  }

  QTemporaryDir folder_;
  // Declared after folder_ and therefore destroyed first, so the settings file is closed before
  // its folder is removed.
  std::unique_ptr<QSettingsStore> settings_;
};

TEST_F(UpdateFlowFeedbackTest, AnOfferOpensTheDialogOverTheFeedbackOrWithoutPromptsOnlyReachesTheStatusLine) {
  for (const bool prompts : {true, false}) {
    SCOPED_TRACE(prompts);
    RecordingFeedback feedback(prompts);
    const std::unique_ptr<UpdateFlow> flow = make_flow(feedback);
    const UpdateManifestPtr manifest = offered_update_manifest();
    // The checks follow without an event loop in between, so the flow has to react within the
    // signal call itself.
    emit flow->runtime()->updateAvailable(manifest);
    if (prompts) {
      ASSERT_NE(flow->dialog(), nullptr);
      EXPECT_EQ(flow->dialog()->manifest(), manifest);
      EXPECT_EQ(flow->dialog()->parentWidget(), &feedback.parent);
      EXPECT_EQ(flow->pending_manifest(), nullptr);
      EXPECT_TRUE(feedback.events.isEmpty());
    } else {
      EXPECT_EQ(flow->dialog(), nullptr);
      EXPECT_EQ(feedback.events, QStringList{QStringLiteral("status: Új ZORVEK-verzió érhető el.")});
    }
  }
}

TEST_F(UpdateFlowFeedbackTest, AHeldOfferWaitsAndOpensOnceReleased) {
  RecordingFeedback feedback(true);
  const std::unique_ptr<UpdateFlow> flow = make_flow(feedback);
  // While offers are held, an incoming manifest is kept as pending with its timer active instead
  // of opening a dialog. Releasing lets the dialog open from the event loop, hence the wait, and
  // clears the pending manifest.
  flow->hold_offers();
  const UpdateManifestPtr manifest = offered_update_manifest();
  emit flow->runtime()->updateAvailable(manifest);
  EXPECT_EQ(flow->dialog(), nullptr);
  EXPECT_EQ(flow->pending_manifest(), manifest);
  EXPECT_TRUE(flow->pending_timer()->isActive());
  flow->release_offers();
  ASSERT_TRUE(QTest::qWaitFor([&] { return flow->dialog() != nullptr; }, WAIT_MS));
  EXPECT_EQ(flow->dialog()->manifest(), manifest);
  EXPECT_EQ(flow->pending_manifest(), nullptr);
}

TEST_F(UpdateFlowFeedbackTest, ADueAnnouncementIsMarkedAndHandedOnOnlyWithPrompts) {
  const Announcement announcement{.id = QStringLiteral("tanev-2027"),
                                  .title = QStringLiteral("Új tanév"),
                                  .body = QStringLiteral("Csak szöveg."),
                                  .link_url = QStringLiteral("https://zorvek.test/tanev"),
                                  .show_from = QDate(2026, 12, 1),
                                  .show_until = QDate(2026, 12, 31)};
  for (const bool prompts : {true, false}) {
    SCOPED_TRACE(prompts);
    RecordingFeedback feedback(prompts);
    // Each pass needs its own settings file. With a shared one, the id marked as shown in the
    // prompting pass would still be there in the silent pass, where it must be absent.
    const std::unique_ptr<UpdateFlow> flow =
        make_flow(feedback, prompts ? QStringLiteral("kerdez.ini") : QStringLiteral("csendes.ini"));
    QSignalSpy notices(flow.get(), &UpdateFlow::announcementNotice);
    emit flow->announcement_runtime()->announcementDue(announcement);
    EXPECT_EQ(shown_ids(*settings_).contains(announcement.id), prompts);
    ASSERT_EQ(notices.size(), prompts ? 1 : 0);
    if (prompts) {
      EXPECT_EQ(notices.at(0), (QVariantList{announcement.title, announcement.body, announcement.link_url}));
    }
    EXPECT_TRUE(feedback.events.isEmpty());
  }
}

TEST_F(UpdateFlowFeedbackTest, ALaunchFailureReleasesTheShutdownBeforeTheMessageReachesTheUser) {
  RecordingFeedback feedback(true);
  const std::unique_ptr<UpdateFlow> flow = make_flow(feedback);
  // Writes into the same log as the feedback, which makes the order of the signal and the messages
  // visible. The signal has to come first, ahead of the notice, the status line and the
  // notification.
  QObject::connect(flow.get(), &UpdateFlow::launchFailed, [&feedback] {
    feedback.events.push_back(QStringLiteral("launchFailed"));
  });
  emit flow->runtime()->launchFailed(QStringLiteral("A frissítő telepítő nem indítható el."));
  EXPECT_EQ(feedback.events, (QStringList{QStringLiteral("launchFailed"),
                                          QStringLiteral("notice: A frissítő telepítő nem indítható el."),
                                          QStringLiteral("status: A frissítő telepítő nem indítható el."),
                                          QStringLiteral("notify: A frissítés nem indítható")}));
}

}  // namespace
}  // namespace zorvek::testing

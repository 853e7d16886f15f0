#pragma once

#include "application/announcements/announcement_feed.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zorvek {

class SettingsStore;

inline constexpr char ANNOUNCEMENTS_SHOWN_KEY[] = "announcements/shown";
inline constexpr int ANNOUNCEMENT_REQUEST_TIMEOUT_MS = 15000;

// Everything a caller may replace; each empty member takes the release build's value.
struct AnnouncementRuntimeOptions {
  QNetworkAccessManager* network_manager = nullptr;  // default: one the runtime makes on its first start
  std::optional<QString> public_key_b64;             // default: the feed key; empty switches the feed off
  std::optional<QString> feed_url;                   // default: announcement_feed_url()
  std::optional<QStringList> allowed_hosts;          // default: the maker's update host
  std::optional<bool> release_build;                 // default: is_release_build()
};

// The ids ever shown on this user profile; empty parts of the stored text are skipped.
QSet<QString> shown_ids(const SettingsStore& settings);
// Adds one id to the stored ids (sorted, ";"-joined, without repetition) and writes it out now.
void mark_shown(SettingsStore& settings, const QString& identifier);

// One quiet request for the signed feed per program run; emits each verified announcement that
// is due today and was not shown before. Every failure ends silently with nothing shown.
class AnnouncementRuntime : public QObject {
  Q_OBJECT

 public:
  AnnouncementRuntime(SettingsStore& settings, QObject* parent = nullptr, AnnouncementRuntimeOptions options = {});

  // Whether a request was sent: never twice, never without a key, never in a development build.
  bool start();
  // Aborts the request in flight; its finish then shows nothing.
  void stop();
  // Verifies the feed and emits the announcements due on `today` (the local date by default).
  QList<Announcement> handle_feed(const QByteArray& raw, const std::optional<QDate>& today = std::nullopt);

 signals:
  void announcementDue(const zorvek::Announcement& announcement);

 private:
  void on_ready_read();
  void on_finished();

  SettingsStore& settings_;
  AnnouncementRuntimeOptions options_;
  QString public_key_b64_;
  QNetworkAccessManager* network_;
  QPointer<QNetworkReply> reply_;
  QByteArray body_;
  bool started_ = false;
};

}  // namespace zorvek

Q_DECLARE_METATYPE(zorvek::Announcement)

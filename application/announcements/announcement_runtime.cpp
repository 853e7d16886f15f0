/*
 * Fetches the signed feed once and signals the announcements that are due. start() sends the
 * request, on_ready_read gathers the body up to the size limit, and on_finished hands a complete
 * good answer to handle_feed, which verifies it, filters it by the stored ids and emits. reply_
 * marks the request in flight and body_ holds its bytes. Emitting does not mark anything: until
 * mark_shown stores the id, the announcement can come up again on the next run.
 */
#include "application/announcements/announcement_runtime.h"

#include "application/announcements/announcement_settings.h"
#include "application/project/settings_store.h"
#include "application/updates/update_release_settings.h"
#include "domain/sorted_texts.h"
#include "program_version.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

namespace zorvek {

QSet<QString> shown_ids(const SettingsStore& settings) {
  const QVariant stored = settings.value(QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY));
  // A store may hand a list back for a text with separators in it.
  const QStringList parts = stored.typeId() == QMetaType::QStringList
                                ? stored.toStringList()
                                : stored.toString().split(u';', Qt::SkipEmptyParts);
  QSet<QString> ids;
  for (const QString& part : parts) {
    if (!part.isEmpty()) ids.insert(part);
  }
  return ids;
}

void mark_shown(SettingsStore& settings, const QString& identifier) {
  QSet<QString> ids = shown_ids(settings);
  ids.insert(identifier);
  settings.setValue(QString::fromLatin1(ANNOUNCEMENTS_SHOWN_KEY), sorted_texts(ids).join(u';'));
  settings.sync();
}

// options_ is declared before the key and the network pointer, so both initializers read the
// moved-in options, not the emptied argument.
AnnouncementRuntime::AnnouncementRuntime(SettingsStore& settings, QObject* parent, AnnouncementRuntimeOptions options)
    : QObject(parent),
      settings_(settings),
      options_(std::move(options)),
      public_key_b64_(options_.public_key_b64.value_or(announcement_public_key_b64())),
      network_(options_.network_manager) {}

bool AnnouncementRuntime::start() {
  const QString url = options_.feed_url.value_or(announcement_feed_url());
  if (started_ || public_key_b64_.isEmpty() || !options_.release_build.value_or(is_release_build()) ||
      url.isEmpty()) {
    return false;
  }
  // Set only after every condition held, so a refused start() can be tried again, while a sent
  // request uses up the one try even if it fails.
  started_ = true;
  QNetworkRequest request{QUrl(url)};
  request.setRawHeader("Accept", "application/json");
  request.setRawHeader("Cache-Control", "no-store");
  request.setRawHeader("User-Agent", QByteArray("ZORVEK/") + QByteArray(PROGRAM_VERSION));
  // A redirect answer ends the request: the feed is read from its one address only.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(ANNOUNCEMENT_REQUEST_TIMEOUT_MS);
  if (network_ == nullptr) network_ = new QNetworkAccessManager(this);
  QNetworkReply* reply = network_->get(request);
  // One byte above the limit, so that a body too large can be seen as such.
  reply->setReadBufferSize(MAX_ANNOUNCEMENT_BYTES + 1);
  reply_ = reply;
  connect(reply, &QNetworkReply::readyRead, this, &AnnouncementRuntime::on_ready_read);
  connect(reply, &QNetworkReply::finished, this, &AnnouncementRuntime::on_finished);
  return true;
}

void AnnouncementRuntime::stop() {
  // abort() makes the reply emit finished, so on_finished runs and clears reply_; the cancel error
  // keeps the body from being handled.
  if (reply_ != nullptr) reply_->abort();
}

void AnnouncementRuntime::on_ready_read() {
  if (reply_ == nullptr) return;
  body_ += reply_->readAll();
  if (body_.size() > MAX_ANNOUNCEMENT_BYTES) reply_->abort();
}

void AnnouncementRuntime::on_finished() {
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  if (reply == nullptr) return;
  body_ += reply->readAll();
  // The status is tested as well, because with manual redirects a 302 can end without an error.
  const bool good = reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 &&
                    body_.size() <= MAX_ANNOUNCEMENT_BYTES;
  reply->deleteLater();
  if (good) handle_feed(body_);
}

QList<Announcement> AnnouncementRuntime::handle_feed(const QByteArray& raw, const std::optional<QDate>& today) {
  QList<Announcement> announcements;
  try {
    announcements = parse_announcements(raw, QString::fromLatin1(UPDATE_PRODUCT_ID),
                                        QString::fromLatin1(ANNOUNCEMENT_KEY_ID), public_key_b64_,
                                        options_.allowed_hosts);
  } catch (const AnnouncementValidationError&) {
    return {};
  }
  // The list is complete before the first signal, so a slot that calls mark_shown does not change
  // the loop.
  const QList<Announcement> due =
      due_announcements(announcements, shown_ids(settings_), today.value_or(QDate::currentDate()));
  for (const Announcement& announcement : due) emit announcementDue(announcement);
  return due;
}

}  // namespace zorvek

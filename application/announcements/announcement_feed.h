#pragma once

#include "domain/errors.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

inline constexpr char ANNOUNCEMENT_FORMAT[] = "ZORVEK-ANNOUNCEMENTS";
inline constexpr int ANNOUNCEMENT_SCHEMA_VERSION = 1;
inline constexpr qsizetype MAX_ANNOUNCEMENT_BYTES = 32768;
inline constexpr qsizetype MAX_ANNOUNCEMENTS = 5;
inline constexpr qsizetype MAX_TITLE_CHARS = 120;
inline constexpr qsizetype MAX_BODY_CHARS = 1000;

// The failure of every test of the announcement feed. Like the manifest's error it belongs to
// the project's error family, yet the runtime drops it and shows nothing.
class AnnouncementValidationError : public ZorvekError {
 public:
  explicit AnnouncementValidationError(const QString& message) : ZorvekError(message) {}
};

// One verified announcement; title and body are trimmed, the link is kept as received.
struct Announcement {
  QString id;
  QString title;
  QString body;
  QString link_url;
  QDate show_from;
  QDate show_until;

  // Both ends of the period included.
  bool visible_on(const QDate& day) const { return show_from <= day && day <= show_until; }
  bool operator==(const Announcement&) const = default;
};

// Reads and verifies the signed feed whole: the envelope, the product and the time stamp before
// the signature, the list and its items after it. Raises AnnouncementValidationError; every
// failure of the shared building blocks becomes the one generic message. Without hosts the
// links must point at the maker's update host.
QList<Announcement> parse_announcements(const QByteArray& raw, const QString& expected_product_id,
                                        const QString& expected_key_id, const QString& public_key_b64,
                                        const std::optional<QStringList>& allowed_hosts = std::nullopt);

// The announcements visible `today` whose id was not shown before, in feed order.
QList<Announcement> due_announcements(const QList<Announcement>& announcements, const QSet<QString>& shown_ids,
                                      const QDate& today);

}  // namespace zorvek

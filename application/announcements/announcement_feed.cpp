/*
 * Turns the received bytes of the announcement feed into a checked list and picks from it what is
 * due on a day. parse_announcements tests the key and the size, decodes and parses the text, has
 * verified_payload check the envelope and the Ed25519 signature, and only then lets
 * announcement_list read the items. The helpers throw at the first value that breaks a rule, so
 * one bad item drops the whole feed. due_announcements is a plain filter over the result and keeps
 * no state.
 */
#include "application/announcements/announcement_feed.h"

#include "application/updates/manifest_validation_error.h"
#include "application/updates/signed_document_fields.h"
#include "application/updates/signed_json.h"
#include "application/updates/update_release_settings.h"
#include "domain/text_rules.h"

#include <QRegularExpression>

namespace zorvek {
namespace {

const QString GENERIC = QStringLiteral("A bejelentések ellenőrzése sikertelen.");

[[noreturn]] void refuse(const QString& message) { throw AnnouncementValidationError(message); }
[[noreturn]] void refuse_generic() { refuse(GENERIC); }

// Dereferences the found pointer without a test: call it only after require_exact_keys has
// accepted the object with this name in its set.
const SignedJsonValue& member(const SignedJsonValue& object, const char* name) {
  return *object.member(QString::fromLatin1(name));
}

bool is_exact_string(const SignedJsonValue& value, const QString& expected) {
  return value.is_string() && value.text == expected;
}

QSet<QString> names(std::initializer_list<const char*> list) {
  QSet<QString> result;
  for (const char* name : list) result.insert(QString::fromLatin1(name));
  return result;
}

// The anchored pattern must cover the whole text; a plain match would accept a valid part inside a
// longer value.
bool matches_whole(const QString& pattern, const QString& text) {
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// White space as the feed's makers count it: the ASCII separators and the Unicode spaces.
bool is_trimmed_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Going by single UTF-16 units is enough, as every space in is_trimmed_space lies below 0x10000. A
// text of spaces only ends with begin equal to end and gives an empty string.
QString trim_spaces(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && is_trimmed_space(text.at(begin).unicode())) ++begin;
  while (end > begin && is_trimmed_space(text.at(end - 1).unicode())) --end;
  return text.mid(begin, end - begin);
}

QDate date_field(const SignedJsonValue& value, const QString& location) {
  if (!value.is_string()) refuse_generic();
  if (!matches_whole(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}"), value.text)) {
    refuse(QStringLiteral("A(z) %1 nem ÉÉÉÉ-HH-NN dátum.").arg(location));
  }
  // The pattern has fixed the places of the digits, so the three cuts convert without a test.
  // "2026-02-30" passes the pattern and is refused by isValid.
  const int year = value.text.left(4).toInt();
  const QDate date(year, value.text.mid(5, 2).toInt(), value.text.mid(8, 2).toInt());
  if (year < 1 || !date.isValid()) refuse(QStringLiteral("A(z) %1 érvénytelen dátum.").arg(location));
  return date;
}

QString text_field(const SignedJsonValue& value, const QString& location, qsizetype limit) {
  if (!value.is_string()) refuse_generic();
  // Trimming comes before the tests, so outer spaces do not count towards the limit and an outer
  // tab is dropped, while a tab inside the text is refused. A line break inside is allowed.
  const QString text = trim_spaces(value.text);
  bool has_control = false;
  for (const QChar c : text) has_control = has_control || (c.unicode() < 0x20 && c != u'\n');
  if (text.isEmpty() || character_count(text) > limit || has_control) {
    refuse(QStringLiteral("A(z) %1 szövege érvénytelen.").arg(location));
  }
  return text;
}

// The envelope and the signature; returns the verified `signed` object.
const SignedJsonValue& verified_payload(const SignedJsonValue& document, const QString& expected_product_id,
                                        const QString& expected_key_id, const QString& public_key_b64) {
  const SignedJsonValue& root =
      require_exact_keys(document, names({"format", "signed", "signature", "schema_version"}), QStringLiteral("feed"));
  if (!is_exact_string(member(root, "format"), QString::fromLatin1(ANNOUNCEMENT_FORMAT))) {
    refuse(QStringLiteral("Ismeretlen bejelentés-formátum."));
  }
  // The digits are compared as text, so a number too long for an int needs no conversion; the
  // string "1" fails on its kind.
  const SignedJsonValue& schema = member(root, "schema_version");
  if (schema.kind != SignedJsonValue::Kind::Integer ||
      schema.integer_digits != QString::number(ANNOUNCEMENT_SCHEMA_VERSION)) {
    refuse(QStringLiteral("Nem támogatott sémaverzió."));
  }
  const SignedJsonValue& signed_object = require_exact_keys(
      member(root, "signed"), names({"product_id", "announcements", "published_at_utc"}), QStringLiteral("signed"));
  if (!is_exact_string(member(signed_object, "product_id"), expected_product_id)) {
    refuse(QStringLiteral("A bejelentés nem ehhez a termékhez szól."));
  }
  validate_timestamp(member(signed_object, "published_at_utc"));
  const SignedJsonValue& signature =
      require_exact_keys(member(root, "signature"), names({"value", "key_id", "algorithm"}), QStringLiteral("signature"));
  if (!is_exact_string(member(signature, "algorithm"), QStringLiteral("ed25519"))) {
    refuse(QStringLiteral("Ismeretlen aláírási algoritmus."));
  }
  if (!is_exact_string(member(signature, "key_id"), expected_key_id)) {
    refuse(QStringLiteral("Ismeretlen bejelentés-aláíró kulcs."));
  }
  // Ed25519 signatures are 64 bytes long and public keys 32; these are the lengths passed here and
  // below.
  const QByteArray signature_bytes = decode_base64(member(signature, "value"), QStringLiteral("signature.value"), 64);
  // The key comes as a plain string, so it is wrapped in a JSON string value to go through the
  // same decoder as the signature.
  SignedJsonValue key_value;
  key_value.kind = SignedJsonValue::Kind::String;
  key_value.text = public_key_b64;
  const QByteArray public_key = decode_base64(key_value, QStringLiteral("announcement public key"), 32);
  // The signature covers the canonical bytes of the parsed object, not the text as received, so
  // the values read later come from the very tree that was verified.
  if (!verify_ed25519(public_key, canonicalize_signed_payload(signed_object), signature_bytes)) refuse_generic();
  // Refers into `document`, which has to outlive every use of the result.
  return signed_object;
}

QList<Announcement> announcement_list(const SignedJsonValue& list, const QStringList& hosts) {
  if (list.kind != SignedJsonValue::Kind::Array || qsizetype(list.elements.size()) > MAX_ANNOUNCEMENTS) {
    refuse(QStringLiteral("A bejelentések listája érvénytelen."));
  }
  QList<Announcement> result;
  QSet<QString> ids;
  for (qsizetype index = 0; index < qsizetype(list.elements.size()); ++index) {
    const QString where = QStringLiteral("announcements[%1].").arg(index);
    const SignedJsonValue& item = require_exact_keys(
        list.elements[size_t(index)], names({"id", "body", "title", "link_url", "show_from", "show_until"}), where);
    const SignedJsonValue& id = member(item, "id");
    if (!id.is_string()) refuse_generic();
    // An id has 1 to 64 characters and starts with a letter or digit. It cannot contain ";", which
    // mark_shown relies on when it joins the ids. A repeated id refuses the whole feed.
    if (!matches_whole(QStringLiteral("[a-z0-9][a-z0-9-]{0,63}"), id.text) || ids.contains(id.text)) {
      refuse(QStringLiteral("A bejelentés azonosítója érvénytelen."));
    }
    ids.insert(id.text);
    const QDate from = date_field(member(item, "show_from"), where + QStringLiteral("show_from"));
    const QDate until = date_field(member(item, "show_until"), where + QStringLiteral("show_until"));
    if (until < from) refuse(QStringLiteral("A bejelentés időszaka fordított."));
    const QString title = text_field(member(item, "title"), where + QStringLiteral("title"), MAX_TITLE_CHARS);
    const QString body = text_field(member(item, "body"), where + QStringLiteral("body"), MAX_BODY_CHARS);
    const SignedJsonValue& link = member(item, "link_url");
    if (!link.is_string()) refuse_generic();
    result << Announcement{.id = id.text,
                           .title = title,
                           .body = body,
                           .link_url = validate_update_url(link.text, hosts),
                           .show_from = from,
                           .show_until = until};
  }
  return result;
}

}  // namespace

QList<Announcement> parse_announcements(const QByteArray& raw, const QString& expected_product_id,
                                        const QString& expected_key_id, const QString& public_key_b64,
                                        const std::optional<QStringList>& allowed_hosts) {
  if (public_key_b64.isEmpty()) refuse(QStringLiteral("A bejelentések kulcsa nincs beállítva."));
  if (raw.size() > MAX_ANNOUNCEMENT_BYTES) refuse(QStringLiteral("A bejelentések mérete érvénytelen."));
  // The shared building blocks speak of manifests; their texts never leave this parser.
  try {
    // Refusals raised in here as AnnouncementValidationError pass the catch below with their own
    // text, since only ManifestValidationError is translated.
    const std::optional<QString> text = decode_strict_utf8(raw);
    if (!text) refuse_generic();
    const SignedJsonValue document = read_signed_json(*text);
    const SignedJsonValue& payload =
        verified_payload(document, expected_product_id, expected_key_id, public_key_b64);
    // Only a missing host list falls back to the update hosts; a given empty list is passed on as
    // it is.
    return announcement_list(member(payload, "announcements"), allowed_hosts.value_or(update_allowed_hosts()));
  } catch (const ManifestValidationError&) {
    refuse_generic();
  }
}

QList<Announcement> due_announcements(const QList<Announcement>& announcements, const QSet<QString>& shown_ids,
                                      const QDate& today) {
  QList<Announcement> due;
  for (const Announcement& announcement : announcements) {
    if (announcement.visible_on(today) && !shown_ids.contains(announcement.id)) due << announcement;
  }
  return due;
}

}  // namespace zorvek

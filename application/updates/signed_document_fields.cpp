/*
 * Checks single fields of an update document and throws at the first failed test, so a value that
 * comes back has passed. Time stamps and base64 fields go through require_string first, which
 * reports a wrong kind before a wrong form. Validators that return a reference hand back the
 * caller's own value, which must outlive the result. The UTF-8 decoder and the signature check
 * work on raw bytes instead and report failure through nullopt or false.
 */
#include "application/updates/signed_document_fields.h"

#include "application/updates/manifest_validation_error.h"

#include <QStringDecoder>

#include <openssl/evp.h>

#include <QList>

#include <algorithm>
#include <memory>

namespace zorvek {

namespace {

[[noreturn]] void refuse(const QString& message) { throw ManifestValidationError(message); }

// A QSet has no fixed order; sorting by code point gives the same message for the same fields each
// time.
QString sorted_names(QList<QString> names) {
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
  return names.join(QStringLiteral(", "));
}

bool is_ascii_digit(QChar c) { return c >= u'0' && c <= u'9'; }

int two_digits(const QString& text, qsizetype at) { return text.mid(at, 2).toInt(); }

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Needs a month from 1 to 12, because month - 1 indexes the table.
int days_in_month(int year, int month) {
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

bool is_base64_char(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || is_ascii_digit(c) || c == u'+' || c == u'/';
}

bool is_strict_base64(const QString& text) {
  if (text.size() % 4 != 0) return false;
  // At most two padding signs are counted. In "A===" the third one from the end stays in the range
  // of the loop below and is refused there as a foreign character.
  qsizetype pads = 0;
  while (pads < text.size() && pads < 2 && text.at(text.size() - 1 - pads) == u'=') ++pads;
  if (pads == text.size() && pads > 0) return false;
  for (qsizetype i = 0; i < text.size() - pads; ++i) {
    if (!is_base64_char(text.at(i))) return false;
  }
  return true;
}

const QString INVALID_URL = QStringLiteral("Érvénytelen frissítési URL.");

struct UrlParts {
  QString scheme;
  bool has_authority = false;
  QString authority;
  QString path;
  QString fragment;
};

// The generic syntax of RFC 3986, appendix B.
UrlParts split_url(const QString& url) {
  UrlParts parts;
  QString rest = url;
  const qsizetype colon = url.indexOf(u':');
  if (colon > 0) {
    const QString candidate = url.left(colon);
    bool scheme_ok = candidate.at(0).isLetter() && candidate.at(0).unicode() < 0x80;
    for (const QChar c : candidate) {
      if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))) scheme_ok = false;
    }
    // Without a valid scheme the whole text stays in rest and the scheme stays empty, which
    // validate_update_url refuses as not HTTPS.
    if (scheme_ok) {
      parts.scheme = candidate;
      rest = url.mid(colon + 1);
    }
  }
  // The fragment is cut first, because a question mark or slash behind the # belongs to it. The
  // query goes next, before the authority is split, so "//host?x=/a" yields the authority "host"
  // and an empty path.
  const qsizetype hash = rest.indexOf(u'#');
  if (hash >= 0) {
    parts.fragment = rest.mid(hash + 1);
    rest = rest.left(hash);
  }
  const qsizetype question = rest.indexOf(u'?');
  if (question >= 0) rest = rest.left(question);
  if (rest.startsWith(QStringLiteral("//"))) {
    parts.has_authority = true;
    rest = rest.mid(2);
    const qsizetype slash = rest.indexOf(u'/');
    parts.authority = slash >= 0 ? rest.left(slash) : rest;
    rest = slash >= 0 ? rest.mid(slash) : QString();
  }
  parts.path = rest;
  return parts;
}

}  // namespace

const SignedJsonValue& require_exact_keys(const SignedJsonValue& value, const QSet<QString>& expected,
                                          const QString& location) {
  if (!value.is_object()) refuse(QStringLiteral("A(z) %1 objektum kell legyen.").arg(location));
  // A repeated name would vanish in this set; objects built by reject_duplicate_keys cannot
  // contain one.
  QSet<QString> present;
  for (const SignedJsonMember& member : value.members) present.insert(member.name);
  if (present == expected) return value;
  QStringList details;
  const QSet<QString> missing = QSet<QString>(expected).subtract(present);
  const QSet<QString> unknown = QSet<QString>(present).subtract(expected);
  if (!missing.isEmpty()) details << QStringLiteral("hiányzó: ") + sorted_names(missing.values());
  if (!unknown.isEmpty()) details << QStringLiteral("ismeretlen: ") + sorted_names(unknown.values());
  refuse(QStringLiteral("Hibás %1 mezők (%2).").arg(location, details.join(QStringLiteral("; "))));
}

const QString& require_string(const SignedJsonValue& value, const QString& location) {
  if (!value.is_string()) refuse(QStringLiteral("A(z) %1 szöveg kell legyen.").arg(location));
  return value.text;
}

const QString& validate_timestamp(const SignedJsonValue& value) {
  const QString& text = require_string(value, QStringLiteral("published_at_utc"));
  static const QString PATTERN = QStringLiteral("dddd-dd-ddTdd:dd:ddZ");
  // Equal sizes are required before the loop, which keeps PATTERN.at(i) in range.
  bool form_ok = text.size() == PATTERN.size();
  for (qsizetype i = 0; form_ok && i < text.size(); ++i) {
    form_ok = PATTERN.at(i) == u'd' ? is_ascii_digit(text.at(i)) : text.at(i) == PATTERN.at(i);
  }
  if (!form_ok) refuse(QStringLiteral("A published_at_utc értéke nem szigorú UTC időpont."));
  const int year = text.left(4).toInt();
  const int month = two_digits(text, 5);
  const int day = two_digits(text, 8);
  // The form test admits any digits, so the ranges are tested here: 2024-02-29 passes, 2023-02-29
  // fails, and so does second 60. The month test must stand before days_in_month, since && then
  // stops a month of 00 or 13 from reaching its table.
  const bool moment_ok = year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month) &&
                         two_digits(text, 11) <= 23 && two_digits(text, 14) <= 59 && two_digits(text, 17) <= 59;
  if (!moment_ok) refuse(QStringLiteral("A published_at_utc értéke érvénytelen."));
  return text;
}

QByteArray decode_base64(const SignedJsonValue& value, const QString& location, qsizetype expected_length) {
  const QString& text = require_string(value, location);
  // Must come before decoding, because fromBase64 by default skips characters outside the alphabet
  // instead of failing. It also leaves only ASCII, so toLatin1 loses nothing.
  if (!is_strict_base64(text)) refuse(QStringLiteral("A(z) %1 nem érvényes base64.").arg(location));
  const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
  if (bytes.size() != expected_length) refuse(QStringLiteral("A(z) %1 hossza érvénytelen.").arg(location));
  return bytes;
}

// Malformed URLs are refused first with one general message; the rules on scheme, user
// information, fragment, host, port and path follow, each with its own.
QString validate_update_url(const QString& url, const QStringList& allowed_hosts) {
  if (url.isEmpty() || std::any_of(url.begin(), url.end(), [](QChar c) { return c.unicode() < 0x20; })) {
    refuse(INVALID_URL);
  }
  // Some URL parsers read a backslash as a slash and could find a different host than split_url
  // does.
  if (url.contains(u'\\')) refuse(QStringLiteral("A frissítési URL visszaperjelet tartalmaz."));
  const UrlParts parts = split_url(url);
  // The last @ ends the user information, so the host is taken from behind it. The position is
  // kept because even an empty user part is refused below.
  const qsizetype at = parts.authority.lastIndexOf(u'@');
  QString host_port = at >= 0 ? parts.authority.mid(at + 1) : parts.authority;
  QString host = host_port;
  QString port;
  // An IPv6 host contains colons itself, so the port is looked for only behind the bracket:
  // "[::1]:443" gives host "::1" and port "443".
  if (host_port.startsWith(u'[')) {
    const qsizetype close = host_port.indexOf(u']');
    if (close < 0) refuse(INVALID_URL);
    host = host_port.mid(1, close - 1);
    const QString after = host_port.mid(close + 1);
    if (!after.isEmpty() && !after.startsWith(u':')) refuse(INVALID_URL);
    port = after.mid(1);
  } else if (host_port.contains(u']')) {
    refuse(INVALID_URL);
  } else {
    const qsizetype colon = host_port.lastIndexOf(u':');
    if (colon >= 0) {
      host = host_port.left(colon);
      port = host_port.mid(colon + 1);
    }
  }
  // Five digits at most keep toInt within its range; 70000 passes that limit and fails the next
  // one. A colon with nothing behind it counts as no port.
  if (!port.isEmpty()) {
    const bool digits = std::all_of(port.begin(), port.end(), is_ascii_digit);
    if (!digits || port.size() > 5 || port.toInt() > 65535) refuse(INVALID_URL);
  }
  if (parts.scheme.toLower() != QStringLiteral("https")) refuse(QStringLiteral("A frissítési URL csak HTTPS lehet."));
  if (at >= 0) refuse(QStringLiteral("A frissítési URL nem tartalmazhat userinfo mezőt."));
  if (!parts.fragment.isEmpty()) refuse(QStringLiteral("A frissítési URL nem tartalmazhat fragmentet."));
  QStringList hosts;
  // Host names ignore case, so both sides are lowered. The whole name must match, and a subdomain
  // of an allowed host needs its own entry.
  for (const QString& allowed : allowed_hosts) hosts << allowed.toLower();
  if (host.isEmpty() || !hosts.contains(host.toLower())) {
    refuse(QStringLiteral("A frissítési URL originje nem engedélyezett."));
  }
  if (!port.isEmpty() && port.toInt() != 443) refuse(QStringLiteral("A frissítési URL portja nem engedélyezett."));
  if (!parts.path.startsWith(u'/')) refuse(QStringLiteral("A frissítési URL path része érvénytelen."));
  return url;
}

// QStringDecoder replaces malformed bytes with a substitute character rather than stopping, so the
// bytes are tested by hand before it sees them.
std::optional<QString> decode_strict_utf8(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype size = bytes.size();
  for (qsizetype i = 0; i < size;) {
    const unsigned char lead = data[i];
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Leads 0xC0 and 0xC1 could only begin overlong forms and those above 0xF4 lie beyond
    // U+10FFFF; they end in the last branch, as does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // Refuses a sequence cut off by the end of the input, and keeps the loop below from reading
    // past it.
    if (i + length > size) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      if ((data[i + k] & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
      // 0x20AC, the euro sign.
      code = (code << 6) | (data[i + k] & 0x3F);
    }
    // Two-byte forms need no test here, because a lead from 0xC2 gives at least 0x80.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
    i += length;
  }
  // Keep a leading byte-order mark as a character, so that the JSON reader refuses it.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return QString(decoder(bytes));
}

bool verify_ed25519(const QByteArray& public_key, const QByteArray& message, const QByteArray& signature) {
  // OpenSSL is told to read 32 key bytes from a bare pointer, so the size must be settled first.
  if (public_key.size() != 32 || signature.size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                  reinterpret_cast<const unsigned char*>(public_key.constData()), 32),
      &EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // The digest type stays null because Ed25519 does its own hashing; it also needs the whole
  // message in one call.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // Only 1 means a valid signature; a mismatch gives 0 and other errors may give a negative value,
  // which a plain truth test would accept.
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<size_t>(message.size())) == 1;
}

}  // namespace zorvek

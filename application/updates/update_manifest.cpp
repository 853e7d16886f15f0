/*
 * Turns received manifest bytes into a shared UpdateManifest, working from the outside in: size,
 * UTF-8, JSON, then the key set and field values of each object, and last the signature. The
 * helpers look fields up without testing for their presence, so require_exact_keys has to run on
 * an object before its members are read. The parsed tree stays alive for the whole call, because
 * the signature test rebuilds its bytes from the same `signed` object that the fields were read
 * from. A result exists only after verify_ed25519 has accepted that object.
 */
#include "application/updates/update_manifest.h"

#include "application/updates/manifest_validation_error.h"
#include "application/updates/signed_document_fields.h"
#include "application/updates/signed_json.h"
#include "domain/text_rules.h"

namespace zorvek {

namespace {

[[noreturn]] void refuse(const QString& message) { throw ManifestValidationError(message); }

// Dereferences the lookup without a null test. Callers pass objects that came out of
// require_exact_keys with this name in the list; a name left out of that list would end in a null
// dereference here.
const SignedJsonValue& member(const SignedJsonValue& object, const char* name) {
  return *object.member(QString::fromLatin1(name));
}

// The kind is tested first because `text` is empty for other kinds, so comparing the text alone
// would let a JSON null match an empty expected value.
bool is_exact_string(const SignedJsonValue& value, const QString& expected) {
  return value.is_string() && value.text == expected;
}

// An integer value from `low` to `high`, however many digits it was written with.
bool is_integer_in_range(const SignedJsonValue& value, qint64 low, qint64 high, qint64* result) {
  // A value of kind Real is refused even when it is a whole number.
  if (value.kind != SignedJsonValue::Kind::Integer) return false;
  const QString& digits = value.integer_digits;
  // Eighteen digits reach at most 999999999999999999, which fits in qint64, so toLongLong below
  // cannot overflow. The reader stores no leading zeros, so the length reflects the magnitude.
  if (digits.startsWith(u'-') || digits.size() > 18) return false;
  const qint64 number = digits.toLongLong();
  // Both bounds are inclusive, and `result` stays untouched when the value is refused.
  if (number < low || number > high) return false;
  *result = number;
  return true;
}

SemanticVersion version_field(const SignedJsonValue& value) {
  if (!value.is_string()) refuse(QStringLiteral("A verzió szöveg kell legyen."));
  return parse_semantic_version(value.text);
}

}  // namespace

// The expected ids and the public key come from the caller. The manifest's own key_id must equal
// the expected one and does not select a key.
UpdateManifestPtr parse_update_manifest(const QByteArray& raw, const QString& expected_product_id,
                                        const QString& expected_channel, const QString& expected_key_id,
                                        const QString& public_key_b64, const QStringList& allowed_hosts) {
  // Tested before decoding, so the work on oversized input stays small; exactly 65536 bytes still
  // pass.
  if (raw.size() > MAX_MANIFEST_BYTES) refuse(QStringLiteral("A manifest túllépi a 64 KiB méretkorlátot."));
  const std::optional<QString> text = decode_strict_utf8(raw);
  if (!text) refuse(QStringLiteral("A manifest nem érvényes UTF-8."));
  const SignedJsonValue document = read_signed_json(*text);

  const SignedJsonValue& root = require_exact_keys(
      document, {QStringLiteral("format"), QStringLiteral("signed"), QStringLiteral("signature"),
                 QStringLiteral("schema_version")},
      QStringLiteral("manifest"));
  // `format` and `schema_version` lie outside `signed`, so the signature does not cover them. Each
  // is held to a single constant, and the result is filled from those constants.
  if (!is_exact_string(member(root, "format"), QString::fromLatin1(MANIFEST_FORMAT))) {
    refuse(QStringLiteral("Ismeretlen manifest formátum."));
  }
  qint64 schema = 0;
  if (!is_integer_in_range(member(root, "schema_version"), MANIFEST_SCHEMA_VERSION, MANIFEST_SCHEMA_VERSION, &schema)) {
    refuse(QStringLiteral("Nem támogatott manifest sémaverzió."));
  }

  const SignedJsonValue& signed_object = require_exact_keys(
      member(root, "signed"),
      {QStringLiteral("channel"), QStringLiteral("version"), QStringLiteral("installer"), QStringLiteral("mandatory"),
       QStringLiteral("product_id"), QStringLiteral("release_notes"), QStringLiteral("published_at_utc"),
       QStringLiteral("minimum_supported_version")},
      QStringLiteral("signed"));
  if (!is_exact_string(member(signed_object, "product_id"), expected_product_id)) {
    refuse(QStringLiteral("A manifest product_id értéke nem engedélyezett."));
  }
  if (!is_exact_string(member(signed_object, "channel"), expected_channel)) {
    refuse(QStringLiteral("A manifest channel értéke nem engedélyezett."));
  }
  const SemanticVersion version = version_field(member(signed_object, "version"));
  const SemanticVersion minimum = version_field(member(signed_object, "minimum_supported_version"));
  const QString published = validate_timestamp(member(signed_object, "published_at_utc"));
  const SignedJsonValue& mandatory = member(signed_object, "mandatory");
  if (mandatory.kind != SignedJsonValue::Kind::Boolean) refuse(QStringLiteral("A mandatory mező logikai érték kell legyen."));

  const SignedJsonValue& notes = member(signed_object, "release_notes");
  // An empty list is accepted, and so are 20 notes; 21 are refused.
  if (notes.kind != SignedJsonValue::Kind::Array || notes.elements.size() > MAX_RELEASE_NOTES) {
    refuse(QStringLiteral("A release_notes lista mérete érvénytelen."));
  }
  QStringList release_notes;
  for (const SignedJsonValue& note : notes.elements) {
    if (!note.is_string() || note.text.isEmpty() || character_count(note.text) > MAX_RELEASE_NOTE_CHARS) {
      refuse(QStringLiteral("Érvénytelen release note."));
    }
    release_notes << note.text;
  }

  const SignedJsonValue& installer = require_exact_keys(
      member(signed_object, "installer"), {QStringLiteral("url"), QStringLiteral("sha256"), QStringLiteral("size_bytes")},
      QStringLiteral("installer"));
  // A url of another kind is passed on as an empty string, which leaves the decision to
  // validate_update_url.
  const QString url = validate_update_url(
      member(installer, "url").is_string() ? member(installer, "url").text : QString(), allowed_hosts);
  qint64 size_bytes = 0;
  if (!is_integer_in_range(member(installer, "size_bytes"), 1, MAX_INSTALLER_BYTES, &size_bytes)) {
    refuse(QStringLiteral("Az installer size_bytes értéke érvénytelen."));
  }
  const QString& sha256 = require_string(member(installer, "sha256"), QStringLiteral("sha256"));
  // UpdateRuntime later compares this text with its own digest character by character, so letter
  // case matters.
  if (!is_sha256_hex(sha256)) refuse(QStringLiteral("Az installer SHA-256 értéke érvénytelen."));

  const SignedJsonValue& signature = require_exact_keys(
      member(root, "signature"), {QStringLiteral("value"), QStringLiteral("key_id"), QStringLiteral("algorithm")},
      QStringLiteral("signature"));
  const QString& algorithm = require_string(member(signature, "algorithm"), QStringLiteral("signature.algorithm"));
  if (algorithm != QStringLiteral("ed25519")) refuse(QStringLiteral("Ismeretlen manifest aláírási algoritmus."));
  const QString& key_id = require_string(member(signature, "key_id"), QStringLiteral("signature.key_id"));
  if (key_id != expected_key_id) refuse(QStringLiteral("Ismeretlen update-signing key ID."));
  const QByteArray signature_bytes = decode_base64(member(signature, "value"), QStringLiteral("signature.value"), 64);
  // The configured key is wrapped as a JSON string so that it goes through the same decode_base64
  // as the signature, here with a length of 32 bytes instead of 64.
  SignedJsonValue key_value;
  key_value.kind = SignedJsonValue::Kind::String;
  key_value.text = public_key_b64;
  const QByteArray public_key = decode_base64(key_value, QStringLiteral("update public key"), 32);

  const QString bad_signature = QStringLiteral("A manifest Ed25519 aláírása érvénytelen.");
  QByteArray canonical;
  try {
    // Rebuilt from the parsed tree, not cut from `raw`, so spacing and member order in the file do
    // not matter: {"b":1, "a":2} is verified as {"a":2,"b":1}. A payload that cannot be put in
    // this form is reported with the same message as a wrong signature.
    canonical = canonicalize_signed_payload(signed_object);
  } catch (const ManifestValidationError&) {
    refuse(bad_signature);
  }
  if (!verify_ed25519(public_key, canonical, signature_bytes)) refuse(bad_signature);

  auto manifest = std::make_shared<UpdateManifest>();
  manifest->format = QString::fromLatin1(MANIFEST_FORMAT);
  manifest->schema_version = MANIFEST_SCHEMA_VERSION;
  manifest->signed_payload = SignedPayload{
      .product_id = member(signed_object, "product_id").text,
      .channel = member(signed_object, "channel").text,
      .version = version,
      .published_at_utc = published,
      .minimum_supported_version = minimum,
      .mandatory = mandatory.boolean,
      .release_notes = release_notes,
      .installer = InstallerInfo{.url = url, .size_bytes = size_bytes, .sha256 = sha256},
  };
  manifest->signature = SignatureInfo{
      .algorithm = algorithm, .key_id = key_id, .value_b64 = member(signature, "value").text};
  return manifest;
}

}  // namespace zorvek

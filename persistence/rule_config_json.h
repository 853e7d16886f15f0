#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zorvek {

// The stored text of a rule configuration: compact JSON with sorted keys and non-ASCII
// characters written as they are (the canonical JSON of the fingerprints).
QString encode_rule_config(const QJsonObject& config);

// The configuration of a stored text; nothing when the text is not a JSON object, or when
// it writes a number with a fraction or an exponent: configurations hold whole numbers only,
// which encode_rule_config writes as plain digits, and a reader that took "6.0" as 6 would
// change the stored text on the next save.
std::optional<QJsonObject> decode_rule_config(const QString& text);

// Whether JSON text writes any number with a fraction or an exponent ("5.0", "5e0").
// Strings are skipped; the text need not be valid JSON.
bool json_writes_fraction(QByteArrayView json);

}  // namespace zorvek

#include "persistence/rule_config_json.h"

#include "fingerprints/canonical_data.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zorvek {

QString encode_rule_config(const QJsonObject& config) {
  // The canonical JSON text: keys in code-point order, no blanks, UTF-8 as it is.
  // Configurations hold whole numbers only, which it writes exactly.
  return QString::fromUtf8(CanonicalData(config).json());
}

std::optional<QJsonObject> decode_rule_config(const QString& text) {
  const QByteArray json = text.toUtf8();
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject() || json_writes_fraction(json)) {
    return std::nullopt;
  }
  return document.object();
}

bool json_writes_fraction(QByteArrayView json) {
  bool in_string = false;
  bool in_number = false;
  for (qsizetype at = 0; at < json.size(); ++at) {
    const char c = json[at];
    if (in_string) {
      if (c == '\\') {
        ++at;  // the escaped character cannot end the string
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
      in_number = false;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      in_number = true;
    } else if (in_number && (c == '.' || c == 'e' || c == 'E')) {
      return true;
    } else {
      in_number = false;
    }
  }
  return false;
}

}  // namespace zorvek

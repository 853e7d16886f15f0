#include "persistence/rule_config_json.h"

#include "importing/fingerprints/canonical_data.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <stdexcept>

namespace zorvek {

QString encode_rule_config(const QJsonObject& config) {
  // The canonical JSON text: keys in code-point order, no blanks, UTF-8 as it is.
  // Configurations hold whole numbers only, which it writes exactly.
  return QString::fromUtf8(CanonicalData(config).json());
}

QJsonObject decode_rule_config(const QString& text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    throw std::invalid_argument("stored rule configuration is not a JSON object");
  }
  return document.object();
}

}  // namespace zorvek

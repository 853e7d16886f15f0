/*
 * Writes and reads the drag data that names one lesson card. The payload is put together by hand
 * to keep its exact bytes, while reading goes through a strict UTF-8 decoder and then the JSON
 * parser, and gives no value at the first thing that does not fit.
 */
#include "editing_session/lesson_drag_data.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QStringDecoder>

namespace zorvek {
namespace {

void append_escaped(QByteArray& out, char16_t unit) {
  switch (unit) {
    case u'"': out.append("\\\""); return;
    case u'\\': out.append("\\\\"); return;
    case u'\n': out.append("\\n"); return;
    case u'\r': out.append("\\r"); return;
    case u'\t': out.append("\\t"); return;
    case u'\b': out.append("\\b"); return;
    case u'\f': out.append("\\f"); return;
    default: break;
  }
  if (unit >= 0x20 && unit < 0x7F) {
    out.append(static_cast<char>(unit));
    return;
  }
  // Characters outside the basic plane are already two UTF-16 units here, each escaped.
  out.append("\\u");
  out.append(QByteArray::number(static_cast<int>(unit), 16).rightJustified(4, '0'));
}

}  // namespace

QByteArray lesson_drag_payload(const QString& lesson_id) {
  QByteArray out("{\"lesson_id\": \"");
  for (const QChar character : lesson_id) append_escaped(out, character.unicode());
  out.append("\"}");
  return out;
}

std::optional<QString> lesson_id_from_drag_data(const QMimeData* data) {
  if (!data || !data->hasFormat(MIME_TYPE)) return std::nullopt;
  const QByteArray bytes = data->data(MIME_TYPE);
  // The JSON reader would replace broken sequences and go on; foreign bytes are refused.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  // A missing key gives an undefined value, which is not a string, so the next test covers both
  // cases.
  const QJsonValue value = document.object().value(QLatin1String("lesson_id"));
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

}  // namespace zorvek

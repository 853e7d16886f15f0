#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <optional>

class QMimeData;

namespace zorvek {

// The drag data of one lesson card, shared by the grid, the full view and the card shelf.
inline constexpr QLatin1String MIME_TYPE{"application/x-zorvek-lesson"};

// The payload of one card, byte for byte: {"lesson_id": "<id>"} with one blank after the
// colon and every character outside printable ASCII written as a \u escape, so that the
// text is plain ASCII whatever the id holds.
QByteArray lesson_drag_payload(const QString& lesson_id);

// The card id that drag data names, or no value for data that is not ours to trust: no
// payload under MIME_TYPE, bytes that are not valid UTF-8, JSON that is not an object, or an
// object whose "lesson_id" is missing or not a text. Whether the card exists is the
// caller's test. Never raises.
std::optional<QString> lesson_id_from_drag_data(const QMimeData* data);

}  // namespace zorvek

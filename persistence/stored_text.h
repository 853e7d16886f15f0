#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace zorvek {

// The UTF-16 text of stored UTF-8 bytes; nothing for bytes that are not UTF-8 (overlong
// forms, surrogates and values above U+10FFFF included) or that hold a NUL character.
// Decoded here rather than by Qt, which replaces bad bytes and drops a leading byte order
// mark.
std::optional<QString> strict_utf8(QByteArrayView stored);

}  // namespace zorvek

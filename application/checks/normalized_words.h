#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// The words of a text as names are matched: the text decomposed (Unicode compatibility
// decomposition), combining marks dropped, case folded, and every maximal run of 0-9 and
// a-z taken as one word; "Napközi 2" gives "napkozi" and "2". The result is memoised for
// the 4096 texts used most recently, and the memo may be used from several threads at once.
QStringList normalized_words(const QString& text);

}  // namespace zorvek

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace zorvek {

// The texts in ascending code-point order with repeats dropped: the canonical form of a
// stored or reported id list, so equal sets of ids always read, compare and print alike.
QStringList sorted_distinct(QStringList texts);
// The same without empty texts, for lists of references that may be unset.
QStringList sorted_distinct_non_empty(QStringList texts);
// The texts of a set in the same order, for a set that is stored, compared or shown as a list.
QStringList sorted_texts(const QSet<QString>& texts);

}  // namespace zorvek

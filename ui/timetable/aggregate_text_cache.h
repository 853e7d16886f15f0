#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;
class QRect;

namespace zorvek {

// Single-line texts of the full view's card bars, shaped once: the same subject and class
// labels recur in hundreds of bars, and shaping them anew on every paint would cost most of
// a frame. Elided texts and prepared static texts are kept by font, width and text; the
// cache empties itself when it grows past its bound.
class AggregateTextCache {
 public:
  // The text elided at the right to `width` pixels in `font`.
  const QString& elided(const QFont& font, const QString& text, int width);
  // Draws the text elided to the rectangle's width, vertically centred, left-aligned or
  // centred horizontally.
  void draw(QPainter& painter, const QRect& rect, const QFont& font, const QString& text, bool centred);
  // The width of the text in `font`.
  int width(const QFont& font, const QString& text);
  // The height of a line of `font`: what a bar must offer for a label of its own.
  int line_height(const QFont& font);

 private:
  struct Key {
    QString text;
    int width;
    int points;  // tenths of a point
    bool bold;
    bool operator==(const Key&) const = default;
  };
  friend size_t qHash(const Key& key, size_t seed) {
    return qHashMulti(seed, key.text, key.width, key.points, key.bold);
  }
  static Key key_of(const QFont& font, const QString& text, int width);
  void bound();

  QHash<Key, QString> elided_;
  QHash<Key, QStaticText> prepared_;
  QHash<Key, int> widths_;
};

}  // namespace zorvek

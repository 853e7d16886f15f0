/*
 * Measures, elides and draws labels through three hashes that share one key type. draw() takes its
 * text from elided() and then looks up a prepared static text for the result, so two widths that
 * elide to the same text share one shaped text. Every public call runs bound() before its lookups.
 */
#include "ui/timetable/aggregate_text_cache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <cmath>

namespace zorvek {

namespace {

constexpr qsizetype MAXIMUM_ENTRIES = 8192;

}  // namespace

// Only the size and boldness of the font enter the key, so the fonts passed in must otherwise
// agree. 6.5 points gives 65, while a 12 pixel font gives 12000, far from usual point sizes.
AggregateTextCache::Key AggregateTextCache::key_of(const QFont& font, const QString& text, int width) {
  const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 100.0;
  return {.text = text, .width = width, .points = static_cast<int>(std::lround(size * 10)), .bold = font.bold()};
}

void AggregateTextCache::bound() {
  if (elided_.size() > MAXIMUM_ENTRIES) elided_.clear();
  if (prepared_.size() > MAXIMUM_ENTRIES) prepared_.clear();
  if (widths_.size() > MAXIMUM_ENTRIES) widths_.clear();
}

// The reference points into the hash, and a later call may insert or clear, so use it before the
// next one.
const QString& AggregateTextCache::elided(const QFont& font, const QString& text, int width) {
  bound();
  const Key key = key_of(font, text, width);
  auto found = elided_.find(key);
  if (found == elided_.end()) {
    found = elided_.insert(key, QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
  }
  return *found;
}

int AggregateTextCache::width(const QFont& font, const QString& text) {
  bound();
  const Key key = key_of(font, text, -1);
  auto found = widths_.find(key);
  if (found == widths_.end()) found = widths_.insert(key, QFontMetrics(font).horizontalAdvance(text));
  return *found;
}

int AggregateTextCache::line_height(const QFont& font) {
  bound();
  // Line heights sit under width -2 and text widths under -1, so both can share widths_.
  const Key key = key_of(font, QString(), -2);
  auto found = widths_.find(key);
  if (found == widths_.end()) found = widths_.insert(key, QFontMetrics(font).height());
  return *found;
}

void AggregateTextCache::draw(QPainter& painter, const QRect& rect, const QFont& font, const QString& text,
                              bool centred) {
  const QString& shown = elided(font, text, rect.width());
  if (shown.isEmpty()) return;
  const Key key = key_of(font, shown, -1);
  auto found = prepared_.find(key);
  if (found == prepared_.end()) {
    QStaticText prepared(shown);
    // Plain text keeps markup characters in a label from being read as rich text.
    prepared.setTextFormat(Qt::PlainText);
    prepared.prepare(QTransform(), font);
    found = prepared_.insert(key, prepared);
  }
  const QSizeF size = found->size();
  const double x = centred ? rect.left() + (rect.width() - size.width()) / 2 : rect.left();
  const double y = rect.top() + (rect.height() - size.height()) / 2;
  painter.setFont(font);
  painter.drawStaticText(QPointF(x, y), *found);
}

}  // namespace zorvek

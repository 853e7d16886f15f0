#include "application/checks/normalized_words.h"

#include "domain/folded_text.h"

#include <QHash>

#include <list>
#include <mutex>
#include <utility>

namespace zorvek {
namespace {

constexpr std::size_t MEMO_CAPACITY = 4096;

QStringList computed_words(const QString& text) {
  const QString folded = accent_folded_text(text);
  QStringList words;
  QString word;
  for (const QChar character : folded) {
    const char16_t unit = character.unicode();
    if ((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z')) {
      word.append(character);
    } else if (!word.isEmpty()) {
      words << word;
      word.clear();
    }
  }
  if (!word.isEmpty()) words << word;
  return words;
}

// Least recently used texts are dropped first; the list holds the most recent at its front.
class WordMemo {
 public:
  QStringList words(const QString& text) {
    {
      const std::lock_guard lock(mutex_);
      const auto found = index_.constFind(text);
      if (found != index_.constEnd()) {
        order_.splice(order_.begin(), order_, *found);
        return order_.front().second;
      }
    }
    QStringList computed = computed_words(text);
    const std::lock_guard lock(mutex_);
    if (!index_.contains(text)) {
      order_.emplace_front(text, computed);
      index_.insert(text, order_.begin());
      if (order_.size() > MEMO_CAPACITY) {
        index_.remove(order_.back().first);
        order_.pop_back();
      }
    }
    return computed;
  }

 private:
  using Entry = std::pair<QString, QStringList>;
  std::mutex mutex_;
  std::list<Entry> order_;
  QHash<QString, std::list<Entry>::iterator> index_;
};

}  // namespace

QStringList normalized_words(const QString& text) {
  if (text.isEmpty()) return {};
  static WordMemo memo;
  return memo.words(text);
}

}  // namespace zorvek

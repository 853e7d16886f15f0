#include "application/checks/clock_minutes.h"

#include "domain/timetable_spans.h"

#include <QHash>

#include <list>
#include <mutex>
#include <utility>

namespace zorvek {
namespace {

// Least recently used texts at the back of the list.
class MinutesMemo {
 public:
  std::optional<int> get(const QString& text) {
    {
      const std::lock_guard lock(mutex_);
      const auto found = index_.constFind(text);
      if (found != index_.constEnd()) {
        order_.splice(order_.begin(), order_, *found);
        return order_.front().second;
      }
    }
    const std::optional<int> minutes = clock_minute(text);
    const std::lock_guard lock(mutex_);
    if (!index_.contains(text)) {
      order_.emplace_front(text, minutes);
      index_.insert(text, order_.begin());
      if (order_.size() > CLOCK_MINUTES_MEMO_SIZE) {
        index_.remove(order_.back().first);
        order_.pop_back();
      }
    }
    return minutes;
  }

  std::size_t size() {
    const std::lock_guard lock(mutex_);
    return order_.size();
  }

 private:
  using Entry = std::pair<QString, std::optional<int>>;

  std::mutex mutex_;
  std::list<Entry> order_;
  QHash<QString, std::list<Entry>::iterator> index_;
};

MinutesMemo& memo() {
  static MinutesMemo shared;
  return shared;
}

}  // namespace

std::optional<int> clock_minutes(const QString& clock_text) { return memo().get(clock_text); }

std::size_t clock_minutes_memo_size() { return memo().size(); }

}  // namespace zorvek

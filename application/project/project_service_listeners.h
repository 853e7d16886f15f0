#pragma once

#include <functional>
#include <vector>

namespace zorvek {

// An ordered list of callbacks. A pass calls a copy of the list taken when it starts, so a
// callback registered during a pass is first called by the next pass; a failure raised by a
// callback ends the pass and reaches the caller.
template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  void add(Callback callback) { callbacks_.push_back(std::move(callback)); }

  void notify(const Args&... args) const {
    const std::vector<Callback> pass = callbacks_;
    for (const Callback& callback : pass) callback(args...);
  }

 private:
  std::vector<Callback> callbacks_;
};

}  // namespace zorvek

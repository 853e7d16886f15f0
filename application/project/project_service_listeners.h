#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zorvek {

namespace listener_detail {

// What a handle needs of the list it came from; the list's state lives behind a shared
// pointer, so a handle that outlives its list finds it gone instead of touching freed memory.
class Registry {
 public:
  virtual ~Registry() = default;
  virtual void remove(std::uint64_t id) noexcept = 0;
};

}  // namespace listener_detail

// Keeps one registered listener alive: destroying or resetting the handle removes the listener.
// Whoever registers a callback that captures an object keeps the handle beside that object, so
// the callback can never run after the object is gone. Discarding the handle would remove the
// listener at once, hence [[nodiscard]].
class [[nodiscard]] ListenerHandle {
 public:
  ListenerHandle() = default;
  ListenerHandle(std::weak_ptr<listener_detail::Registry> registry, std::uint64_t id)
      : registry_(std::move(registry)), id_(id) {}
  ListenerHandle(const ListenerHandle&) = delete;
  ListenerHandle& operator=(const ListenerHandle&) = delete;
  ListenerHandle(ListenerHandle&& other) noexcept
      : registry_(std::move(other.registry_)), id_(other.id_) {
    other.registry_.reset();
  }
  ListenerHandle& operator=(ListenerHandle&& other) noexcept {
    if (this != &other) {
      reset();
      registry_ = std::move(other.registry_);
      id_ = other.id_;
      other.registry_.reset();
    }
    return *this;
  }
  ~ListenerHandle() { reset(); }

  // The listener is still registered (its list exists and the handle was not reset or moved from).
  bool active() const noexcept { return !registry_.expired(); }

  // Removes the listener now; does nothing when it is already gone or its list no longer exists.
  void reset() noexcept {
    if (const std::shared_ptr<listener_detail::Registry> registry = registry_.lock()) registry->remove(id_);
    registry_.reset();
  }

 private:
  std::weak_ptr<listener_detail::Registry> registry_;
  std::uint64_t id_ = 0;
};

// An ordered list of callbacks. A pass calls the callbacks registered when it starts, so a
// callback registered during a pass is first called by the next pass; a callback removed during
// a pass is not called any more, even by that pass (its owner may be gone by then). A failure
// raised by a callback ends the pass and reaches the caller.
template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  ListenerHandle add(Callback callback) {
    const std::uint64_t id = state_->next_id++;
    state_->entries.push_back(std::make_shared<Slot>(Slot{.id = id, .callback = std::move(callback)}));
    return ListenerHandle(state_, id);
  }

  void notify(const Args&... args) const {
    // The pass shares the slots, so a callback that removes itself (or another one)
    // leaves the running std::function intact.
    const std::vector<std::shared_ptr<Slot>> pass = state_->entries;
    for (const std::shared_ptr<Slot>& slot : pass) {
      if (slot->active) slot->callback(args...);
    }
  }

 private:
  struct Slot {
    std::uint64_t id = 0;
    Callback callback{};
    bool active = true;
  };

  struct State final : listener_detail::Registry {
    std::vector<std::shared_ptr<Slot>> entries{};
    std::uint64_t next_id = 1;

    void remove(std::uint64_t id) noexcept override {
      std::erase_if(entries, [id](const std::shared_ptr<Slot>& slot) {
        if (slot->id != id) return false;
        slot->active = false;
        return true;
      });
    }
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zorvek

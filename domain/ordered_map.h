#pragma once

#include <QString>

#include <tsl/ordered_map.h>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvek {

// Keys are ids: short texts that this program made itself (UUIDs and stable ids). The
// standard library's byte hash is several times faster here than Qt's AES-based one.
struct IdHash {
  std::size_t operator()(const QString& key) const noexcept {
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()),
                            static_cast<std::size_t>(key.size())));
  }
};

// The hash of a map's keys: IdHash for text ids, the standard hash for other keys.
template <class K>
struct OrderedMapHash : std::hash<K> {};
template <>
struct OrderedMapHash<QString> : IdHash {};

// A map that keeps insertion order and copies in constant time: copies share one immutable
// storage, and a copy clones it only when it writes (copy-on-write). Every edit of the project
// copies the whole aggregate, so copies must be cheap while writes stay isolated.
//
// Reading (find, at, contains, iteration) never clones. Writing goes through insert_or_assign,
// erase, clear, mutable_find and mutable_at, which clone shared storage first; a pointer or
// reference from mutable_find/mutable_at stays valid until the next write to this map.
//
// Equality compares keys and values regardless of order.
template <class K, class V>
class OrderedMap {
 public:
  using Storage = tsl::ordered_map<K, V, OrderedMapHash<K>, std::equal_to<K>,
                                   std::allocator<std::pair<K, V>>, std::vector<std::pair<K, V>>>;
  using value_type = typename Storage::value_type;
  using const_iterator = typename Storage::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> items);

  bool empty() const noexcept { return size() == 0; }
  std::size_t size() const noexcept { return data_ ? data_->size() : 0; }
  bool contains(const K& key) const { return data_ && data_->find(key) != data_->end(); }

  // The value of key, or null when the key is absent.
  const V* find(const K& key) const {
    if (!data_) return nullptr;
    const auto it = data_->find(key);
    return it == data_->end() ? nullptr : &it->second;
  }

  const V& at(const K& key) const {
    const V* value = find(key);
    if (!value) throw std::out_of_range("OrderedMap::at: key not found");
    return *value;
  }

  // The value of key for changing in place, or null when the key is absent.
  V* mutable_find(const K& key);
  V& mutable_at(const K& key);

  // A new key goes to the end; an existing key keeps its position and takes the new value.
  void insert_or_assign(const K& key, V value);

  // Removes key keeping the order of the others; returns whether the key was present.
  bool erase(const K& key);

  void clear() noexcept { data_.reset(); }

  const_iterator begin() const noexcept { return data_ ? data_->cbegin() : empty_storage().cbegin(); }
  const_iterator end() const noexcept { return data_ ? data_->cend() : empty_storage().cend(); }

  // The entry at position index in insertion order.
  const value_type& nth(std::size_t index) const { return *(begin() + static_cast<std::ptrdiff_t>(index)); }

  std::vector<K> keys() const;

  // Whether both maps use the very same storage (no clone has happened between them).
  bool shares_storage_with(const OrderedMap& other) const noexcept { return data_ == other.data_; }

  friend bool operator==(const OrderedMap& left, const OrderedMap& right) { return left.equals(right); }

 private:
  bool equals(const OrderedMap& other) const;
  void detach();
  static const Storage& empty_storage() noexcept;

  std::shared_ptr<Storage> data_;
};

// The members that write, clone or compare are defined apart from the class and are not
// inline: a map type that the project instantiates once (extern template, as the aggregate's
// maps in domain/project_aggregate.h) is then compiled once, in its library, instead of in
// every file that edits such a map. The reads above stay inline.

template <class K, class V>
OrderedMap<K, V>::OrderedMap(std::initializer_list<value_type> items) {
  for (const auto& [key, value] : items) insert_or_assign(key, value);
}

template <class K, class V>
V* OrderedMap<K, V>::mutable_find(const K& key) {
  if (!contains(key)) return nullptr;
  detach();
  return &data_->find(key).value();
}

template <class K, class V>
V& OrderedMap<K, V>::mutable_at(const K& key) {
  V* value = mutable_find(key);
  if (!value) throw std::out_of_range("OrderedMap::mutable_at: key not found");
  return *value;
}

template <class K, class V>
void OrderedMap<K, V>::insert_or_assign(const K& key, V value) {
  detach();
  data_->insert_or_assign(key, std::move(value));
}

template <class K, class V>
bool OrderedMap<K, V>::erase(const K& key) {
  if (!contains(key)) return false;
  detach();
  data_->erase(key);
  return true;
}

template <class K, class V>
std::vector<K> OrderedMap<K, V>::keys() const {
  std::vector<K> result;
  result.reserve(size());
  for (const auto& entry : *this) result.push_back(entry.first);
  return result;
}

template <class K, class V>
bool OrderedMap<K, V>::equals(const OrderedMap& other) const {
  if (data_ == other.data_) return true;
  if (size() != other.size()) return false;
  for (const auto& [key, value] : *this) {
    const V* found = other.find(key);
    if (!found || !(*found == value)) return false;
  }
  return true;
}

template <class K, class V>
void OrderedMap<K, V>::detach() {
  if (!data_) {
    data_ = std::make_shared<Storage>();
  } else if (data_.use_count() > 1) {
    data_ = std::make_shared<Storage>(*data_);
  } else {
    // use_count() reads relaxed; pair it with the release of the last other owner so that
    // its reads happen before our writes.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
}

template <class K, class V>
const typename OrderedMap<K, V>::Storage& OrderedMap<K, V>::empty_storage() noexcept {
  static const Storage storage;
  return storage;
}

}  // namespace zorvek

#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <tuple>

namespace zorvek {

// The six values that key one ledger entry: contract kind, contract version, identity kind,
// identity HMAC, institution and school-year scope hashes.
using MappingKey = std::tuple<QString, int, QString, QString, QString, QString>;

// Derived mapping keys by the keyed digest of their raw inputs, so that a repeated lookup costs
// one digest. Holds at most `capacity` keys and drops the one stored first to make room; a hit
// does not renew a key. No raw input is ever a key here, only its digest.
class MappingKeyCache {
 public:
  static constexpr std::size_t DEFAULT_CAPACITY = 16384;

  explicit MappingKeyCache(std::size_t capacity = DEFAULT_CAPACITY);

  std::optional<MappingKey> find(const QByteArray& digest) const;
  void store(const QByteArray& digest, MappingKey key);
  bool contains(const QByteArray& digest) const { return keys_.contains(digest); }
  std::size_t size() const { return keys_.size(); }

 private:
  std::size_t capacity_;
  std::map<QByteArray, MappingKey> keys_{};
  std::deque<QByteArray> order_{};  // oldest first
};

}  // namespace zorvek

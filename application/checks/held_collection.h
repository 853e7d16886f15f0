#pragma once

namespace zorvek {

// A collection of the owner's project held by a cache key: holding it keeps its storage
// alive, so a new collection can never be taken for it.
template <class Map>
struct HeldCollection {
  Map map;
  bool same_as(const Map& other) const { return map.shares_storage_with(other) && map.size() == other.size(); }
};

}  // namespace zorvek

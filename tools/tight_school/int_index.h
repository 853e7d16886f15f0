#pragma once

#include <cstddef>
#include <vector>

namespace zorvek::tight_school {

// The item at a position counted in int, as the generator counts days, slots, classes and
// teachers.
template <class T>
decltype(auto) at(std::vector<T>& items, int index) {
  return items[static_cast<std::size_t>(index)];
}

template <class T>
decltype(auto) at(const std::vector<T>& items, int index) {
  return items[static_cast<std::size_t>(index)];
}

}  // namespace zorvek::tight_school

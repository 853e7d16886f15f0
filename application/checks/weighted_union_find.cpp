/*
 * Keeps members in sets with fixed offsets between them, so that a new requirement either joins
 * two sets or is tested against what is already implied.
 */
#include "application/checks/weighted_union_find.h"

#include "domain/text_rules.h"

#include <vector>

namespace zorvek {

void WeightedUnionFind::add(const QString& member) {
  if (parent_.contains(member)) return;
  parent_.insert(member, member);
  weight_.insert(member, 0);
}

std::pair<QString, int> WeightedUnionFind::find(const QString& member) {
  add(member);
  std::vector<QString> path;
  QString current = member;
  int offset = 0;
  while (parent_.value(current) != current) {
    path.push_back(current);
    offset += weight_.value(current);
    current = parent_.value(current);
  }
  // Point every member of the path straight at the root with its offset from it.
  int remaining = offset;
  for (const QString& step : path) {
    // The old weight must be read before it is overwritten. For weights 3 and then 4 up to the
    // root, the first member gets 7 and the second 7 - 3 = 4.
    const int own = weight_.value(step);
    parent_.insert(step, current);
    weight_.insert(step, remaining);
    remaining -= own;
  }
  return {current, offset};
}

bool WeightedUnionFind::constrain(const QString& first, const QString& second, int delta) {
  const auto [first_root, first_offset] = find(first);
  const auto [second_root, second_offset] = find(second);
  if (first_root == second_root) return second_offset == first_offset + delta;
  // With offsets 2 and 1 and delta 3, the second root gets 2 + 3 - 1 = 4, so second ends at 1 + 4
  // = 5, which is 2 + 3.
  if (code_point_less(first_root, second_root)) {
    parent_.insert(second_root, first_root);
    weight_.insert(second_root, first_offset + delta - second_offset);
  } else {
    parent_.insert(first_root, second_root);
    weight_.insert(first_root, second_offset - first_offset - delta);
  }
  return true;
}

}  // namespace zorvek

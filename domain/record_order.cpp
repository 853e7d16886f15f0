/*
 * Ranks entities of one kind by comparing key parts in turn; the id decides only when order and
 * name tie.
 */
#include "domain/record_order.h"

#include "domain/text_rules.h"

namespace zorvek {

bool entity_order_less(const EntityOrderKey& left, const EntityOrderKey& right) {
  if (left.sort_order != right.sort_order) return left.sort_order < right.sort_order;
  if (left.folded_name != right.folded_name) return code_point_less(left.folded_name, right.folded_name);
  return code_point_less(left.id, right.id);
}

}  // namespace zorvek

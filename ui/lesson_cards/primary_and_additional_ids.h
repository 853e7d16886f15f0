#pragma once

#include "ui_system/components/chosen_id.h"

#include <QStringList>

#include <optional>

namespace zorvek {

// The record of a form's primary field first, then the additional ones ticked beside it, each
// once; none while the primary field has no record.
inline QStringList primary_and_additional_ids(const QComboBox* primary, const QStringList& additional) {
  const std::optional<QString> first = chosen_id(primary);
  if (!first) return {};
  QStringList ids{*first};
  ids << additional;
  ids.removeDuplicates();
  return ids;
}

}  // namespace zorvek

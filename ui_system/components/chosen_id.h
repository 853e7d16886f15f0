#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorvek {

// The id the combo's current entry carries as its data; none for an entry without one, such
// as a "none chosen" placeholder.
inline std::optional<QString> chosen_id(const QComboBox* combo) {
  const QVariant data = combo->currentData();
  if (!data.isValid() || data.toString().isEmpty()) return std::nullopt;
  return data.toString();
}

}  // namespace zorvek

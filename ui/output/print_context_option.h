#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// One print context of the printing center: an education branch and site with its schedule
// profile, or a whole profile when the project has no branches, with the entities within it.
struct PrintContextOption {
  QString id{};
  QString label{};
  QStringList branch_ids{};
  QStringList site_ids{};
  QStringList profile_ids{};
  int day_count = 5;  // teaching days of its profile, for the page estimate
  QStringList class_ids{};
  QStringList teacher_ids{};
  QStringList room_ids{};
  QStringList subject_ids{};

  bool operator==(const PrintContextOption& other) const = default;
};

}  // namespace zorvek

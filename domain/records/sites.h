#pragma once

#include <QString>

#include <optional>

namespace zorvek {

// A place where the school teaches (feladatellátási hely).
struct Site {
  QString id{};
  QString institution_id{};
  QString name{};
  QString short_name{};
  QString address{};
  QString notes{};
  bool active = true;  // an inactive site may hold no active room
  int sort_order = 0;
  QString created_at{};
  QString updated_at{};

  bool operator==(const Site&) const = default;
};

// The directed travel time from one site to another; each direction is its own record.
struct SiteTravelTime {
  QString id{};
  QString from_site_id{};
  QString to_site_id{};
  int travel_minutes = 0;  // 0 to 480
  QString created_at{};
  QString updated_at{};

  bool operator==(const SiteTravelTime&) const = default;
};

// An education branch of the institution (intézménytípus), bound to one schedule profile.
struct EducationBranch {
  QString id{};
  QString institution_id{};
  QString name{};
  QString short_name{};
  QString branch_type = QStringLiteral("Egyéb oktatási egység");
  std::optional<int> grade_from{};
  std::optional<int> grade_to{};
  QString grade_label{};
  QString schedule_profile_id{};  // the profile that the branch's classes follow
  QString notes{};
  bool active = true;
  int sort_order = 0;
  QString created_at{};
  QString updated_at{};

  bool operator==(const EducationBranch&) const = default;
};

// A link between a branch and a site.
struct EducationBranchSite {
  QString education_branch_id{};
  QString site_id{};
  bool is_primary = false;

  bool operator==(const EducationBranchSite&) const = default;
};

}  // namespace zorvek

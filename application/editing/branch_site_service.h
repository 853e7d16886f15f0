#pragma once

#include "application/editing/master_data_service.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// An education branch's values; an edit replaces every one, the site list included, and only
// an absent flag keeps the current one.
struct BranchValues {
  QString name{};
  QString short_name{};
  QString branch_type = QStringLiteral("Egyéb oktatási egység");
  std::optional<int> grade_from{};
  std::optional<int> grade_to{};
  QString grade_label{};
  QStringList site_ids{};  // the first is the primary site
  QString profile_id{};
  QString notes{};
  std::optional<bool> active{};  // a new branch is active unless told otherwise
};

struct SiteValues {
  QString name{};
  QString short_name{};
  QString address{};
  QStringList branch_ids{};
  QString notes{};
  std::optional<bool> active{};
};

// The education branches and sites of the school, joined by branch-site links. Both edits
// always commit, also when nothing changed. Deactivation is refused while active records
// depend on the branch or site, and the last branch and the last site cannot be deleted.
class BranchSiteService {
 public:
  explicit BranchSiteService(MasterDataService& master_data) : master_data_(master_data) {}

  std::vector<EducationBranch> education_branches(bool include_inactive = true) const;
  QStringList branch_site_ids(const QString& branch_id) const;
  EducationBranch add_education_branch(const BranchValues& values);
  void edit_education_branch(const QString& branch_id, const BranchValues& values);
  void set_education_branch_active(const QString& branch_id, bool active);
  bool is_education_branch_referenced(const QString& branch_id) const;
  void delete_education_branch(const QString& branch_id);

  std::vector<Site> sites(bool include_inactive = true) const;
  // The branches linked to the site, in link order.
  QStringList site_branch_ids(const QString& site_id) const;
  Site add_site(const SiteValues& values);
  void edit_site(const QString& site_id, const SiteValues& values);
  void set_site_active(const QString& site_id, bool active);
  int site_room_count(const QString& site_id) const;
  bool is_site_referenced(const QString& site_id) const;
  void delete_site(const QString& site_id);

 private:
  struct CleanBranch {
    QString name;
    QStringList site_ids;
  };
  const ProjectAggregate& project() const { return master_data_.projects().project(); }
  CleanBranch validate_branch_values(const BranchValues& values, bool active, const std::optional<QString>& exclude_id) const;
  QString validate_site_values(const SiteValues& values, bool active, const std::optional<QString>& exclude_id) const;

  MasterDataService& master_data_;
};

}  // namespace zorvek

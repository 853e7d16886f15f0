/*
 * Puts the links between branches and sites in two orders: one for listing a branch's sites,
 * ranked by data of the sites themselves, and one for storing links, ranked by ids alone.
 */
#include "application/editing/branch_site_order.h"

#include "domain/folded_text.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace zorvek {

QStringList branch_site_ids(const ProjectAggregate& project, const QString& branch_id) {
  struct Linked {
    bool primary;
    int sort_order;
    QString folded_name;
    QString site_id;
  };
  std::vector<Linked> linked;
  for (const EducationBranchSite& link : project.education_branch_sites) {
    if (link.education_branch_id != branch_id) continue;
    const Site* site = project.sites.find(link.site_id);
    // A link whose site is missing still yields its id; it sorts with order 0 and an empty name.
    linked.push_back({link.is_primary, site ? site->sort_order : 0, site ? folded_text(site->name) : QString(),
                      link.site_id});
  }
  // Links equal in all three keys keep their stored order.
  std::stable_sort(linked.begin(), linked.end(), [](const Linked& a, const Linked& b) {
    if (a.primary != b.primary) return a.primary;
    if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
    return code_point_less(a.folded_name, b.folded_name);
  });
  QStringList ids;
  for (const Linked& entry : linked) ids.push_back(entry.site_id);
  return ids;
}

void sort_branch_site_links(std::vector<EducationBranchSite>& links) {
  std::stable_sort(links.begin(), links.end(), [](const EducationBranchSite& a, const EducationBranchSite& b) {
    // Ids are compared by code point, so the order does not depend on the locale.
    if (a.education_branch_id != b.education_branch_id) return code_point_less(a.education_branch_id, b.education_branch_id);
    if (a.is_primary != b.is_primary) return a.is_primary;
    return code_point_less(a.site_id, b.site_id);
  });
}

}  // namespace zorvek

#pragma once

#include <vector>

namespace zorvek {

class CheckService;
struct Placement;

// The errors the full check finds when the open project holds exactly these placements. The
// planning page shows this figure as its mandatory errors so that it agrees with the checks
// page and the output center, which count the same findings.
int check_error_count(const CheckService& project_check, const std::vector<Placement>& placements);

}  // namespace zorvek

/*
 * Turns branches, sites and schedule profiles into uniform table rows and filters them. The kind
 * chosen at construction decides which service a refresh reads; each record is stored with its
 * ready-made texts, so drawing, sorting and searching work on that snapshot and not on the
 * project. Changes in the project therefore appear only after another refresh.
 */
#include "ui/data/structure_model.h"

#include "application/editing/branch_site_service.h"
#include "application/editing/master_data_service.h"
#include "application/editing/schedule_profile_service.h"
#include "ui/data/empty_dash.h"

#include <algorithm>

namespace zorvek {

// The first four titles follow the order of the texts made for each row; the status and action
// columns come after them and are not among those texts.
const QStringList StructureModel::COLUMNS = {QStringLiteral("Név"),         QStringLiteral("Rövid név"),
                                             QStringLiteral("Összegzés"),   QStringLiteral("Kapcsolatok"),
                                             QStringLiteral("Állapot"),     QStringLiteral("Művelet")};

// Every mode other than "AB" reads as a single-week cycle, an empty one included.
QString week_cycle_text(const QString& week_cycle_mode) {
  return week_cycle_mode == u"AB" ? QStringLiteral("A/B hét") : QStringLiteral("Egyhetes");
}

// A written label wins over the bounds. Without it, 5 and 8 give "5–8", and a missing bound
// becomes a dash on its own side.
QString branch_grades_text(const EducationBranch& branch) {
  if (!branch.grade_label.isEmpty()) return branch.grade_label;
  const auto bound = [](const std::optional<int>& value) { return value ? QString::number(*value) : QStringLiteral("—"); };
  return bound(branch.grade_from) + QStringLiteral("–") + bound(branch.grade_to);
}

StructureModel::StructureModel(MasterDataService& service, const QString& kind_, QObject* parent)
    : ListedRowsModel(COLUMNS, parent, RowHeader::Numbered), kind(kind_), service_(service) {}

std::array<QString, 4> StructureModel::row_values(const StructureRecord& record) const {
  const ProjectAggregate& project = service_.projects().project();
  if (const auto* branch = std::get_if<EducationBranch>(&record)) {
    // The profile may not be found, for instance when the branch names none; the text then shows a
    // dash in place of its name.
    const ScheduleProfile* profile = project.schedule_profiles.find(branch->schedule_profile_id);
    const int sites = static_cast<int>(BranchSiteService(service_).branch_site_ids(branch->id).size());
    return {branch->name, branch->short_name, branch->branch_type + QStringLiteral(" · ") + branch_grades_text(*branch),
            QStringLiteral("%1 feladatellátási hely · %2").arg(QString::number(sites),
                                                               profile ? profile->name : QStringLiteral("—"))};
  }
  if (const auto* site = std::get_if<Site>(&record)) {
    const BranchSiteService sites(service_);
    return {site->name, site->short_name, or_dash(site->address),
            QStringLiteral("%1 intézményegység · %2 terem")
                .arg(QString::number(sites.site_branch_ids(site->id).size()),
                     QString::number(sites.site_room_count(site->id)))};
  }
  const auto& profile = std::get<ScheduleProfile>(record);
  // Only active days of this profile count, and below only bell periods of the lesson type. Five
  // such days and eight lessons in an "AB" profile give "A/B hét · 5 nap · 8 óra".
  const int days = static_cast<int>(std::count_if(project.teaching_days.begin(), project.teaching_days.end(), [&](const auto& entry) {
    return entry.second.schedule_profile_id == profile.id && entry.second.active;
  }));
  const int lessons = static_cast<int>(std::count_if(project.bell_periods.begin(), project.bell_periods.end(), [&](const auto& entry) {
    return entry.second.schedule_profile_id == profile.id && entry.second.slot_type == u"lesson";
  }));
  return {profile.name, profile.short_name,
          QStringLiteral("%1 · %2 nap · %3 óra").arg(week_cycle_text(profile.week_cycle_mode), QString::number(days),
                                                     QString::number(lessons)),
          QStringLiteral("%1 intézményegység").arg(ScheduleProfileService(service_).profile_branch_count(profile.id))};
}

// Any kind other than the two tested here lists the schedule profiles.
void StructureModel::refresh() {
  std::vector<StructureItem> rows;
  // One generic lambda serves the three record types, which must all offer an id, a name and an
  // active flag.
  const auto add = [&](const auto& record) {
    rows.push_back({.record = record, .id = record.id, .name = record.name, .active = record.active,
                    .values = row_values(record)});
  };
  if (kind == u"branches") {
    for (const EducationBranch& branch : BranchSiteService(service_).education_branches()) add(branch);
  } else if (kind == u"sites") {
    for (const Site& site : BranchSiteService(service_).sites()) add(site);
  } else {
    for (const ScheduleProfile& profile : ScheduleProfileService(service_).schedule_profiles()) add(profile);
  }
  // The rows are complete before the reset begins, so a failure while reading them leaves the old
  // rows in place and no reset half done. The swap has to stay between the two calls, which tell
  // the views to drop their indexes.
  beginResetModel();
  items = std::move(rows);
  endResetModel();
}

QVariant StructureModel::data(const QModelIndex& index, int role) const {
  const StructureItem* item = index.isValid() ? row_at(index.row()) : nullptr;
  if (item == nullptr) return {};
  const int column = index.column();
  const QString status = item->active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív");
  const auto text = [&]() -> QString {
    // The column is an index into the four texts, so the status column must come directly after
    // them. The action column yields an empty text.
    if (column < STATUS_COLUMN) return item->values[static_cast<std::size_t>(column)];
    return column == STATUS_COLUMN ? status : QString();
  };
  switch (role) {
    case IdRole: return item->id;
    // Case folding makes the sort ignore the difference between upper and lower case.
    case SortRole: return text().toCaseFolded();
    case Qt::DisplayRole: return text();
    // A cell too narrow for its text shortens it; the tooltip keeps it whole.
    case Qt::ToolTipRole: return text();
    case Qt::UserRole:
      // The status column also gives its state as a plain bool, so a reader need not compare the
      // Hungarian text.
      if (column == STATUS_COLUMN) return item->active;
      return {};
    case Qt::AccessibleTextRole: {
      // The accessible text is the same in each column: the whole row, with the status last.
      QStringList parts(item->values.begin(), item->values.end());
      parts << status;
      return parts.join(QStringLiteral("; "));
    }
    default: return {};
  }
}

StructureProxy::StructureProxy(QObject* parent) : RecordListProxy(StructureModel::SortRole, true, parent) {}

bool StructureProxy::filterAcceptsRow(int source_row, const QModelIndex&) const {
  const StructureItem* item = this->source_row<StructureModel>(source_row).second;
  if (item == nullptr) return false;
  // A row must pass both the status filter and the search. The search gets the four texts alone,
  // so the status word is not searched.
  return admits_status(item->active) && search_finds(item->values);
}

}  // namespace zorvek

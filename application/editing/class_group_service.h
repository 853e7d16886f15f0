#pragma once

#include "application/editing/master_data_service.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

struct ClassValues {
  QString name{};
  QString code{};
  QString grade_label{};
  QString branch_id{};
  QString site_id{};
  std::optional<QString> homeroom_teacher_id{};  // an empty id counts as none
  std::optional<int> student_count{};
  QString notes{};
  bool active = true;
  QString color_mode = QStringLiteral("auto");
  std::optional<QString> color_value{};  // none or empty: the suggestion for the new class
};

// An edit replaces every value; only an absent flag, or an absent or empty colour mode or
// value, keeps the current one.
struct ClassEdit {
  QString name{};
  QString code{};
  QString grade_label{};
  QString branch_id{};
  QString site_id{};
  std::optional<QString> homeroom_teacher_id{};
  std::optional<int> student_count{};
  QString notes{};
  std::optional<bool> active{};
  std::optional<QString> color_mode{};
  std::optional<QString> color_value{};
};

struct GroupValues {
  QString name{};
  QString code{};
  QString group_type = QStringLiteral("Egyéb");  // one of GROUP_TYPES, compared as given
  QStringList source_class_ids{};
  std::optional<QString> subject_id{};  // an empty id counts as none
  std::optional<QString> teacher_id{};
  std::optional<int> student_count{};
  QString notes{};
  bool active = true;
};

// An edit replaces every value; only an absent flag keeps the current one.
struct GroupEdit {
  QString name{};
  QString code{};
  QString group_type = QStringLiteral("Egyéb");
  QStringList source_class_ids{};
  std::optional<QString> subject_id{};
  std::optional<QString> teacher_id{};
  std::optional<int> student_count{};
  QString notes{};
  std::optional<bool> active{};
};

// The class and group families of the master data. A class belongs to one education branch
// (its entry in the branch assignments) and is unique by name and code among the active
// classes of that branch; a group is drawn from source classes and is unique among the active
// groups of the same branch scope (the set of its source classes' branches). Every write is a
// validated commit of the master data frame, so an edit that would break a lesson card, a
// room or another group is refused with the project's own message.
class ClassGroupService {
 public:
  explicit ClassGroupService(MasterDataService& master_data) : master_data_(master_data) {}

  // By Hungarian natural order of the name, then id.
  std::vector<NamedEntity> classes(bool include_inactive = true) const;
  QString suggest_class_color(const QString& grade_label, const QString& name,
                              const std::optional<QString>& entity_id = std::nullopt,
                              const std::optional<QString>& exclude_id = std::nullopt, int reroll = 0) const;
  QStringList valid_sites_for_branch(const QString& branch_id) const;
  NamedEntity add_class(const ClassValues& values);
  void edit_class(const QString& class_id, const ClassEdit& edit);
  void set_class_active(const QString& class_id, bool active);
  // The groups drawn from the class, inactive ones included, in group listing order.
  std::vector<Group> class_groups(const QString& class_id) const;
  bool is_class_referenced(const QString& class_id) const;
  void delete_class(const QString& class_id);

  std::vector<Group> groups(bool include_inactive = true) const;
  Group add_group(const GroupValues& values);
  void edit_group(const QString& group_id, const GroupEdit& edit);
  void set_group_active(const QString& group_id, bool active);
  bool is_group_referenced(const QString& group_id) const;
  int group_usage_count(const QString& group_id) const;
  void delete_group(const QString& group_id);

 private:
  struct CleanClass {
    QString name;
    QString code;
  };
  struct CleanGroup {
    QString name;
    QString code;
    QStringList source_class_ids;
  };
  const ProjectAggregate& project() const { return master_data_.projects().project(); }
  CleanClass validate_class_values(const QString& name, const QString& code, const QString& branch_id,
                                   const QString& site_id, const std::optional<QString>& homeroom_teacher_id,
                                   const std::optional<int>& student_count, bool active,
                                   const std::optional<QString>& exclude_id) const;
  CleanGroup validate_group_values(const GroupEdit& values, bool active, const std::optional<QString>& exclude_id) const;

  MasterDataService& master_data_;
};

}  // namespace zorvek

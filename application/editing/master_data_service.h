#pragma once

#include "application/project/project_owner_access.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The values of a new teacher. Without a colour (or with an empty one) the teacher gets the
// suggestion for its new id, with every teacher colour counting as taken.
struct TeacherValues {
  QString name{};
  QString specialty{};
  QString email{};
  bool active = true;
  QString color_mode = QStringLiteral("auto");
  std::optional<QString> color_value{};
};

// An edit of a teacher; an absent flag, mode or colour keeps the current one, while any given
// text, an empty one included, is normalised.
struct TeacherEdit {
  QString name{};
  QString specialty{};
  QString email{};
  std::optional<bool> active{};
  std::optional<QString> color_mode{};
  std::optional<QString> color_value{};
};

struct SubjectValues {
  QString name{};
  QString code{};
  bool active = true;
  QString color_mode = QStringLiteral("auto");
  std::optional<QString> color_value{};
};

// An edit of a subject; an absent or empty mode or colour keeps the current one.
struct SubjectEdit {
  QString name{};
  QString code{};
  std::optional<bool> active{};
  std::optional<QString> color_mode{};
  std::optional<QString> color_value{};
};

// The one service through which the master data of the open project changes. It keeps only
// the owner and reads the owner's project afresh at every call, so it works unchanged over a
// detached owner that holds a copy.
//
// Every family follows one frame:
// - all checks of an operation run against the open project before anything changes, in the
//   order that decides which message the user sees;
// - the change is then made on a copy of the project, which is validated as a whole, swapped
//   in and published once (commit_change, or commit_candidate for a copy the family built
//   itself); a refused or failed write leaves the project, its revision and dirty flag as
//   they were;
// - an edit that changes nothing publishes nothing;
// - names and codes are unique only among active records (case and surrounding white space
//   ignored), and only while the written record itself is active;
// - a referenced record is deactivated, not deleted: `is_…_referenced` tells the pages which
//   to offer, and `delete_…` repeats the test and refuses with ReferentialIntegrityError.
// The shared pieces are in master_data_frame.h; each family lives in its own source file.
class MasterDataService {
 public:
  explicit MasterDataService(ProjectWriter& projects) : projects_(projects) {}

  // The owner; the master data pages read the open project through it.
  ProjectWriter& projects() const noexcept { return projects_; }

  // Validates the candidate, makes it the open project and publishes it. On a failed
  // validation nothing changes; when a listener fails the previous project comes back.
  void commit_candidate(ProjectAggregate candidate);

  // Teachers, by sort order and case-folded name.
  std::vector<Teacher> teachers(bool include_inactive = true) const;
  Teacher add_teacher(const TeacherValues& values);
  void edit_teacher(const QString& teacher_id, const TeacherEdit& edit);
  // A colour for one teacher, writing nothing: seeded by entity_id (a fresh id when none),
  // avoiding the colours of every teacher but exclude_id; a higher reroll moves one step on.
  QString suggest_teacher_color(const std::optional<QString>& entity_id = std::nullopt,
                                const std::optional<QString>& exclude_id = std::nullopt, int reroll = 0) const;
  void set_teacher_active(const QString& teacher_id, bool active);
  void deactivate_teacher(const QString& teacher_id) { set_teacher_active(teacher_id, false); }
  void reactivate_teacher(const QString& teacher_id) { set_teacher_active(teacher_id, true); }
  bool is_teacher_referenced(const QString& teacher_id) const;
  void delete_teacher(const QString& teacher_id);

  // Subjects, by sort order and case-folded name.
  std::vector<NamedEntity> subjects(bool include_inactive = true) const;
  QString suggest_subject_color(const std::optional<QString>& entity_id = std::nullopt,
                                const std::optional<QString>& exclude_id = std::nullopt, int reroll = 0) const;
  NamedEntity add_subject(const SubjectValues& values);
  void edit_subject(const QString& subject_id, const SubjectEdit& edit);
  void set_subject_active(const QString& subject_id, bool active);
  int subject_group_count(const QString& subject_id) const;
  int subject_lesson_card_count(const QString& subject_id) const;
  // Placements whose lesson card exists and has the subject.
  int subject_placement_count(const QString& subject_id) const;
  bool is_subject_referenced(const QString& subject_id) const;
  void delete_subject(const QString& subject_id);

 private:
  // The open project, read afresh at every call.
  const ProjectAggregate& project() const;

  // Applies the change to a copy of the open project and commits the copy.
  template <class Change>
  void commit_change(Change&& change) {
    ProjectAggregate candidate = project();
    change(candidate);
    commit_candidate(std::move(candidate));
  }

  struct SubjectTexts {
    QString name;
    QString code;
  };
  // The cleaned name and code of a subject, after the required-text and uniqueness checks.
  SubjectTexts validate_subject_values(const QString& name, const QString& code, bool active,
                                       const std::optional<QString>& exclude_id) const;

  ProjectWriter& projects_;
};

}  // namespace zorvek

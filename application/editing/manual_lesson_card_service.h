#pragma once

#include "application/project/project_integrity.h"
#include "application/project/project_owner_access.h"
#include "application/project/validated_candidate.h"
#include "domain/errors.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The checked input of one lesson card made or edited by hand, by ids.
struct ManualLessonCardRequest {
  QString teacher_id{};
  QString subject_id{};
  QString class_id{};
  std::optional<QString> group_id{};
  std::optional<QString> room_id{};
  int duration_units = 1;
  QString week_mode = QStringLiteral("every");
  QString colour_key{};  // empty: the subject's name
  QString notes{};
  QString period_scope_kind = QStringLiteral("all_periods");
  std::optional<QString> teaching_period_id{};
  bool counts_towards_class_daily_max = true;
  bool planning_enabled = true;
  QStringList teacher_ids{};  // all teachers when there are several
  QStringList room_ids{};
  QStringList class_ids{};  // all classes when there are several

  bool operator==(const ManualLessonCardRequest&) const = default;

  // class_ids without repeats, or the one class_id.
  QStringList all_class_ids() const;
  // teacher_ids, or the one teacher_id.
  QStringList all_teacher_ids() const;
  // room_ids, or the one room_id, or none.
  QStringList all_room_ids() const;
};

// A card described by the names chosen in a form. Blank group and room names mean none.
struct ManualLessonCardNames {
  QString teacher_name{};
  QString subject_name{};
  QString class_name{};
  QString group_name{};
  QString room_name{};
  int duration_units = 1;
  QString week_mode = QStringLiteral("every");
  QString colour_key{};
  QString notes{};
  QString period_scope_kind = QStringLiteral("all_periods");
  std::optional<QString> teaching_period_id{};
  bool counts_towards_class_daily_max = true;
  bool planning_enabled = true;
};

// The integrity preflight of a card made or edited by hand failed; the report names what to
// repair (the main window offers the class-structure repair for it).
class ManualCardPreflightError : public ValidationError {
 public:
  explicit ManualCardPreflightError(ProjectIntegrityReport report);
  const ProjectIntegrityReport& report() const noexcept { return report_; }

 private:
  ProjectIntegrityReport report_;
};

// The gate through which lesson cards made or edited by hand enter the project: names become
// ids of active master records, the values and the project's integrity are checked, a
// validated snapshot of the card is built on a copy, and one snapshot is published as one
// domain change. Previews never write; a refused or failed publication leaves the project,
// its dirty flag and revision as they were.
class ManualLessonCardService {
 public:
  // Over a read-only owner: previews only; publishing raises std::logic_error.
  explicit ManualLessonCardService(const ProjectReader& projects) : projects_(projects) {}
  explicit ManualLessonCardService(ProjectWriter& projects) : projects_(projects), writer_(&projects) {}

  // Teacher, subject and class must each name exactly one active record (case and blanks
  // around ignored); group and room only when their names are not blank.
  ManualLessonCardRequest request_from_names(const ManualLessonCardNames& names) const;
  // The value checks, then the project's integrity report extended by the chosen records;
  // the report is returned, not raised.
  ProjectIntegrityReport validate_manual_card_creation_context(const ManualLessonCardRequest& request) const;

  // A new, unplaced card validated on a copy of the project: "user-" and a new id unless
  // card_id is given. Nothing is stored.
  LessonCard preview_create(const ManualLessonCardRequest& request,
                            const std::optional<QString>& card_id = std::nullopt) const;
  // Publishes a new card; the card as stored.
  LessonCard apply_creation(const LessonCard& snapshot);
  LessonCard create(const ManualLessonCardRequest& request);

  // The project with one more card, validated on a copy; nothing is stored. A copied card is
  // previewed so, a card made from a request by preview_create.
  void preview_addition(const LessonCard& card) const;
  // Publishes a new card, with its placement when it has one, onto the project as it is now.
  // The copy that the last preview validated is published when it holds just this addition to
  // the very project there is now; any other copy is validated as it is published.
  void publish_addition(const LessonCard& card, const std::optional<Placement>& placement = std::nullopt);

  // The edited card validated on a copy, or no value when the request changes nothing.
  std::optional<LessonCard> preview_update(const QString& lesson_card_id, const ManualLessonCardRequest& request) const;
  // Publishes an edited card; false when it equals the stored card.
  bool apply_snapshot(const LessonCard& snapshot);
  bool update(const QString& lesson_card_id, const ManualLessonCardRequest& request);

 private:
  const ProjectAggregate& project() const { return projects_.project(); }
  ProjectWriter& writer() const;
  // The integrity preflight. Its structural part runs first; the project's own validation,
  // which a clean preflight ends with, is left to the validation of the changed copy, and is
  // run on the open project only when that fails, so that a clean creation validates once.
  void preflight(const ManualLessonCardRequest& request) const;
  // Raises ManualCardPreflightError with the full report when it is invalid.
  void raise_if_blocked(const ManualLessonCardRequest& request) const;
  // Validates the changed copy; when it fails, a failing preflight takes precedence.
  ValidatedCandidate validate_candidate(const ManualLessonCardRequest& request, ProjectAggregate candidate) const;
  // The checks that any snapshot of a stored card passes: it exists, and a placed card keeps
  // its teaching-period scope and does not go to the pending week.
  const LessonCard& checked_stored_card(const QString& lesson_card_id, const QString& week_mode,
                                        const QString& period_scope_kind,
                                        const std::optional<QString>& teaching_period_id) const;

  const ProjectReader& projects_;
  ProjectWriter* writer_ = nullptr;
  // The last previewed addition: the project it was made from and the validated copy with
  // the card. A preview is mostly published at once; publishing it then needs no second
  // validation of the same project.
  struct PreviewedAddition {
    ProjectAggregate base;
    ValidatedCandidate candidate;
  };
  mutable std::optional<PreviewedAddition> previewed_addition_{};
};

// Raises ValidationError for the first value of the request outside its range.
void validate_manual_card_values(const ProjectAggregate& project, const ManualLessonCardRequest& request);

}  // namespace zorvek

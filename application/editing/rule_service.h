#pragma once

#include "application/checks/rule_read_service.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The notes that mark a room preference as the one that the subject and teacher editors own.
inline constexpr QStringView ROOM_PREFERENCE_EDITOR_NOTE = u"Teremigény-szerkesztő";

// The fields of a new rule.
struct RuleDraft {
  QString name{};
  QString rule_type{};
  QString requirement_level{};
  QJsonObject config{};
  RuleTargets targets{};
  bool active = true;
  int priority = 100;
  QString notes{};
};

// A rule's own fields, as the draft of a new rule like it.
RuleDraft rule_draft_of(const TimetableRule& rule);

// The fields that an edit sets; absent ones keep the stored value.
struct RuleChanges {
  std::optional<QString> name{};
  std::optional<QString> rule_type{};
  std::optional<QString> requirement_level{};
  std::optional<QJsonObject> config{};
  std::optional<RuleTargets> targets{};
  std::optional<bool> active{};
  std::optional<int> priority{};
  std::optional<QString> notes{};
};

// The one service through which the project's timetable rules are read and changed. Every
// write builds a changed copy of the project and ends in commit(), which refuses the copy
// before anything is published when a rule is malformed, the project does not validate, a
// mandatory parallel rule joins groups that a conflict group keeps apart, or two mandatory
// rules contradict each other directly.
class RuleService : public RuleReadService {
 public:
  // Over a read-only owner: the writing operations raise std::logic_error.
  explicit RuleService(const ProjectReader& projects) : RuleReadService(projects) {}
  explicit RuleService(ProjectWriter& projects) : RuleReadService(projects), writer_(&projects) {}

  // The stored new rule: a new id, the name trimmed (required, at most 200 characters),
  // normalised targets, trimmed notes and fresh time stamps.
  TimetableRule add_rule(const RuleDraft& draft);
  // Sets the given fields and a new update time, also when nothing else changes. An unknown
  // id is refused with ReferentialIntegrityError "A szabály nem található.", like every write
  // of this service that names a rule.
  TimetableRule edit_rule(const QString& rule_id, const RuleChanges& changes);
  // A new rule with the source's fields and the name "{name} másolata".
  TimetableRule copy_rule(const QString& rule_id);
  // Commits nothing when the rule already has the flag.
  void set_active(const QString& rule_id, bool active);
  void delete_rule(const QString& rule_id);

  // The room preference that the editor of a "subject" or "teacher" owns: the first rule in
  // listing order of the preference type with the editor's notes whose targets of the owner's
  // kind are exactly the owner.
  std::optional<TimetableRule> room_preference_rule(const QString& owner_kind, const QString& owner_id) const;
  // Replaces the owner's room preference with one over the given rooms (mandatory when asked),
  // or removes it for no rooms. Returns whether anything was committed.
  bool set_room_preference(const QString& owner_kind, const QString& owner_id, const QStringList& room_ids,
                           bool mandatory = false);

  // The messages of the directly contradicting active mandatory rules with equal targets,
  // without repeats: among the given rules (the project's when none), the draft replacing
  // the rule with its id.
  QStringList direct_contradictions(const std::optional<TimetableRule>& draft = std::nullopt,
                                    const std::optional<QList<TimetableRule>>& rules = std::nullopt) const;

  // Checks the changed copy of the project and publishes it; a refusal raises before anything
  // changes, and a listener's failure puts the previous project back.
  void commit(ProjectAggregate candidate);

 private:
  ProjectWriter& writer() const;
  const TimetableRule& existing_rule(const QString& rule_id) const;

  ProjectWriter* writer_ = nullptr;
};

}  // namespace zorvek

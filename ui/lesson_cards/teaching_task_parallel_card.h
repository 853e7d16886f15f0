#pragma once

#include "ui_system/components/cards.h"

#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;

namespace zorvek {

class InfoBanner;
class MultiEntityPicker;
class WarningBanner;
struct ProjectAggregate;

// The part of a new parallel or split-group task that names its partner groups, a teacher for
// each further member and whether a mandatory parallel rule links them, with a preview of
// what is made.
class TeachingTaskParallelCard : public SectionCard {
  Q_OBJECT

 public:
  explicit TeachingTaskParallelCard(QWidget* parent = nullptr);

  // Offers the groups that cover every chosen class (except the task's own group) and every
  // teacher but the primary one; the choices still offered stay chosen. Signals are blocked.
  void offer(const ProjectAggregate& project, const std::optional<QString>& own_group, const QStringList& class_ids,
             const std::optional<QString>& primary_teacher);
  // The members and cards to be made, for the given number of occurrences per member.
  void show_preview(int occurrences);
  // A group of its own, at least one partner group and one teacher for each partner.
  bool complete(bool has_own_group) const;

  QCheckBox* parallel_rule_enabled = nullptr;
  MultiEntityPicker* parallel_groups = nullptr;
  MultiEntityPicker* parallel_teachers = nullptr;
  WarningBanner* parallel_warning = nullptr;
  InfoBanner* parallel_preview = nullptr;
};

}  // namespace zorvek

#pragma once

#include "domain/project_aggregate.h"
#include "editing_session/lesson_card_view_record.h"

#include <QSet>
#include <QString>

#include <optional>

namespace zorvek {

// Which cards the lesson-card manager lists: a folded search text, a value per filter
// ("all" lets every card through), the view mode ("tasks" or "cards") and an optional limit
// to named cards. The manager's table derives from it and refreshes when one of them changes.
class LessonCardManagerFilter {
 public:
  const QString& view_mode() const noexcept { return view_mode_; }
  const QString& query() const noexcept { return query_; }
  const QString& location_filter() const noexcept { return location_filter_; }
  const QString& source_filter() const noexcept { return source_filter_; }
  const QString& subject_filter() const noexcept { return subject_filter_; }
  const QString& teacher_filter() const noexcept { return teacher_filter_; }
  const QString& target_filter() const noexcept { return target_filter_; }
  const QString& week_filter() const noexcept { return week_filter_; }
  const std::optional<QSet<QString>>& card_scope() const noexcept { return card_scope_; }

  // Whether the card passes the scope, every filter and the search.
  bool matches(const ProjectAggregate& project, const LessonCardViewRecord& record, const LessonCard& card) const;

 protected:
  LessonCardManagerFilter() = default;
  ~LessonCardManagerFilter() = default;

  QString query_;
  QString location_filter_ = QStringLiteral("all");
  QString source_filter_ = QStringLiteral("all");
  QString subject_filter_ = QStringLiteral("all");
  QString teacher_filter_ = QStringLiteral("all");
  QString target_filter_ = QStringLiteral("all");
  QString week_filter_ = QStringLiteral("all");
  QString view_mode_ = QStringLiteral("tasks");
  std::optional<QSet<QString>> card_scope_;

 private:
  bool matches_target(const ProjectAggregate& project, const LessonCard& card,
                      const LessonCardViewRecord& record) const;
};

}  // namespace zorvek

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>

namespace zorvek {

// How the occurrences of a lesson structure were chosen: from the offered splits or by hand.
inline constexpr std::array<QStringView, 2> STRUCTURE_MODES{u"preset", u"custom"};

// The planning templates a lesson structure can start from, in the order the editor lists them.
inline constexpr std::array<QStringView, 8> TEMPLATE_CODES{
    u"normal", u"block", u"after_school", u"club", u"remedial", u"split_group", u"parallel",
    u"elective"};

// One way of splitting a weekly lesson count into occurrences (durations in lesson slots).
struct LessonStructurePreset {
  QString code;  // the durations joined by "-", e.g. "1-1-2"
  QList<int> durations;

  int total_hours() const;

  bool operator==(const LessonStructurePreset&) const = default;
};

// A planning template offered by the teaching-task editor, with its Hungarian texts.
struct LessonTemplateStarter {
  QString code;  // one of TEMPLATE_CODES
  QString name;
  QString description;
  bool requires_block = false;  // starts from a split with a double or triple occurrence
  bool preferred_time_window = false;
  bool parallel_capable = false;
  QString limitation;  // a warning shown after the description; empty when there is none

  bool operator==(const LessonTemplateStarter&) const = default;
};

// The eight starters, one per template code, in the order of TEMPLATE_CODES.
extern const std::array<LessonTemplateStarter, 8> LESSON_TEMPLATE_STARTERS;

// The splits offered for a weekly count of whole lessons; the first is always all single
// lessons. At most `limit` (bounded to 1..6) presets are returned. Raises ValidationError for a
// count below 1.
QList<LessonStructurePreset> structure_presets(int total_hours, int limit = 6);

// Raises ValidationError unless the durations (each 1..maximum) add up to exactly total_hours.
void validate_distribution(int total_hours, const QList<int>& durations, int maximum = 12);

// One-line Hungarian summary of a non-empty list of durations, e.g.
// "3 alkalom · 2 egyszeres · 1 dupla · összesen 4 tanóra".
QString distribution_summary(const QList<int>& durations);

}  // namespace zorvek

// The weekly lessons and the weeks of the teaching-task form.
#include "ui/lesson_cards/teaching_task_weeks.h"

#include "domain/records/lesson_card.h"
#include "ui_system/components/combo_fields.h"

#include <algorithm>
#include <string_view>

namespace zorvek {

// The project, card ids, options and start are held by reference and read again on later calls, so
// they must outlive this object. The combos belong to the form.
TeachingTaskWeeks::TeachingTaskWeeks(const ProjectAggregate& project, const QStringList& card_ids,
                                     const TeachingTaskDialogOptions& options, const TeachingTaskStart& start,
                                     QWidget* form)
    : week_strategy(new ComboField(form)),
      weekly_weight(new ComboField(form)),
      project_(project),
      card_ids_(card_ids),
      options_(options),
      start_(start) {
  for (const auto& [text, value] : {std::pair{"Meglévő A/B-elosztás megtartása", "preserve"},
                                   {"Minden héten", "every"}, {"Csak A héten", "A"}, {"Csak B héten", "B"},
                                   {"Függő – elhelyezéskor A/B választás", "pending"}}) {
    // A new task has no A/B split to keep.
    if (create_mode() && value == std::string_view("preserve")) continue;
    // The item data is the code that strategy() returns; the text is only for display.
    week_strategy->addItem(QString::fromUtf8(text), QString::fromLatin1(value));
  }
  const std::optional<QString> shared_week = common_week_mode();
  // Without a shared week the first entry is chosen: "preserve" when editing, "every" for a new
  // task.
  week_strategy->setCurrentIndex(shared_week ? std::max(0, week_strategy->findData(*shared_week)) : 0);
  // Hidden for a copy, whose week comes from the request, and for a new task in a project without
  // an A/B cycle.
  week_strategy->setVisible(!create_mode() || offers_week_choice());

  const int total = start_.weekly_total_half_units;
  if (total < 1 || total > 80) {
    // The real total stays visible; it cannot be saved until a valid one is chosen.
    weekly_weight->addItem(QStringLiteral("%1 óra (érvénytelen)").arg(half_lesson_hours_text(total)), total);
  }
  for (int half_units = 1; half_units <= 80; ++half_units) {
    weekly_weight->addItem(QStringLiteral("%1 óra").arg(half_lesson_hours_text(half_units)), half_units);
  }
  // Searched by value, since an invalid total added above shifts the other entries by one.
  weekly_weight->setCurrentIndex(std::max(0, weekly_weight->findData(total)));
}

int TeachingTaskWeeks::half_units() const {
  const QVariant value = weekly_weight->currentData();
  return value.isValid() ? value.toInt() : 1;
}

QString TeachingTaskWeeks::strategy() const {
  const QString chosen = week_strategy->currentData().toString();
  return chosen.isEmpty() ? QStringLiteral("preserve") : chosen;
}

// Empty both for no cards and for cards whose weeks differ.
std::optional<QString> TeachingTaskWeeks::common_week_mode() const {
  if (card_ids_.isEmpty()) return std::nullopt;
  const QString first = project_.lesson_cards.at(card_ids_.first()).week_mode;
  for (const QString& id : card_ids_) {
    if (project_.lesson_cards.at(id).week_mode != first) return std::nullopt;
  }
  return first;
}

std::optional<QString> TeachingTaskWeeks::fixed_week_mode() const {
  if (!create_mode()) return std::nullopt;
  // The copy is tested first because its combo is hidden and does not hold the request's week.
  const QString chosen = copy_mode()              ? options_.prefill_request->week_strategy
                         : offers_week_choice() ? strategy()
                                                : QString();
  if (chosen == u"A" || chosen == u"B" || chosen == u"pending") return chosen;
  return std::nullopt;
}

bool TeachingTaskWeeks::offers_week_choice() const {
  if (!create_mode() || copy_mode()) return false;
  return std::any_of(project_.schedule_profiles.begin(), project_.schedule_profiles.end(),
                     [](const auto& entry) { return entry.second.week_cycle_mode == u"AB"; });
}

// The weight is an average over both weeks, so lessons held in only one of them need twice the
// amount. A weight of 1 in week A gives 2 half lessons, one full lesson every other week.
int TeachingTaskWeeks::distribution_half_units() const {
  const int h = half_units();
  if (create_mode()) return fixed_week_mode() ? 2 * h : h;
  QString chosen = strategy();
  if (chosen == u"preserve") {
    if (const std::optional<QString> shared = common_week_mode()) {
      // Keeping a week that all cards share means the same as choosing it, so three cards in week
      // A are doubled below.
      chosen = *shared;
    } else if (start_.structure && h == start_.structure->required_weekly_weight_half_units) {
      // Mixed weeks with an unchanged weight must fill the lengths that exist now: occurrences of
      // 1 and 2 lessons give 2 * 3 = 6. With a changed weight or no structure, the plain weight is
      // returned at the end.
      int lengths = 0;
      for (const LessonStructureOccurrence& occurrence : start_.occurrences) lengths += occurrence.duration_units;
      return 2 * lengths;
    }
  }
  if (chosen == u"A" || chosen == u"B" || chosen == u"pending") return 2 * h;
  return h;
}

// Rejects the out-of-range total that the constructor may have listed.
bool TeachingTaskWeeks::total_valid() const {
  const int h = half_units();
  return h >= 1 && h <= 80;
}

}  // namespace zorvek

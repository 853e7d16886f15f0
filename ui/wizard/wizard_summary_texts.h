#pragma once

#include "application/wizard/wizard_draft.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace zorvek {

// One row of the live summary: key, value (empty: "Nincs megadva") and badge.
struct LiveSummaryRow {
  QString key;
  QString value;
  QString badge;
};

// The live summary's rows of a draft, in panel order.
std::vector<LiveSummaryRow> live_summary_rows(const WizardDraftState& draft);

// The summary page's banner: whether nothing fails, and its text.
std::pair<bool, QString> summary_banner_text(const DraftMessages& problems);

// The rich texts of the four review cards: institution, branches, days, profiles. Every
// user-entered text in them is escaped.
std::array<QString, 4> summary_card_texts(const WizardDraftState& draft);

// The highest lesson number among a profile's lessons; 0 without any.
int last_lesson_of(const WizardScheduleProfile& profile);
// The profile's lessons as "0–8. óra" with a zero lesson, else "1–8. óra".
QString lesson_range_text(const WizardScheduleProfile& profile);

}  // namespace zorvek

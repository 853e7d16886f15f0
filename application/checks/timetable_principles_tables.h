#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace zorvek {

// How a profile treats the zero lesson of ordinary lessons. Only reported: the principles
// admit the zero lesson by explicit rules alone, whatever the profile says.
inline constexpr std::array<QStringView, 3> ZERO_PERIOD_POLICIES{u"avoid", u"forbidden", u"allowed"};
// How strongly a profile weighs one of its soft principles (student gaps, weekly distribution).
inline constexpr std::array<QStringView, 3> PRINCIPLE_STRENGTHS{u"off", u"normal", u"strong"};
// Activity types that are not ordinary lessons: no recommended latest lesson, and they should
// not start before the profile's afternoon.
inline constexpr std::array<QStringView, 4> SPECIAL_ACTIVITY_TYPES{u"club", u"elective", u"remedial",
                                                                   u"after_school"};

// The weight of a principle strength: "off" 0, "normal" 1, "strong" 3; any other value
// weighs as `fallback` does (which must itself be one of the three).
int principle_strength_multiplier(const QString& strength, QStringView fallback = u"normal");

bool is_special_activity_type(QStringView activity_type);

// Whether a subject's name and code, joined by a space and case-folded, name physical
// education ("testnevel", "tesi").
bool subject_is_physical_education(const QString& name, const QString& code);

}  // namespace zorvek

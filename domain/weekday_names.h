#pragma once

#include <QString>

#include <array>

namespace zorvek {

// The Hungarian names of the weekdays for weekday keys 1 (Monday) to 7, in this order.
inline constexpr std::array<const char*, 7> WEEKDAY_NAMES = {"Hétfő",  "Kedd",    "Szerda",  "Csütörtök",
                                                             "Péntek", "Szombat", "Vasárnap"};

// The Hungarian name of a weekday key 1 to 7, empty for any other key.
QString weekday_name(int weekday_key);

}  // namespace zorvek

#pragma once

#include <QStringView>

// The Hungarian reason labels and skip texts of the automatic room assignment; the dialogs
// and the planners show them unchanged.
namespace zorvek::room_assignment_texts {

inline constexpr QStringView SUBJECT_PREFERENCE = u"tantárgyi teremigény";
inline constexpr QStringView HOME_ROOM = u"az osztály saját terme";
inline constexpr QStringView TEACHER_PREFERENCE = u"tanári teremigény";
inline constexpr QStringView SAME_SITE_ROOM = u"azonos helyszínű szabad terem";
inline constexpr QStringView FREE_ROOM = u"szabad terem";

inline constexpr QStringView NO_COMMON_MANDATORY_ROOM = u"A kötelező teremigényeknek nincs aktív közös terme.";
inline constexpr QStringView NO_SUITABLE_ROOM = u"Nincs aktív, megfelelő férőhelyű és elérhető terem.";
inline constexpr QStringView ALL_ROOMS_TAKEN = u"Az óra idejében minden megfelelő terem foglalt.";
inline constexpr QStringView WEEKLY_MINIMUM_FAILED =
    u"A heti teremminimumokhoz nincs teljes, ütközésmentes teremkiosztás.";
inline constexpr QStringView COMPONENT_FAILED =
    u"Az egy időben tartandó órákhoz nincs teljes, ütközésmentes teremkiosztás.";

}  // namespace zorvek::room_assignment_texts

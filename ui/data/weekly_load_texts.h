#pragma once

#include "application/editing/weekly_loads.h"

#include <QString>

#include <optional>

namespace zorvek {

// The weekly load column of the teachers and classes lists: "—" and "Nincs órakártyája."
// without a load, else "{placed} / {total}" and its sentence, which a list may follow with a
// remark of its own.
QString weekly_load_text(const std::optional<TeacherLoad>& load);
QString weekly_load_tooltip(const std::optional<TeacherLoad>& load, const QString& remark = {});

}  // namespace zorvek

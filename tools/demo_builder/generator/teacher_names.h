#pragma once

#include "tools/demo_builder/generator/demo_random.h"

#include <QStringList>

namespace zorvek::demo {

// Distinct invented Hungarian full names ("Kovács Anna"), family name first as Hungarians
// write them. Common family and given names are combined at random, about three women to one
// man as in Hungarian staff rooms; no name belongs to a real person on purpose.
QStringList invent_teacher_names(int count, DemoRandom& random);

}  // namespace zorvek::demo

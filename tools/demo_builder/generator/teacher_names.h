#pragma once

#include "domain/deterministic_random.h"

#include <QStringList>

namespace zorvek::demo {

// Distinct invented Hungarian full names ("Kovács Anna"), family name first as Hungarians
// write them. Common family and given names are combined at random, about three women to one
// man as in Hungarian staff rooms; no name belongs to a real person on purpose.
QStringList invent_teacher_names(int count, DeterministicRandom& random);

}  // namespace zorvek::demo

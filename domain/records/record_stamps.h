#pragma once

#include "domain/time_text.h"

namespace zorvek {

// A record's time stamps are empty until whoever makes the record stamps it: a record is a
// value, and a file load sets the stored stamps without reading the clock. Stamps a record
// being made: an empty created_at becomes the clock's time, an empty updated_at (where the
// record has one) the creation time. Given stamps stay, so that records made with known
// times (the demonstration schools, fixtures) keep them.
template <class Record>
Record stamped_as_new(Record record, const UtcClock& clock) {
  if (record.created_at.isEmpty()) record.created_at = clock();
  if constexpr (requires { record.updated_at; }) {
    if (record.updated_at.isEmpty()) record.updated_at = record.created_at;
  }
  return record;
}

}  // namespace zorvek

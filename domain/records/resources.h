#pragma once

#include "domain/time_text.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace zorvek {

// Teachers, classes and subjects carry a colour: make them with make_teacher and
// make_named_entity, which normalise the colour fields and stamp the new record.

struct Teacher {
  QString id{};
  QString name{};
  QString specialty{};
  QString email{};
  bool active = true;
  QString created_at{};
  QString updated_at{};
  int sort_order = 0;
  QString color_mode = QStringLiteral("auto");  // "auto" or "custom"
  QString color_value{};                          // "#RRGGBB", upper case

  bool operator==(const Teacher&) const = default;
};

// The record of a class and of a subject. A subject uses only id, name, code, active, the
// time stamps, sort_order and the colour fields; the others stay at their defaults.
struct NamedEntity {
  QString id{};
  QString name{};
  QString code{};  // the short name (rövidítés)
  bool active = true;
  QString created_at{};
  QString updated_at{};
  int sort_order = 0;
  QString grade_label{};                         // classes
  QString site_id{};                             // classes; empty means none
  std::optional<QString> homeroom_teacher_id{};  // classes
  std::optional<int> student_count{};            // classes; not negative
  QString notes{};                               // classes
  QString color_mode = QStringLiteral("auto");
  QString color_value{};

  bool operator==(const NamedEntity&) const = default;
};

inline constexpr std::array<QStringView, 5> GROUP_TYPES{
    u"Egyéb", u"Évfolyamcsoport", u"Tantárgyi csoport", u"Összevont csoport", u"Bontott csoport"};

// A teaching group.
struct Group {
  QString id{};
  QString class_id{};  // the primary class; the first source class when source classes are given
  QString name{};
  QString code{};
  bool active = true;
  QString created_at{};
  QString updated_at{};
  int sort_order = 0;
  QString group_type = QStringLiteral("Egyéb");  // one of GROUP_TYPES
  QStringList source_class_ids{};                  // empty means the primary class alone
  std::optional<QString> subject_id{};
  std::optional<QString> teacher_id{};
  std::optional<int> student_count{};
  QString notes{};

  bool operator==(const Group&) const = default;

  // The classes whose students make up the group: source_class_ids, else class_id alone.
  QStringList class_ids() const {
    return source_class_ids.isEmpty() ? QStringList{class_id} : source_class_ids;
  }
};

struct Room {
  QString id{};
  QString name{};
  QString code{};
  QString site_id{};  // the aggregate's room-to-site assignment overrides it
  QString room_type{};
  std::optional<int> capacity{};
  bool active = true;
  QString notes{};
  QString created_at{};
  QString updated_at{};
  int sort_order = 0;
  std::optional<QString> home_class_id{};  // the class whose default home room this is

  bool operator==(const Room&) const = default;
};

// Colour normalisation: the mode becomes the trimmed, lower-case mode ("auto" when empty);
// the colour becomes the trimmed, upper-case colour, or the default colour of the record's
// id when empty. A refused mode or colour raises ValidationError with the message of
// normalize_color_mode or normalize_hex_color. The file reader normalises what it reads
// this way; it keeps the stored stamps.
Teacher normalized_teacher(Teacher fields);
NamedEntity normalized_named_entity(NamedEntity fields);

// A new record: normalised as above, and its empty stamps set from the clock
// (stamped_as_new).
Teacher make_teacher(Teacher fields, const UtcClock& clock = utc_now);
NamedEntity make_named_entity(NamedEntity fields, const UtcClock& clock = utc_now);

}  // namespace zorvek

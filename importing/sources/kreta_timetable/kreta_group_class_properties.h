#pragma once

#include "importing/adapters/xlsx/xlsx_workbook.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// KRÉTA's timetable template has one class per row, so a group of several classes is written
// with an empty "Osztály" and its classes cannot be read back from the sheets. The program's
// own KRÉTA workbook therefore also keeps them as custom document properties, which KRÉTA
// does not read and the sheets do not show: each property is named this prefix and a number,
// and its text is a JSON array of the group's name, the number of its classes and as many of
// them as fit in Excel's 255 characters; a group of more classes goes on in further
// properties that start with its name and number again.
inline constexpr QStringView KRETA_GROUP_CLASSES_PROPERTY_PREFIX = u"ZORVEK csoportosztályok v1 #";

// The properties, as (name, text) in name order, that carry these groups' classes. A group
// whose name with one class does not fit in one property is left out: the import then asks
// for it as it asks for a group of a foreign file. Empty class lists are left out too.
std::vector<std::pair<QString, QString>> kreta_group_class_properties(
    const std::map<QString, QStringList>& classes_by_group);

// What a workbook's properties say of its groups' classes, by group name. Properties that do
// not carry the prefix are passed over; a group whose properties disagree on its number of
// classes or do not name that many distinct classes is left out. Nothing when a property of
// ours is not what the program writes (its text not such an array, a name or class longer
// than a weekly timetable field, a repeated property name), so that an edited file is
// refused as a whole rather than read in part. Whether the classes exist is the caller's check.
std::optional<std::map<QString, QStringList>> read_kreta_group_class_properties(
    const std::vector<XlsxCustomProperty>& properties);

}  // namespace zorvek

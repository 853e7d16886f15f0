/*
 * Turns groups and their classes into numbered text properties and reads such properties back. The
 * writer splits a long class list into parts that each repeat the group's name and full class
 * count; the reader joins parts by name and uses the count to tell whether the list is complete. A
 * malformed property voids the whole reading, while a wrong count costs just its own group.
 */
#include "importing/sources/kreta_timetable/kreta_group_class_properties.h"

#include "domain/text_rules.h"
#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

#include <cmath>

namespace zorvek {

namespace {

// No school has a group of more classes; a larger count is not the program's writing.
constexpr int MAX_CLASSES_OF_GROUP = 1'000;

// Length limits are checked on this text, so brackets, quotes and escapes count towards them.
QString compact_json(const QJsonArray& array) {
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool is_field_text(const QJsonValue& value) {
  if (!value.isString()) return false;
  const QString text = value.toString();
  return !text.trimmed().isEmpty() && character_count(text) <= KRETA_TIMETABLE_MAX_FIELD_LENGTH;
}

// A name as the weekly timetable import reads a cell: trimmed, in normalisation form C.
QString as_cell_text(const QJsonValue& value) {
  return value.toString().trimmed().normalized(QString::NormalizationForm_C);
}

// The number after the prefix: one to six ASCII digits.
bool is_property_number(QStringView digits) {
  if (digits.isEmpty() || digits.size() > 6) return false;
  for (const QChar character : digits) {
    if (character < u'0' || character > u'9') return false;
  }
  return true;
}

// One decoded property: total covers the whole group, classes just the names in this part.
struct GroupPart {
  QString group;
  int total = 0;
  QStringList classes;
};

std::optional<GroupPart> parsed_part(const QString& text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  const QJsonArray array = document.array();
  if (array.size() < 3 || !is_field_text(array.at(0)) || !array.at(1).isDouble()) return std::nullopt;
  const double total = array.at(1).toDouble();
  // JSON numbers arrive as doubles, so 2.5 is refused here, and the range is checked before the
  // cast to int.
  if (total != std::floor(total) || total < 1 || total > MAX_CLASSES_OF_GROUP) return std::nullopt;
  GroupPart part{.group = as_cell_text(array.at(0)), .total = static_cast<int>(total), .classes = {}};
  for (qsizetype index = 2; index < array.size(); ++index) {
    if (!is_field_text(array.at(index))) return std::nullopt;
    part.classes.append(as_cell_text(array.at(index)));
  }
  return part;
}

}  // namespace

std::vector<std::pair<QString, QString>> kreta_group_class_properties(
    const std::map<QString, QStringList>& classes_by_group) {
  std::vector<QString> texts;
  for (const auto& [group, given] : classes_by_group) {
    QStringList classes = given;
    // Must come before the count in head, which the reader compares with the number of distinct
    // names.
    classes.removeDuplicates();
    if (classes.isEmpty()) continue;
    const QJsonArray head{group, static_cast<int>(classes.size())};
    std::vector<QString> parts;
    QJsonArray part = head;
    for (const QString& name : classes) {
      // Tries the next class on a copy. With a limit of 255, group "A" and 100 four-character
      // classes, the head takes 9 characters and each class 7, so 35 fit (254) and the parts hold
      // 35, 35 and 30.
      QJsonArray longer = part;
      longer.append(name);
      if (compact_json(longer).size() <= XLSX_CUSTOM_PROPERTY_MAX_LENGTH) {
        part = std::move(longer);
        continue;
      }
      if (part.size() == head.size()) break;  // not even one class fits beside the name
      parts.push_back(compact_json(part));
      part = head;
      part.append(name);
      // Leaves an overlong part for the test after the loop, which drops the group together with
      // the parts collected so far.
      if (compact_json(part).size() > XLSX_CUSTOM_PROPERTY_MAX_LENGTH) break;
    }
    // A group goes out whole or not at all: a part list would read back as wrong classes.
    if (part.size() == head.size() || compact_json(part).size() > XLSX_CUSTOM_PROPERTY_MAX_LENGTH) continue;
    parts.push_back(compact_json(part));
    texts.insert(texts.end(), parts.begin(), parts.end());
  }
  std::vector<std::pair<QString, QString>> properties;
  // Numbers of one width keep the names in the order written wherever they are listed.
  const int width = std::max<int>(4, static_cast<int>(QString::number(texts.size()).size()));
  for (std::size_t index = 0; index < texts.size(); ++index) {
    properties.emplace_back(
        KRETA_GROUP_CLASSES_PROPERTY_PREFIX.toString() + QStringLiteral("%1").arg(index + 1, width, 10, QChar(u'0')),
        texts[index]);
  }
  return properties;
}

std::optional<std::map<QString, QStringList>> read_kreta_group_class_properties(
    const std::vector<XlsxCustomProperty>& properties) {
  QSet<QString> names;
  std::map<QString, int> totals;
  std::map<QString, QStringList> classes;
  QSet<QString> inconsistent;
  for (const XlsxCustomProperty& property : properties) {
    if (!property.name.startsWith(KRETA_GROUP_CLASSES_PROPERTY_PREFIX)) continue;
    if (!is_property_number(QStringView(property.name).mid(KRETA_GROUP_CLASSES_PROPERTY_PREFIX.size()))) {
      return std::nullopt;
    }
    if (names.contains(property.name)) return std::nullopt;
    names.insert(property.name);
    const std::optional<GroupPart> part = parsed_part(property.text);
    if (!part) return std::nullopt;
    // emplace() keeps the group's first count, and later parts are compared with it.
    const auto [total, added] = totals.emplace(part->group, part->total);
    if (!added && total->second != part->total) inconsistent.insert(part->group);
    classes[part->group].append(part->classes);
  }
  std::map<QString, QStringList> result;
  for (auto& [group, named] : classes) {
    // A class named in two parts counts once: a total of 3 with 9.a, 9.b and 9.b leaves two names,
    // and the group is omitted.
    named.removeDuplicates();
    if (inconsistent.contains(group) || named.size() != totals.at(group)) continue;
    result.emplace(group, std::move(named));
  }
  // The map is empty when no property has the prefix, unlike the empty optional, which means
  // refused input.
  return result;
}

}  // namespace zorvek

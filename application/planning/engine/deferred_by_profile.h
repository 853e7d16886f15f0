#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zorvek {

// The cards that a construction run could not place yet, per schedule profile, with the
// profiles kept in order of first use so that the later phases and the explanations walk
// them in the same order every time.
class DeferredByProfile {
 public:
  void add(const QString& profile_id, const QString& lesson_id) {
    QStringList& list = lists_[profile_id];
    if (!order_.contains(profile_id)) order_.push_back(profile_id);
    if (!list.contains(lesson_id)) list.push_back(lesson_id);
  }
  void add_all(const QString& profile_id, const QStringList& lesson_ids) {
    for (const QString& id : lesson_ids) add(profile_id, id);
  }
  // Replaces the profile's list; the profile keeps its place (or joins at the end).
  void set(const QString& profile_id, const QStringList& lesson_ids) {
    if (!order_.contains(profile_id)) order_.push_back(profile_id);
    lists_.insert(profile_id, lesson_ids);
  }
  // Takes the card out of every profile's list.
  void remove(const QString& lesson_id) {
    for (QStringList& list : lists_) list.removeAll(lesson_id);
  }
  bool contains(const QString& lesson_id) const {
    for (const QStringList& list : lists_) {
      if (list.contains(lesson_id)) return true;
    }
    return false;
  }
  bool all_empty() const {
    for (const QStringList& list : lists_) {
      if (!list.isEmpty()) return false;
    }
    return true;
  }
  const QStringList& profiles() const { return order_; }
  QStringList cards(const QString& profile_id) const { return lists_.value(profile_id); }

 private:
  QStringList order_;
  QHash<QString, QStringList> lists_;
};

}  // namespace zorvek

#pragma once

#include <QHash>
#include <QString>

#include <utility>

namespace zorvek {

// Offsets between lesson cards as a union-find: each member's weight is its offset from its
// parent, and the smallest id (by code point) of every set is its root.
class WeightedUnionFind {
 public:
  // A new member is its own root with offset 0; an existing member is left alone.
  void add(const QString& member);
  bool contains(const QString& member) const { return parent_.contains(member); }

  // The member's root and its offset from it (adding the member when new); compresses the path.
  std::pair<QString, int> find(const QString& member);

  // Requires offset(second) == offset(first) + delta. Joins two sets and answers true; within
  // one set changes nothing and answers whether the requirement already holds.
  bool constrain(const QString& first, const QString& second, int delta);

  // Every member, in no particular order.
  QList<QString> members() const { return parent_.keys(); }

 private:
  QHash<QString, QString> parent_;
  QHash<QString, int> weight_;
};

}  // namespace zorvek

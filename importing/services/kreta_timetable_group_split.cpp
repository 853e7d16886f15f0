/*
 * Splits one unresolved group of a timetable preview into a group for each class chosen for its
 * shares. The shares and the proof that a split is due are read from the untouched preview; the
 * rows are then renamed in a copy, checked again under their new names, and the copy's group lists
 * and warnings are brought into line. A call that does not fit the preview raises logic_error,
 * while a choice of classes that cannot work raises ValidationError with a message to show. Either
 * way the caller's preview stays as it was.
 */
#include "importing/services/kreta_timetable_group_split.h"

#include "domain/errors.h"
#include "domain/folded_text.h"
#include "domain/hungarian_article.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

// "a „9.A”", or "A „9.A”" at the start of a sentence.
QString with_article(const QString& name, bool capitalised = false) {
  const QString quoted = QStringLiteral("„%1”").arg(name);
  return hungarian_article(quoted, capitalised) + u' ' + quoted;
}

QString opening(const QString& name) { return with_article(name, true); }

// "„9.A angol1” (Kiss Anna), „9.B angol1” (Nagy Béla)".
QString made_groups_text(const std::vector<std::pair<QString, QStringList>>& made) {
  QStringList parts;
  for (const auto& [name, teachers] : made) {
    parts.append(QStringLiteral("„%1” (%2)").arg(name, teachers.join(QStringLiteral(", "))));
  }
  return parts.join(QStringLiteral(", "));
}

}  // namespace

KretaTimetablePreview split_group_by_class(const KretaTimetablePreview& preview, const QString& group,
                                           const QStringList& share_classes) {
  if (!preview.unresolved_groups.contains(group)) throw std::logic_error("Only a group without classes is split");
  const std::optional<KretaSplitEvidence> evidence = split_evidence(preview.lessons, group);
  if (!evidence) throw std::logic_error("Only a group whose rows prove several groups is split");
  const std::vector<KretaSplitShare> shares = split_shares(preview.lessons, group);
  // Shares and classes are paired by position, so the caller must give the classes in the order in
  // which split_shares returns the shares.
  if (static_cast<qsizetype>(shares.size()) != share_classes.size()) {
    throw std::logic_error("A class is needed for every share of the group");
  }
  const QSet<QString> known(preview.class_names.begin(), preview.class_names.end());
  QSet<QString> taken;
  for (const auto& [name, classes] : preview.group_class_names) taken.insert(folded_text(name));
  for (const QString& name : preview.unresolved_groups) {
    // The group's own name is left out, since it disappears with the split. Names are compared
    // folded, so a new name that differs from an existing one only as far as folding ignores
    // counts as taken.
    if (name != group) taken.insert(folded_text(name));
  }

  // Each share's rows under the name of its class's group, the groups in the shares' order.
  QHash<qint64, QString> name_of_row;
  std::vector<std::pair<QString, QStringList>> made;  // new name -> its teachers
  QHash<QString, QString> class_of_group;
  for (std::size_t index = 0; index < shares.size(); ++index) {
    const QString& school_class = share_classes[static_cast<qsizetype>(index)];
    if (!known.contains(school_class)) {
      throw ValidationError(QStringLiteral("%1 osztály nem szerepel a választható osztályok között.").arg(opening(school_class)));
    }
    // Class "9.A" and group "angol 1" give "9.A angol 1". The new name is not added to the taken
    // ones, because two shares may be given the same class and then become one group.
    const QString name = school_class + u' ' + group;
    if (taken.contains(folded_text(name))) {
      throw ValidationError(QStringLiteral("%1 csoportnév már szerepel a fájlban, ezért a csoport így nem bontható szét. "
                                           "Add meg inkább az osztályait.")
                                .arg(opening(name)));
    }
    if (character_count(name) > KRETA_TIMETABLE_MAX_FIELD_LENGTH) {
      throw ValidationError(QStringLiteral("%1 csoportnév hosszabb 200 karakternél, ezért a csoport így nem bontható "
                                           "szét. Add meg inkább az osztályait.")
                                .arg(opening(name)));
    }
    for (const qint64 row : shares[index].row_numbers) name_of_row.insert(row, name);
    // A second share of the same class finds the entry made by the first and adds its teachers
    // there, without repeats. Classes 9.A, 9.B, 9.A for three shares thus make two groups, in the
    // order of first use.
    const auto same = std::find_if(made.begin(), made.end(), [&name](const auto& entry) { return entry.first == name; });
    // The reference points into the vector and holds only until the next entry is added, so it is
    // not kept beyond this round.
    QStringList& teachers = same == made.end() ? made.emplace_back(name, QStringList()).second : same->second;
    for (const QString& teacher : shares[index].teachers) {
      if (!teachers.contains(teacher)) teachers.append(teacher);
    }
    // As the group is the same in every round, equal names come from equal classes, and a repeated
    // insert writes the same value.
    class_of_group.insert(name, school_class);
  }

  KretaTimetablePreview split = preview;
  for (KretaTimetableLesson& lesson : split.lessons) {
    if (lesson.group_name != group) continue;
    lesson.group_name = name_of_row.value(lesson.row_number);
    // A row that names its class keeps it: its share cannot go to another class's group.
    if (!lesson.class_name.isEmpty() && lesson.class_name != class_of_group.value(lesson.group_name)) {
      const QString row = QStringLiteral("%1.").arg(lesson.row_number);
      throw ValidationError(QStringLiteral("%1 %2 sor %3 osztály órája, ezért nem kerülhet %4 csoportba.")
                                .arg(hungarian_article(row, true), row, with_article(lesson.class_name),
                                     with_article(lesson.group_name)));
    }
  }
  // This has to follow the renaming, as the evidence is looked up by group name. If two teachers
  // have a lesson at the same time and both shares went to 9.A, the clash is still there under the
  // new name and the choice is refused.
  for (const auto& [name, teachers] : made) {
    if (const auto still = split_evidence(split.lessons, name)) {
      throw ValidationError(QStringLiteral("%1 csoportnak így is két órája lenne egy időben (%2. és %3. sor, %4 és %5 "
                                           "tanár): válassz a két tanár sorainak különböző osztályt.")
                                .arg(opening(name))
                                .arg(still->first->row_number)
                                .arg(still->second->row_number)
                                .arg(still->first->teacher_name, still->second->teacher_name));
    }
  }
  QStringList names;
  QHash<QString, QStringList> classes_of;
  for (const auto& [name, classes] : split.group_class_names) {
    names.append(name);
    classes_of.insert(name, classes);
  }
  for (const auto& [name, teachers] : made) {
    names.append(name);
    classes_of.insert(name, {class_of_group.value(name)});
  }
  split.group_class_names.clear();
  // Old and new groups are sorted together, because the list is kept in the order of group names;
  // appending the new ones at the end would break that.
  for (const QString& name : sorted_timetable_names(names)) split.group_class_names.emplace_back(name, classes_of.value(name));
  split.unresolved_groups.removeAll(group);
  // The question is found by its exact text, so it is built again from the evidence taken before
  // the rows were renamed.
  split.warnings.removeAll(split_question(group, *evidence));
  split.warnings.append(QStringLiteral("%1 csoport sorai szerint a név több osztály csoportja, ezért osztályonként "
                                       "külön csoport lett belőle, az osztály nevével a csoportnév előtt: %2. Ha mégis "
                                       "egy csoport, javítsd a forrásfájlban, és importáld újra.")
                            .arg(opening(group), made_groups_text(made)));
  return split;
}

}  // namespace zorvek

// Every aggregate that validation accepts must survive the project file unchanged: it saves,
// reads back equal (in the reader's normal form), saves again in place, saves as, and keeps
// its semantic fingerprint. Random aggregates from a small generator probe the corners where
// the domain's rules and the file's rules could disagree; a new record field or rule that
// breaks the promise fails here.
#include "domain/errors.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/atomic_file.h"
#include "persistence/sqlite_project_repository.h"
#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/support/aggregate_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace zorvek {
namespace {

// The real file steps without waiting for the disk: durability is not what is probed here,
// and a thousand synced writes would make this guard too slow to run on every build.
class UnsyncedFiles final : public FileOperations {
 public:
  Connection open_database(const QString& path, bool read_only) override {
    Connection connection = FileOperations::open_database(path, read_only);
    // The setting belongs to the connection and is not stored in the file, so it is applied to
    // each one opened. Transactions still commit and roll back as usual; only the wait for the
    // disk is gone.
    connection.execute("PRAGMA synchronous = OFF");
    return connection;
  }
  void rename_over(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // Bypasses the base class on purpose; calling it here would bring back the cost this class
    // avoids.
    std::filesystem::rename(from, to);
  }
};

// A portable draw: std::uniform_int_distribution differs between standard libraries.
class Draw {
 public:
  // The standard fixes the output sequence of mt19937 for a given seed, so a seed named in a
  // failure reproduces the same draws on other platforms.
  explicit Draw(unsigned seed) : engine_(seed) {}
  // The bound must not be zero, since the remainder would be undefined; pick therefore needs a
  // list that is not empty. The slight bias of the remainder does not matter for such small
  // bounds.
  std::size_t below(std::size_t bound) { return engine_() % bound; }
  // Returns a reference into the list. Callers that pass a temporary vector must copy or use the
  // result within the same expression; only lists that live on, such as mutations(), may be held
  // by reference.
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }

 private:
  std::mt19937 engine_;
};

// Pieces of text that one side or the other of the file boundary treats specially.
QString random_text(Draw& draw) {
  // The lengths 40, 199 and 201 sit at or beside the bounds of 40 for codes and 200 for names. In
  // the last piece only the middle two units form a valid pair; the other 198 are lone surrogates.
  const std::vector<QString> pieces = {
      QString(),
      QStringLiteral(" "),
      QStringLiteral("Kovács"),
      QString::fromUtf8("árvíztűrő ŐÜ"),
      QString::fromUtf8("İß"),
      QString(QChar(u'\0')),
      QStringLiteral("\t"),
      QStringLiteral("\n"),
      QStringLiteral("\r"),
      QStringLiteral("\x1b"),
      QString(QChar(0x0085)),
      QString(QChar(0xD835)),  // lone high surrogate
      QString(QChar(0xDFD9)),  // lone low surrogate
      QString::fromUtf8("\U0001D7D9"),
      QString(QChar(0x00A0)),
      QString(QChar(0x3000)),
      QString(199, u'x'),
      QString(201, QChar(0x00E9)),
      QString(40, u'k'),
      QString(100, QChar(0xD835)) + QString(100, QChar(0xDFD9)),
  };
  QString text;
  // Joins zero to three pieces, which reaches cases no single piece covers: 199 letters and a
  // space make exactly 200 characters, and the lone high surrogate followed by the low one becomes
  // the valid U+1D7D9.
  for (std::size_t count = draw.below(4); count > 0; --count) text += draw.pick(pieces);
  return text;
}

QString random_time(Draw& draw) {
  // Four well-formed times, then near misses: a missing digit, no colon, a leading space, empty
  // text, digits from other Unicode blocks, a trailing NUL and a lone surrogate. A check that
  // accepts any Unicode digit, or stops at a NUL, would differ from a strict one here.
  const std::vector<QString> times = {
      QStringLiteral("13:00"), QStringLiteral("13:45"), QStringLiteral("12:25"), QStringLiteral("14:30"),
      QStringLiteral("13:0"),  QStringLiteral("1300"),  QStringLiteral(" 13:00"), QString(),
      QString::fromUtf8("１３:００"), QString::fromUtf8("\U0001D7D9\U0001D7DB:00"),
      QStringLiteral("13:00") + QChar(u'\0'), QString(QChar(0xD835)) + QStringLiteral("3:00"),
  };
  return draw.pick(times);
}

using TextField = std::function<void(ProjectAggregate&, const QString&)>;

// Each entry writes one text into a record of the rich project, so the ids used here must exist
// there. A new text field is probed only once it has an entry.
const std::vector<TextField>& text_fields() {
  static const std::vector<TextField> fields = {
      [](ProjectAggregate& p, const QString& t) { p.teachers.mutable_at("t2").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.classes.mutable_at("k1").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.classes.mutable_at("k2").code = t; },
      [](ProjectAggregate& p, const QString& t) { p.groups.mutable_at("g1").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.rooms.mutable_at("r2").code = t; },
      [](ProjectAggregate& p, const QString& t) { p.subjects.mutable_at("sub1").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.sites.mutable_at("s1").notes = t; },
      [](ProjectAggregate& p, const QString& t) { p.sites.mutable_at("s2").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.education_branches.mutable_at("b1").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.schedule_profiles.mutable_at("pr1").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.teaching_periods.mutable_at("tp1").short_name = t; },
      [](ProjectAggregate& p, const QString& t) { p.teaching_days.mutable_at("d1").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.bell_periods.mutable_at("l1").label = t; },
      [](ProjectAggregate& p, const QString& t) { p.lesson_cards.mutable_at("c1").notes = t; },
      [](ProjectAggregate& p, const QString& t) { p.lesson_cards.mutable_at("c2").title_override = t; },
      [](ProjectAggregate& p, const QString& t) { p.lesson_structures.mutable_at("st1").display_name = t; },
      [](ProjectAggregate& p, const QString& t) { p.timetable_rules.mutable_at("rule1").name = t; },
      [](ProjectAggregate& p, const QString& t) { p.issue_suppressions.mutable_at(QString(64, u'b')).reason = t; },
      [](ProjectAggregate& p, const QString& t) { p.metadata.notes = t; },
      [](ProjectAggregate& p, const QString& t) { p.metadata.display_name = t; },
      [](ProjectAggregate& p, const QString& t) { p.institution->short_name = t; },
      [](ProjectAggregate& p, const QString& t) {
        // The two places have to agree. Changing only one would test that agreement and not the
        // text itself.
        p.metadata.institution_name = t;
        p.institution->name = t;
      },
  };
  return fields;
}

// The label goes into the trace of a failing seed; the change takes its random choices from the
// seed's own Draw, which keeps it reproducible.
struct Mutation {
  const char* what;
  std::function<void(ProjectAggregate&, Draw&)> apply;
};

// Entries are drawn by index, so adding, removing or reordering one changes what the existing
// seeds produce, and with it the split between accepted and refused projects. Entries need not
// yield a valid project; validation decides that later.
const std::vector<Mutation>& mutations() {
  static const std::vector<Mutation> all = {
      {"text", [](ProjectAggregate& p, Draw& d) { d.pick(text_fields())(p, random_text(d)); }},
      {"changed primary teacher", [](ProjectAggregate& p, Draw& d) {
         // Leaves teacher_ids alone, so the primary teacher and the list can disagree.
         p.lesson_cards.mutable_at("c2").teacher_id = d.pick(std::vector<QString>{"t1", "t3", "t4", ""});
       }},
      {"changed primary class", [](ProjectAggregate& p, Draw& d) {
         p.lesson_cards.mutable_at("c2").class_id = d.pick(std::vector<QString>{"k1", "k2", ""});
       }},
      {"teacher list grown", [](ProjectAggregate& p, Draw& d) {
         // Can add an empty id, or repeat one when the same change is drawn twice.
         p.lesson_cards.mutable_at("c1").teacher_ids.append(d.pick(std::vector<QString>{"t1", "t2", ""}));
       }},
      {"class list rebuilt", [](ProjectAggregate& p, Draw& d) {
         LessonCard& card = p.lesson_cards.mutable_at("c2");
         // Goes through the record's own setter, unlike the direct change of class_id above. Both
         // orders of k1 and k2 are offered because a file that sorted the list would lose the
         // order.
         card.set_classes(d.pick(std::vector<QStringList>{{"k2", "k1"}, {"k1"}, {"k1", "k2"}}));
       }},
      {"room entry dropped", [](ProjectAggregate& p, Draw& d) {
         p.room_site_assignments.erase(d.pick(std::vector<QString>{"r1", "r4"}));
       }},
      {"room entry set", [](ProjectAggregate& p, Draw& d) {
         // An entry holding nullopt is a different state from having no entry at all, which the
         // previous change produces.
         p.room_site_assignments.insert_or_assign(d.pick(std::vector<QString>{"r1", "r2", "r3", "r4"}),
                                                  d.pick(std::vector<std::optional<QString>>{"s1", "s2", std::nullopt}));
       }},
      {"room's own site changed", [](ProjectAggregate& p, Draw& d) {
         // The room's entry in room_site_assignments is not updated, so the two statements about
         // its site can differ.
         p.rooms.mutable_at(d.pick(std::vector<QString>{"r1", "r2", "r4"})).site_id =
             d.pick(std::vector<QString>{"s1", "s2", ""});
       }},
      {"empty optional references", [](ProjectAggregate& p, Draw& d) {
         switch (d.below(4)) {
           case 0: p.groups.mutable_at("g1").subject_id = QString(); break;
           case 1: p.groups.mutable_at("g1").teacher_id = QString(); break;
           case 2: p.lesson_cards.mutable_at("c1").group_id = QString(); break;
           default: p.lesson_cards.mutable_at("c3").room_id = QString(); break;
         }
       }},
      {"group without source classes", [](ProjectAggregate& p, Draw&) {
         p.groups.mutable_at("g1").source_class_ids.clear();
       }},
      {"OM identifier", [](ProjectAggregate& p, Draw& d) {
         // One plain six-digit value beside near misses: surrounding whitespace, full-width
         // digits, five digits and empty text.
         p.institution->om_identifier = d.pick(std::vector<QString>{
             " 012345", "012345\t", "123456", QString::fromUtf8("０１２３４５"), "12345", ""});
       }},
      {"slot times", [](ProjectAggregate& p, Draw& d) {
         // Only one end of the slot moves, so even a well-formed time may end up on the wrong side
         // of the other end.
         BellPeriod& slot = p.bell_periods.mutable_at(d.pick(std::vector<QString>{"l6", "lu1"}));
         (d.below(2) == 0 ? slot.start_time : slot.end_time) = random_time(d);
       }},
      {"branch links reordered", [](ProjectAggregate& p, Draw&) {
         std::reverse(p.education_branch_sites.begin(), p.education_branch_sites.end());
       }},
      {"branch entry of no class", [](ProjectAggregate& p, Draw&) {
         p.class_branch_assignments.insert_or_assign("ghost", "b1");
       }},
      {"number", [](ProjectAggregate& p, Draw& d) {
         // Zero with its neighbours, ordinary values and both ends of int, which would expose a
         // narrower or unsigned type on the way to the file and back. The eight fields have their
         // own rules, so the same value may pass in one and be refused in another.
         const int value = d.pick(std::vector<int>{-1, 0, 1, 13, 480, 481, std::numeric_limits<int>::max(),
                                                   std::numeric_limits<int>::min()});
         switch (d.below(8)) {
           case 0: p.sites.mutable_at("s2").sort_order = value; break;
           case 1: p.teaching_periods.mutable_at("tp2").sort_order = value; break;
           case 2: p.placements.mutable_at("c2").stack_order = value; break;
           case 3: p.rooms.mutable_at("r2").capacity = value; break;
           case 4: p.classes.mutable_at("k2").student_count = value; break;
           case 5: p.site_travel_times.mutable_at("tt1").travel_minutes = value; break;
           case 6: p.teachers.mutable_at("t3").sort_order = value; break;
           default: p.timetable_rules.mutable_at("rule2").priority = value; break;
         }
       }},
      {"time stamp", [](ProjectAggregate& p, Draw& d) {
         // The second and third stamps name the same instant in different spellings; if both are
         // accepted, the file must keep the spelling. The others have a month 13, no offset, a
         // plain word or full-width digits.
         const QString stamp = d.pick(std::vector<QString>{
             "", "2025-09-01T08:00:00+00:00", "2025-09-01T08:00:00Z", "2025-13-01T08:00:00+00:00",
             "2025-09-01 08:00:00", "tegnap", QString::fromUtf8("２０２５-09-01T08:00:00+00:00")});
         switch (d.below(4)) {
           case 0: p.teachers.mutable_at("t1").created_at = stamp; break;
           case 1: p.lesson_cards.mutable_at("c2").updated_at = stamp; break;
           case 2: p.metadata.created_at = stamp; break;
           default: p.import_mappings.mutable_at("im1").last_used_at = stamp; break;
         }
       }},
      {"first week on a single-week profile", [](ProjectAggregate& p, Draw&) {
         p.schedule_profiles.mutable_at("pr1").first_week_type = "A";
       }},
  };
  return all;
}

// The message of a failure with the messages of the failures it wraps.
std::string failure_chain(const std::exception& failure) {
  std::string text = failure.what();
  // The cast gives null for an exception of another type, which ends the chain there.
  const auto* wrapped = dynamic_cast<const ZorvekError*>(&failure);
  if (wrapped && wrapped->cause()) {
    try {
      // A stored exception can be inspected only by throwing it again. The recursion then adds its
      // own causes, giving text such as "outer <- middle <- inner".
      std::rethrow_exception(wrapped->cause());
    } catch (const std::exception& cause) {
      text += " <- " + failure_chain(cause);
    }
  }
  return text;
}

TEST(ValidatedRoundTripProperty, WhatValidationAcceptsTheFileKeeps) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Declared before the repository that is given it, so it is destroyed after it.
  UnsyncedFiles files;
  const SQLiteProjectRepository repository(files);
  const ProjectAggregate base = testing::rich_project();
  // Saving in place rewrites every row, so one file serves every accepted aggregate.
  const QString path = folder.filePath(QStringLiteral("project.zorvek"));
  repository.create(path, base);
  int accepted = 0;
  int refused = 0;
  // The seeds are fixed, so every run tests the same 60 projects and a failure is not a matter of
  // luck.
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Draw draw(seed);
    ProjectAggregate project = base;
    QStringList applied;
    // One to three changes are applied in turn to the same copy, so they can combine, and a later
    // one can overwrite an earlier one.
    for (std::size_t count = 1 + draw.below(3); count > 0; --count) {
      const Mutation& mutation = draw.pick(mutations());
      mutation.apply(project, draw);
      applied << QString::fromUtf8(mutation.what);
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + applied.join(", ").toStdString());
    try {
      // Only a ValidationError counts as a refusal. Any other exception escapes and fails the
      // test.
      project.validate();
    } catch (const ValidationError&) {
      ++refused;
      continue;
    }
    ++accepted;

    try {
      // Works for each seed because no mutation touches metadata.id; save refuses a file that
      // holds another project's id.
      repository.save(path, project);
      const ProjectAggregate loaded = repository.load(path);
      EXPECT_TRUE(loaded == read_back_shape(project)) << "read back differs";
      // Compared with the project itself, not its read-back shape: the reader's normal form must
      // not change the fingerprint.
      EXPECT_EQ(semantic_project_fingerprint(loaded), semantic_project_fingerprint(project));
      // Save as reads its new file back and compares it before it is kept.
      repository.create_validated(folder.filePath(QStringLiteral("copy%1.zorvek").arg(seed)), project);
    } catch (const ZorvekError& failure) {
      // Records the failure without leaving the loop, so one run reports all the seeds that
      // disagree.
      ADD_FAILURE() << "refused by the file: " << failure_chain(failure);
    }
  }
  // The generator must reach both sides of the gate, or the test proves nothing.
  EXPECT_GT(accepted, 20);
  // Each seed that reaches its end counts on exactly one side, so with 60 seeds both checks hold
  // when 21 to 39 projects are accepted.
  EXPECT_GT(refused, 20);
}

}  // namespace
}  // namespace zorvek

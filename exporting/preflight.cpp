/*
 * Checks a snapshot and its plan before output and gathers findings instead of stopping at the
 * first. The run compares fingerprints, structure and target file, then the selected cards and
 * their placements, and from there on works from one list of timetable rows that feeds the rule
 * recheck, the conflict search, the KRÉTA checks and the cell-length checks. Later steps still run
 * after a blocker, so they have to bear missing entities. At the end, findings with the same code
 * and cards are merged and put in a fixed order, and the KRÉTA mappings are sorted.
 */
#include "exporting/preflight.h"

#include "domain/folded_text.h"
#include "domain/text_rules.h"
#include "exporting/datasets/timetable.h"
#include "exporting/excel/workbook_writer.h"
#include "exporting/hard_conflict_text.h"
#include "exporting/rule_recheck.h"
#include "exporting/snapshot_lookup.h"
#include "persistence/native_path.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace zorvek {
namespace {

using Severity = PreflightSeverity;

// A lower rank is more severe. Both the merge and the final order rest on this, so a new severity
// needs its rank here; without one it would fall to 3, behind the rest.
int severity_rank(Severity severity) {
  switch (severity) {
    case Severity::Blocker: return 0;
    case Severity::Warning: return 1;
    case Severity::Information: return 2;
  }
  return 3;
}

// Compares id by id in code point order; a list that is the beginning of another comes first, so
// ["a"] stands before ["a", "b"].
bool ids_less(const QStringList& left, const QStringList& right) {
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), code_point_less);
}

// Findings of one code about the same cards are one finding. The most severe one stays, so
// that a recommended rule's warning can never hide a mandatory rule's blocker; among equals
// the later one's message stays.
std::vector<ExportPreflightIssue> merged_and_sorted(const std::vector<ExportPreflightIssue>& issues) {
  std::vector<ExportPreflightIssue> merged;
  std::map<std::pair<QString, QString>, std::size_t> seen;
  for (const ExportPreflightIssue& issue : issues) {
    // The separator keeps different lists apart: without it ["a", "bc"] and ["ab", "c"] would give
    // the same key.
    const auto key = std::pair{issue.code, issue.affected_card_ids.join(QChar(0x1f))};
    // The stored number is the position the finding takes in merged if it is new, which is why it
    // is read before the push.
    const auto [it, inserted] = seen.try_emplace(key, merged.size());
    if (inserted) {
      merged.push_back(issue);
    } else if (severity_rank(issue.severity) <= severity_rank(merged[it->second].severity)) {
      // Replacing in place keeps the stored positions valid. A blocker after a warning replaces it
      // (0 <= 1), while a warning after a blocker does not (1 <= 0 fails).
      merged[it->second] = issue;
    }
  }
  // After the merge no two findings share both code and cards, so severity, code and card ids
  // settle the order completely.
  std::stable_sort(merged.begin(), merged.end(), [](const ExportPreflightIssue& left, const ExportPreflightIssue& right) {
    if (left.severity != right.severity) return severity_rank(left.severity) < severity_rank(right.severity);
    if (left.code != right.code) return code_point_less(left.code, right.code);
    return ids_less(left.affected_card_ids, right.affected_card_ids);
  });
  return merged;
}

bool path_exists(const std::filesystem::path& path) {
  // The overload with an error code does not throw when the path cannot be queried; such a path
  // then counts as not existing.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool is_folder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The target-file finding, at most one.
std::optional<ExportPreflightIssue> target_issue(const ExportPlan& plan) {
  // A plan without a path and one with only spaces are treated alike.
  const QString path = plan.output_path().value_or(QString()).trimmed();
  if (path.isEmpty()) {
    return make_preflight_issue("output_path_missing", Severity::Blocker, "Válassz célfájlt a kimenethez.");
  }
  // Any kind but PDF expects a workbook here. This holds because the caller leaves out the two
  // print kinds before asking for the target.
  const QString expected = plan.kind() == ExportKind::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx");
  const std::filesystem::path target = to_fs_path(path);
  const QString name = from_fs_path(target.filename());
  // The extension runs from the last dot and includes it: "terv.v2.pdf" gives ".pdf". A name
  // without a dot gives an empty extension and so fails the comparison below.
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString extension = dot < 0 ? QString() : name.mid(dot);
  if (folded_text(extension) != expected) {
    return make_preflight_issue("output_extension_invalid", Severity::Blocker,
                                QStringLiteral("A kiválasztott kimenethez %1 kiterjesztés szükséges.").arg(expected));
  }
  // A bare file name such as "terv.pdf" has no parent path; its folder is then the current
  // directory.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  if (!is_folder(folder)) {
    return make_preflight_issue("output_directory_missing", Severity::Blocker, "A kiválasztott célmappa nem található.");
  }
  if (path_exists(target) && plan.overwrite_policy() == OverwritePolicy::Fail) {
    return make_preflight_issue("output_exists", Severity::Blocker,
                                "A célfájl már létezik; erősítsd meg a felülírást, vagy válassz másik nevet.");
  }
  return std::nullopt;
}

// A weekly lesson meets any other, and two lessons of one mode meet each other; two different
// modes other than "every" do not.
bool weeks_overlap(const QString& left, const QString& right) {
  return left == u"every" || right == u"every" || left == right;
}

QStringList hard_conflict_cards(const std::vector<TimetableLessonRow>& rows, const ExportSnapshot& snapshot) {
  enum Kind { Teacher, Room, Class, GroupResource };
  // Rows are grouped by kind of resource, its id and the weekday, so only lessons that use the
  // same resource on the same day are compared. The buckets hold pointers into rows, which must
  // not change while they are in use.
  std::map<std::tuple<int, QString, int>, std::vector<const TimetableLessonRow*>> buckets;
  for (const TimetableLessonRow& row : rows) {
    buckets[{Teacher, row.teacher_id, row.weekday_key}].push_back(&row);
    if (row.room_id) buckets[{Room, *row.room_id, row.weekday_key}].push_back(&row);
    // A lesson with several classes enters one bucket for each of them, so a clash in any one
    // class is found.
    for (const QString& id : or_single(row.group_source_class_ids, row.class_id)) {
      buckets[{Class, id, row.weekday_key}].push_back(&row);
    }
    if (row.group_id) buckets[{GroupResource, *row.group_id, row.weekday_key}].push_back(&row);
  }
  QSet<std::pair<QString, QString>> parallel;
  for (const auto& pair : snapshot.parallel_card_pairs) parallel.insert(pair);
  const auto declared = [&parallel](const QString& a, const QString& b) {
    // The lookup puts the smaller id first, so a declared pair is found whichever card comes
    // first, provided the snapshot stores its pairs in that same order.
    return parallel.contains(code_point_less(b, a) ? std::pair{b, a} : std::pair{a, b});
  };

  QStringList conflicting;
  for (const auto& [key, members] : buckets) {
    const int kind = std::get<0>(key);
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        const TimetableLessonRow& a = *members[i];
        const TimetableLessonRow& b = *members[j];
        // One card can have several rows, and it cannot clash with itself.
        if (a.card_id == b.card_id) continue;
        // Both time comparisons are strict, so a lesson ending at 08:45 and one starting at 08:45
        // do not overlap.
        const bool overlap = a.start_time < b.end_time && a.end_time > b.start_time && weeks_overlap(a.week_mode, b.week_mode);
        if (!overlap) continue;
        bool shared = false;
        if (declared(a.card_id, b.card_id)) {
          // A declared parallel pair may share its room and its classes. It may share a teacher
          // only in one place: rooms 12 and 14 for the same teacher still conflict, while equal
          // rooms or a missing room do not. A shared group falls to the default and stays a
          // conflict even for a declared pair.
          switch (kind) {
            case Room:
            case Class: shared = true; break;
            case Teacher: shared = !a.room_id || !b.room_id || a.room_id == b.room_id; break;
            default: shared = false; break;
          }
        }
        if (!shared) conflicting << a.card_id << b.card_id;
      }
    }
  }
  return conflicting;
}

// Whether two or more active entities of one collection show the same name.
bool has_duplicate_names(const std::vector<SnapshotEntity>& entities, bool rooms) {
  struct Named {
    int count = 0;
    int without_export_name = 0;
    int with_export_name = 0;
  };
  std::map<QString, Named> by_name;
  for (const SnapshotEntity& entity : entities) {
    if (!entity.active) continue;
    // Only rooms have their export name considered; for other entities it stays empty here, so
    // they are counted by plain name.
    const QString explicit_name = rooms ? entity.export_name.trimmed() : QString();
    const QString shown = explicit_name.isEmpty() ? entity.name.trimmed() : explicit_name;
    if (shown.isEmpty()) continue;
    // A name seen for the first time starts with all counts at zero. Names are counted by folded
    // form, while the two partial counts tell plain names from explicit ones.
    Named& named = by_name[folded_text(shown)];
    ++named.count;
    if (explicit_name.isEmpty()) {
      ++named.without_export_name;
    } else {
      ++named.with_export_name;
    }
  }
  return std::any_of(by_name.begin(), by_name.end(), [rooms](const auto& entry) {
    const Named& named = entry.second;
    if (named.count < 2) return false;
    // Several rooms may carry one explicit KRÉTA name, and one explicit name may equal one
    // plain room name.
    if (rooms && named.with_export_name >= 1 && named.without_export_name <= 1) return false;
    // For rooms this is reached only when at least two plain names collide. Three rooms with the
    // explicit name "Torna" are allowed (0 plain), but two plain rooms "101" beside an explicit
    // "101" are not (2 plain).
    return true;
  });
}

// 1 September of the school year's first year to 18 June of its second; nothing for a
// school year that does not read as two whole numbers around "/".
std::optional<std::pair<QDate, QDate>> school_year_period(const QString& school_year) {
  const qsizetype slash = school_year.indexOf(u'/');
  if (slash < 0) return std::nullopt;
  bool first_ok = false;
  bool second_ok = false;
  const int first = school_year.left(slash).trimmed().toInt(&first_ok);
  const int second = school_year.mid(slash + 1).trimmed().toInt(&second_ok);
  if (!first_ok || !second_ok) return std::nullopt;
  const QDate start(first, 9, 1);
  const QDate end(second, 6, 18);
  // QDate knows no year 0, so a text such as "0/1" yields no period although both halves are
  // numbers. "2025/2026" gives 1 September 2025 to 18 June 2026.
  if (!start.isValid() || !end.isValid()) return std::nullopt;
  return std::pair{start, end};
}

// A worksheet cell holds at most this many characters; the workbook writer refuses a longer
// text, so such a text is named here, before anything is written.
constexpr qsizetype CELL_TEXT_LIMIT = 32'767;

// Cheap for the texts of every row: only a text near the limit is escaped to be measured.
bool too_long_for_a_cell(const QString& text) {
  // The cheap length test is enough as long as escaping adds at most one character: a text of
  // 32,766 then grows to 32,767, which still fits, while one of 32,767 may grow past the limit and
  // has to be measured.
  return text.size() >= CELL_TEXT_LIMIT && escape_formula_text(text).size() > CELL_TEXT_LIMIT;
}

// A name as a message quotes it: a text too long to quote is cut.
QString quoted(const QString& name) {
  constexpr qsizetype SHOWN = 40;
  const QString trimmed = name.trimmed();
  // A name of 40 characters is shown whole; one of 41 is cut to its first 40 followed by the
  // ellipsis.
  return QStringLiteral("„%1”").arg(trimmed.size() > SHOWN ? trimmed.left(SHOWN) + u'…' : trimmed);
}

// The texts of one workbook that no cell can hold, each named by its owner once, with the
// cards that carry them.
class LongTexts {
 public:
  // A text that is the name of something of the given kind ("osztály").
  void named(const QString& text, const char16_t* kind, const QString& card_id = {}) {
    // The owner's description is built only for a text that is too long, so ordinary rows cost
    // little more than a length test. The kind has to be a null-terminated literal, because
    // fromUtf16 reads up to the terminator.
    if (too_long_for_a_cell(text)) add(name_of(text, kind, false), card_id);
  }
  // An entity's name, or a room's KRÉTA name when asked for and it has one.
  void entity(const SnapshotEntity* entity, const char16_t* kind, const QString& card_id = {}, bool kreta_name = false) {
    // Callers pass the result of an index lookup directly, so an id without an entity arrives as
    // null and is passed over here; broken references have findings of their own.
    if (entity == nullptr) return;
    const bool own_kreta_name = kreta_name && !entity->export_name.isEmpty();
    if (too_long_for_a_cell(own_kreta_name ? entity->export_name : entity->name)) {
      // The message quotes the plain name even when the KRÉTA name is the one that is too long,
      // and the last argument says which of the two has to be shortened.
      add(name_of(entity->name, kind, own_kreta_name), card_id);
    }
  }
  // A text of a card's own ("megjegyzése"), the card named by its class or group and subject.
  void of_card(const QString& text, const TimetableLessonRow& row, const char16_t* what) {
    if (!too_long_for_a_cell(text)) return;
    add(QStringLiteral("%1 órakártya %2").arg(quoted(row.target_name() + u' ' + row.subject_name), QString::fromUtf16(what)),
        row.card_id);
  }
  // A fact of the project, named as a whole ("az intézmény neve").
  void fact(const QString& text, const char16_t* owner) {
    if (too_long_for_a_cell(text)) add(QString::fromUtf16(owner), {});
  }
  bool empty() const { return owners_.isEmpty(); }
  QString message() const {
    return QStringLiteral("Egy munkafüzetcella legfeljebb 32 767 karaktert fogad; rövidítsd le: %1.")
        .arg(owners_.join(QStringLiteral(", ")));
  }
  const QStringList& cards() const { return cards_; }

 private:
  static QString name_of(const QString& name, const char16_t* kind, bool kreta_name) {
    return QStringLiteral("%1 %2 %3").arg(quoted(name), QString::fromUtf16(kind),
                                          kreta_name ? QStringLiteral("KRÉTA-neve") : QStringLiteral("neve"));
  }
  void add(const QString& owner, const QString& card_id) {
    // The card is noted before the owner is checked for repetition. A long subject name used by
    // ten lessons is thus named once in the message while each of those lessons is listed. Texts
    // that belong to no card come with an empty id and add only their owner.
    if (!card_id.isEmpty()) cards_ << card_id;
    if (!owners_.contains(owner)) owners_ << owner;
  }

  QStringList owners_;
  QStringList cards_;
};

// What the KRÉTA workbook writes: the names of the active entities in its lookup lists, and
// the day and the entities of every row, each teacher of a lesson on a row of their own.
LongTexts kreta_long_texts(const ExportSnapshot& snapshot, const std::vector<TimetableLessonRow>& rows) {
  LongTexts texts;
  const std::pair<const std::vector<SnapshotEntity>*, const char16_t*> lists[] = {
      {&snapshot.classes, u"osztály"}, {&snapshot.groups, u"csoport"}, {&snapshot.subjects, u"tantárgy"},
      {&snapshot.teachers, u"tanár"},  {&snapshot.rooms, u"helyiség"}};
  for (const auto& [entities, kind] : lists) {
    for (const SnapshotEntity& entity : *entities) {
      // This pass gives no card, so a long name is found even when no lesson uses the entity.
      // Comparing the list's address picks out the rooms, the only list whose KRÉTA name is
      // measured.
      if (entity.active) texts.entity(&entity, kind, {}, entities == &snapshot.rooms);
    }
  }
  const auto classes = index_by_id(snapshot.classes);
  const auto groups = index_by_id(snapshot.groups);
  const auto subjects = index_by_id(snapshot.subjects);
  const auto teachers = index_by_id(snapshot.teachers);
  const auto rooms = index_by_id(snapshot.rooms);
  // The second pass ties the long names to the lessons that carry them. Its descriptions match
  // those of the first pass, so the message does not repeat an owner already named. It also covers
  // an inactive entity that a row still refers to.
  for (const TimetableLessonRow& row : rows) {
    texts.named(row.day_name, u"nap", row.card_id);
    texts.entity(classes.value(row.class_id, nullptr), u"osztály", row.card_id);
    if (row.group_id) texts.entity(groups.value(*row.group_id, nullptr), u"csoport", row.card_id);
    texts.entity(subjects.value(row.subject_id, nullptr), u"tantárgy", row.card_id);
    for (const QString& id : row.teacher_ids) {
      texts.entity(teachers.value(id, nullptr), u"tanár", row.card_id);
    }
    if (row.room_id) texts.entity(rooms.value(*row.room_id, nullptr), u"helyiség", row.card_id, true);
  }
  return texts;
}

// What the readable workbook writes: the summary's facts when it has one, and every text
// column of its rows.
LongTexts human_long_texts(const ExportSnapshot& snapshot, const ExportPlan& plan,
                           const std::vector<TimetableLessonRow>& rows) {
  LongTexts texts;
  // The project's facts are measured only when the layout includes its metadata; otherwise a long
  // project name must not block the export.
  if (plan.layout().include_metadata) {
    texts.fact(snapshot.project_name, u"a projekt neve");
    texts.fact(snapshot.institution_name, u"az intézmény neve");
    texts.fact(snapshot.school_year, u"a tanév");
  }
  for (const TimetableLessonRow& row : rows) {
    texts.named(row.profile_name, u"profil", row.card_id);
    texts.named(row.branch_name, u"intézményegység", row.card_id);
    texts.named(row.site_name, u"feladatellátási hely", row.card_id);
    texts.named(row.day_name, u"nap", row.card_id);
    texts.named(row.class_name, u"osztály", row.card_id);
    texts.named(row.group_name, u"csoport", row.card_id);
    texts.named(row.subject_name, u"tantárgy", row.card_id);
    // The teacher text is named by its card instead of by a person, since the column belongs to
    // the lesson as a whole; the notes are handled the same way.
    texts.of_card(row.teacher_name, row, u"tanárainak neve");
    texts.named(row.room_name, u"helyiség", row.card_id);
    texts.of_card(row.notes, row, u"megjegyzése");
  }
  return texts;
}

}  // namespace

ExportPreflightResult run_export_preflight(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                           const QString& current_fingerprint) {
  std::vector<ExportPreflightIssue> issues;
  const auto add = [&issues](const char* code, Severity severity, const QString& message, QStringList cards = {}) {
    issues.push_back(make_preflight_issue(QString::fromLatin1(code), severity, message, std::move(cards)));
  };
  const bool kreta = plan.kind() == ExportKind::KretaTimetableXlsx;

  // An empty fingerprint or revision switches off its comparison. The three comparisons are
  // independent, so one outdated plan can bring up several findings together.
  if (!plan.snapshot_fingerprint().isEmpty() && plan.snapshot_fingerprint() != snapshot.fingerprint) {
    add("snapshot_mismatch", Severity::Blocker, "Az exportterv nem ehhez a projektpillanatképhez tartozik.");
  }
  if (!current_fingerprint.isEmpty() && current_fingerprint != snapshot.fingerprint) {
    add("snapshot_stale", Severity::Blocker, "A projekt az előnézet óta megváltozott; ellenőrizd újra a kimenetet.");
  }
  if (!plan.expected_project_revision().isEmpty() && plan.expected_project_revision() != snapshot.project_revision) {
    add("revision_stale", Severity::Blocker, "A projekt verziója az előnézet óta megváltozott.");
  }
  if (snapshot.profiles.empty() || snapshot.days.empty() || snapshot.time_slots.empty()) {
    add("project_structure_invalid", Severity::Blocker,
        "A projekt órarendi profilja, tanítási napja vagy idősávja hiányzik.");
  }
  // Preview and printing write no file that the user has to choose, so a missing path is no
  // finding for them.
  if (plan.kind() != ExportKind::PrintPreview && plan.kind() != ExportKind::Print) {
    if (std::optional<ExportPreflightIssue> target = target_issue(plan)) issues.push_back(*target);
  }

  const auto cards = index_by_id(snapshot.cards);
  const auto days = index_by_id(snapshot.days);
  const auto slot_index = index_by_id(snapshot.time_slots);
  const auto teachers = index_by_id(snapshot.teachers);
  const auto classes = index_by_id(snapshot.classes);
  const auto groups = index_by_id(snapshot.groups);
  const auto subjects = index_by_id(snapshot.subjects);
  const auto rooms = index_by_id(snapshot.rooms);
  const auto branches = index_by_id(snapshot.branches);

  // This covers placements of the whole snapshot, not just of the plan's scope; it answers only
  // whether a card stands anywhere in the timetable.
  QSet<QString> placed;
  for (const SnapshotPlacement& placement : snapshot.placements) placed.insert(placement.card_id);
  std::vector<SnapshotCard> selected;
  QSet<QString> selected_ids;
  for (SnapshotCard& card : scoped_cards(snapshot, plan)) {
    // A card switched off for planning is left out unless it is placed: once it stands in the
    // timetable it has to pass the same checks as the others.
    if (!card.planning_enabled && !placed.contains(card.id)) continue;
    // The id is read before the card is moved into the list, because the move may leave it empty.
    selected_ids.insert(card.id);
    selected.push_back(std::move(card));
  }

  QStringList invalid_placements;
  QStringList bad_references;
  // A missing entity and an inactive one count the same, so the finding covers both.
  const auto active_in = [](const auto& index, const QString& id) {
    const auto* entity = index.value(id, nullptr);
    return entity != nullptr && entity->active;
  };
  for (const SnapshotPlacement& placement : snapshot.placements) {
    const SnapshotCard* card = cards.value(placement.card_id, nullptr);
    // Without its card the placement cannot be matched to the plan's scope, so it is reported
    // before the scope check and blocks any output of this snapshot.
    if (card == nullptr) {
      invalid_placements << placement.card_id;
      continue;
    }
    if (!selected_ids.contains(card->id)) continue;
    const SnapshotDay* day = days.value(placement.day_id, nullptr);
    const SnapshotSlot* slot = slot_index.value(placement.slot_id, nullptr);
    // The day must be active, the slot must be a lesson slot, and both must belong to one profile;
    // a day of one schedule with a slot of another is as invalid as a missing one.
    if (day == nullptr || slot == nullptr || !day->active || slot->slot_type != u"lesson" ||
        day->profile_id != slot->profile_id) {
      invalid_placements << card->id;
    }
    // The flag starts from the subject and can only turn false from there, so one bad teacher,
    // class, group or room is enough to report the card, once for this placement.
    bool references_ok = active_in(subjects, card->subject_id);
    for (const QString& id : or_single(card->teacher_ids, card->teacher_id)) references_ok &= active_in(teachers, id);
    for (const QString& id : or_single(card->class_ids, card->class_id)) references_ok &= active_in(classes, id);
    if (card->group_id) references_ok &= active_in(groups, *card->group_id);
    // The list of rooms takes precedence and the single room is used only when the list is empty.
    // A card without a room passes here; only the KRÉTA checks require one.
    const QStringList room_ids = !card->room_ids.isEmpty() ? card->room_ids
                                 : card->room_id          ? QStringList{*card->room_id}
                                                          : QStringList{};
    for (const QString& id : room_ids) references_ok &= active_in(rooms, id);
    if (!references_ok) bad_references << card->id;
  }
  if (!invalid_placements.isEmpty()) {
    add("invalid_placement_reference", Severity::Blocker, "Egy elhelyezés hiányzó vagy inaktív napra/idősávra hivatkozik.",
        invalid_placements);
  }
  if (!bad_references.isEmpty()) {
    add("inactive_or_missing_reference", Severity::Blocker, "Egy óra inaktív vagy hiányzó törzsadatra hivatkozik.",
        bad_references);
  }

  QStringList pending;
  QStringList unplaced;
  for (const SnapshotCard& card : selected) {
    // The two lists are independent: a card that still waits for its week and is not placed counts
    // in both.
    if (card.week_mode == u"pending") pending << card.id;
    if (!placed.contains(card.id)) unplaced << card.id;
  }
  if (snapshot.dirty) {
    add("unsaved_snapshot", Severity::Information, "A kimenet a még nem mentett aktuális állapotból készül.");
  }
  const bool final_output = plan.writes_file() && !plan.draft();
  // Unfinished content blocks a final file but only earns a warning in a preview or draft. KRÉTA
  // output is stricter, as even its draft is blocked: three unplaced cards give a warning in a
  // draft PDF and a blocker in a draft KRÉTA workbook.
  const Severity content_severity = final_output || kreta ? Severity::Blocker : Severity::Warning;
  if (!pending.isEmpty()) {
    add("pending_cards", content_severity, QStringLiteral("%1 órakártya még A/B hét választására vár.").arg(pending.size()),
        pending);
  }
  if (!unplaced.isEmpty()) {
    QString note;
    // With a single profile its name would tell the reader nothing, so the note stays empty.
    if (snapshot.profiles.size() > 1) {
      QStringList names;
      for (const SnapshotProfile& profile : snapshot.profiles) {
        if (plan.profile_ids().contains(profile.id)) names << profile.name;
      }
      if (!names.isEmpty()) note = QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
    }
    // Both values go in through one arg call, which replaces the markers together; a profile name
    // containing "%1" is therefore not taken for a marker.
    add("unplaced_cards", content_severity,
        QStringLiteral("%1 szükséges órakártya még nincs elhelyezve%2.")
            .arg(QString::number(unplaced.size()), note), unplaced);
  }

  // The rows are built once, and the remaining checks and the returned row count share them. They
  // are not changed afterwards.
  const std::vector<TimetableLessonRow> rows = build_timetable_rows(snapshot, plan);
  for (ExportPreflightIssue& finding : evaluate_export_rules(snapshot, rows)) issues.push_back(std::move(finding));

  QStringList invalid_spans;
  for (const TimetableLessonRow& row : rows) {
    if (row.invalid_span) invalid_spans << row.card_id;
  }
  if (!invalid_spans.isEmpty()) {
    add("invalid_physical_span", Severity::Blocker,
        "Egy vagy több óra fizikai hossza túlnyúlik az érvényes idősávokon.", invalid_spans);
  }

  for (const TimetableLessonRow& row : rows) {
    const SnapshotSlot* slot = slot_index.value(row.slot_id, nullptr);
    // The lesson number must be present and not negative; 0 passes.
    if (row.teacher_name.isEmpty() || row.subject_name.isEmpty() || row.class_name.isEmpty() ||
        row.profile_name.isEmpty() || slot == nullptr || !slot->lesson_number || *slot->lesson_number < 0) {
      // One finding is added per row, but rows of the same card give the same code and card list,
      // so the final merge leaves one per card.
      add("missing_required_reference", Severity::Blocker,
          "Egy elhelyezett óra kötelező hivatkozása hiányzik vagy érvénytelen.", {row.card_id});
    }
    const SnapshotEntity* branch = branches.value(row.branch_id, nullptr);
    // The branch has to exist and belong to the same profile as the row; a known branch of another
    // profile is a mapping error too.
    if (row.branch_name.isEmpty() || branch == nullptr || branch->profile_id != row.profile_id) {
      add("invalid_profile_mapping", Severity::Blocker,
          "Egy óra profilja nem egyezik az osztály intézménytípusának profiljával.", {row.card_id});
    }
  }

  const QStringList conflicts = hard_conflict_cards(rows, snapshot);
  if (!conflicts.isEmpty()) {
    add("hard_timetable_conflict", Severity::Blocker, hard_conflict_text(rows, conflicts), conflicts);
  }

  std::vector<KretaTargetMapping> mappings;
  if (kreta) {
    QSet<QString> mapped;
    QStringList multi_class;
    QStringList mismatched;
    for (const TimetableLessonRow& row : rows) {
      // A card can have several rows, but it gets one mapping, made from its first row.
      if (!selected_ids.contains(row.card_id) || mapped.contains(row.card_id)) continue;
      mapped.insert(row.card_id);
      // The dereference relies on the check above: a selected id comes from the scoped cards,
      // which have to be cards of this snapshot.
      const SnapshotCard& card = *cards.value(row.card_id);
      const QStringList card_classes = or_single(card.class_ids, card.class_id);
      QStringList names;
      for (const QString& id : card_classes) {
        const SnapshotEntity* entity = classes.value(id, nullptr);
        names << (entity ? entity->name : id);
      }
      KretaTargetMapping mapping{.card_id = row.card_id, .source_class_names = names};
      if (row.group_id) {
        const SnapshotEntity* group = groups.value(*row.group_id, nullptr);
        const QStringList sources = group ? group->source_class_ids : QStringList{};
        // Each class of the card must be a source of the group, but not the other way round: a
        // group of 9.A, 9.B and 9.C accepts a card for 9.A alone and refuses one for 10.A. An
        // unknown group has no sources and is inconsistent.
        mapping.consistent = !sources.isEmpty() && std::all_of(card_classes.begin(), card_classes.end(),
                                                               [&sources](const QString& id) { return sources.contains(id); });
        mapping.target_kind = QStringLiteral("group");
        mapping.target_id = *row.group_id;
        mapping.target_name = row.group_name;
        mapping.note_hu = mapping.consistent ? QStringLiteral("A KRÉTA Csoport oszlopába kerül.")
                                             : QStringLiteral("A csoport forrásosztályai nem fedik le az órakártya osztályait.");
        if (!mapping.consistent) mismatched << row.card_id;
      } else {
        // Distinct ids are counted, so a class listed twice is still one class.
        mapping.consistent = QSet<QString>(card_classes.begin(), card_classes.end()).size() == 1;
        mapping.target_kind = QStringLiteral("class");
        mapping.target_id = row.class_id;
        mapping.target_name = row.class_name;
        mapping.note_hu = mapping.consistent
                              ? QStringLiteral("A KRÉTA Osztály oszlopába kerül.")
                              : QStringLiteral("Több osztály van a kártyán, de a KRÉTA-sor csak egy osztályt tud fogadni.");
        if (!mapping.consistent) multi_class << row.card_id;
      }
      // An inconsistent mapping is returned too, with its note explaining the problem beside the
      // blocker.
      mappings.push_back(std::move(mapping));
    }
    if (!multi_class.isEmpty()) {
      add("kreta_multi_class_without_group", Severity::Blocker,
          "Több osztályhoz tartozó órakártya KRÉTA-csoport nélkül csak az első osztályhoz kerülne.", multi_class);
    }
    if (!mismatched.isEmpty()) {
      add("kreta_group_class_mapping_mismatch", Severity::Blocker,
          "Egy KRÉTA-csoport forrásosztályai nem egyeznek az órakártya osztályaival.", mismatched);
    }
    // A KRÉTA row holds one room; every teacher of a lesson gets a row of their own, but the
    // further rooms of a card would be lost.
    QStringList multi_room;
    for (const QString& id : mapped) {
      const QStringList& room_ids = cards.value(id)->room_ids;
      // Only distinct rooms count, and the single room field need not be looked at because it
      // cannot hold more than one.
      if (QSet<QString>(room_ids.begin(), room_ids.end()).size() > 1) multi_room << id;
    }
    if (!multi_room.isEmpty()) {
      add("kreta_multi_room_card", Severity::Blocker,
          QStringLiteral("%1 órakártyának több helyisége van, de a KRÉTA-sor csak egyet fogad: csak az első helyisége "
                         "kerülne a fájlba.")
              .arg(multi_room.size()),
          multi_room);
    }

    QStringList multi_slot;
    for (const TimetableLessonRow& row : rows) {
      if (row.duration_units > 1) multi_slot << row.card_id;
    }
    if (!multi_slot.isEmpty()) {
      add("kreta_multi_slot_expanded", Severity::Warning,
          "A többperiódusos blokkok a KRÉTA XLSX-ben idősávonként külön sorra bővülnek. A blokkazonosság külső "
          "KRÉTA-elfogadása nincs igazolva; feltöltés előtt ellenőrizd a fájlt.",
          multi_slot);
    }
    if (!plan.validity_start() || !plan.validity_end()) {
      add("kreta_validity_missing", Severity::Blocker,
          "A KRÉTA-nak szánt fájlhoz érvényességi kezdő- és végdátum szükséges.");
    }
    // Which lessons lack a room and what to do, so that the planner need not search for them.
    QStringList roomless;
    QStringList roomless_examples;
    for (const TimetableLessonRow& row : rows) {
      // A card is counted once, by its first row without a room, however many rows it has.
      if (!row.room_name.isEmpty() || roomless.contains(row.card_id)) continue;
      roomless << row.card_id;
      constexpr qsizetype SHOWN_LESSONS = 3;
      if (roomless_examples.size() < SHOWN_LESSONS) {
        roomless_examples << QStringLiteral("%1 %2, %3 %4 óra").arg(row.target_name(), row.subject_name, row.day_name, row.slot_label);
      }
    }
    if (!roomless.isEmpty()) {
      // The count goes in first and the lesson texts last, in one call, so a percent sign in a
      // name is not read as a marker. With five such cards the message says 5, shows three lessons
      // and ends the list with " …".
      add("kreta_room_missing", Severity::Blocker,
          QStringLiteral("A KRÉTA-nak szánt fájl minden órájához helyiség szükséges. %1 órakártyának nincs helyisége "
                         "(%2%3). Rendelj helyiséget ezekhez az órakártyákhoz, majd exportálj újra.")
              .arg(roomless.size())
              .arg(roomless_examples.join(QStringLiteral("; ")),
                   roomless.size() > roomless_examples.size() ? QStringLiteral(" …") : QString()),
          roomless);
    }
    if (has_duplicate_names(snapshot.classes, false) || has_duplicate_names(snapshot.groups, false) ||
        has_duplicate_names(snapshot.subjects, false) || has_duplicate_names(snapshot.teachers, false) ||
        has_duplicate_names(snapshot.rooms, true)) {
      add("kreta_duplicate_display_name", Severity::Blocker,
          "A KRÉTA-nak szánt kimenetben nem lehetnek azonos megjelenített törzsadatnevek.");
    }
    if (plan.validity_start() && plan.validity_end()) {
      // A school year that cannot be read gives no period to compare with, so the dates are then
      // accepted without a remark. A differing period is only a warning.
      if (const auto period = school_year_period(snapshot.school_year)) {
        if (*plan.validity_start() != period->first || *plan.validity_end() != period->second) {
          add("kreta_validity_unusual", Severity::Warning,
              "Az érvényességi időszak eltér a projekt teljes tanévi időszakától.");
        }
      }
    }
  }

  // Only the workbooks have cells with a length limit, so PDF and print output skip this step.
  if (kreta || plan.kind() == ExportKind::HumanXlsx) {
    const LongTexts long_texts = kreta ? kreta_long_texts(snapshot, rows) : human_long_texts(snapshot, plan, rows);
    if (!long_texts.empty()) add("cell_text_too_long", Severity::Blocker, long_texts.message(), long_texts.cards());
  }

  if (rows.empty()) {
    add("selected_scope_empty", kreta ? Severity::Blocker : Severity::Warning,
        "A kiválasztott tartományban nincs elhelyezett óra.");
  }

  std::vector<std::pair<QString, KretaTargetMapping>> keyed_mappings;
  keyed_mappings.reserve(mappings.size());
  // The folded name is worked out once per mapping instead of in each comparison of the sort. It
  // is ready before emplace_back moves the mapping, so the name is still intact when read.
  for (KretaTargetMapping& mapping : mappings) keyed_mappings.emplace_back(folded_text(mapping.target_name), std::move(mapping));
  // Classes come before groups, then the folded name decides, then the card id. Each card has one
  // mapping, so no two are equal and the sort need not be stable.
  std::sort(keyed_mappings.begin(), keyed_mappings.end(), [](const auto& left, const auto& right) {
    if (left.second.target_kind != right.second.target_kind) return left.second.target_kind < right.second.target_kind;
    if (left.first != right.first) return code_point_less(left.first, right.first);
    return code_point_less(left.second.card_id, right.second.card_id);
  });
  // The row count is of rows, not cards, while the other two counts are of cards within the plan's
  // scope. For output other than KRÉTA the mapping list stays empty.
  ExportPreflightResult result{.issues = merged_and_sorted(issues),
                               .placed_rows = static_cast<int>(rows.size()),
                               .pending_cards = static_cast<int>(pending.size()),
                               .unplaced_cards = static_cast<int>(unplaced.size())};
  for (auto& [key, mapping] : keyed_mappings) result.kreta_target_mappings.push_back(std::move(mapping));
  return result;
}

}  // namespace zorvek

#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zorvek {

// Which entity colour paints the lesson cards of a timetable view.
inline constexpr std::array<const char*, 4> VALID_TIMETABLE_COLOR_BASES = {"auto", "class",
                                                                           "subject", "teacher"};

// The colours of one lesson card, all derived from its one entity colour.
struct CardColorRoles {
  QString base{};  // the resolved entity colour
  QString background{};
  QString accent{};
  QString border{};
  QString primary_text = QStringLiteral("#10213C");
  QString secondary_text = QStringLiteral("#405A73");

  bool operator==(const CardColorRoles&) const = default;
};

// The Euclidean distance of two colours' RGB channels.
double color_distance(const QString& first, const QString& second);

// Suggested colours for a new entity that avoid the colours in use (texts that are not
// colours are ignored); each step of reroll moves the choice on by one. Deterministic: the
// same ids give the same colours on every machine.
QString suggest_subject_color(const QString& entity_id, const QStringList& colors_in_use = {},
                              int reroll = 0);
QString suggest_teacher_color(const QString& entity_id, const QStringList& colors_in_use = {},
                              int reroll = 0);
// Classes of one grade share a colour family; a class without a grade takes its family from
// its id.
QString suggest_class_color(const QString& entity_id, const QString& grade_label,
                            const QString& name, const QStringList& colors_in_use = {},
                            int reroll = 0);

// Every colour, as 0xRRGGBB and sorted, that a generated candidate of the search key (the
// entity kind, a colon and the id, as "teacher:t1") can have, and maybe some more; a key's
// family is skipped once each of them lies near a colour in use.
std::vector<std::uint32_t> generated_family_colours(const QString& key);

// The colours taken by one kind of entity, read once, for handing out many new colours: each
// suggestion is the one the functions above give for the same colours in use, and every
// colour handed out is taken before the next is asked for.
class ColourAllocator {
 public:
  explicit ColourAllocator(const QStringList& colors_in_use = {});

  QString suggest_subject_color(const QString& entity_id, int reroll = 0) const;
  QString suggest_teacher_color(const QString& entity_id, int reroll = 0) const;
  QString suggest_class_color(const QString& entity_id, const QString& grade_label, const QString& name,
                              int reroll = 0) const;
  // Marks the colour as in use; texts that are not colours are ignored.
  void take(const QString& color);
  // The colour that `suggest` picks from this allocator, taken at once so that the next new
  // entity avoids it too.
  template <class Suggest>
  QString hand_out(Suggest suggest) {
    QString colour = suggest(std::as_const(*this));
    take(colour);
    return colour;
  }

 private:
  // Taken colours by a coarse grid of the RGB cube, so that the nearness test of a candidate
  // looks only at its own and the neighbouring cells.
  static constexpr int CELL_SIZE = 42;
  static constexpr int CELLS_PER_AXIS = 255 / CELL_SIZE + 1;
  static std::size_t cell_of(int red, int green, int blue);

  // A candidate colour in normal form with its channels packed.
  struct Candidate {
    QString text;
    std::uint32_t packed;
  };
  // The candidates in normal form, each once, in their first order.
  static std::vector<Candidate> distinct_candidates(const QStringList& candidates);
  // The palette's distinct candidates, made once: every subject and teacher suggestion starts there.
  static const std::vector<Candidate>& distinct_palette();
  // `unique` holds distinct candidates as distinct_candidates gives them.
  QString first_available(const std::vector<Candidate>& unique, const QString& key, int reroll) const;
  bool has_taken_within(std::uint32_t packed, int distance_squared) const;
  // Whether every colour that the generator can give a key of the family (its saturation
  // and lightness steps) already lies near a colour in use, so that no generated candidate
  // of such a key can count as distinct.
  bool family_crowded(std::size_t family, double saturation, double lightness) const;
  // Whether every colour of the family is taken itself: then no further candidate is free.
  bool family_exhausted(std::size_t family, double saturation, double lightness) const;
  // Every colour that the generator can give a key of the family, worked out once.
  const std::vector<std::uint32_t>& all_family_colours(std::size_t family, double saturation, double lightness) const;

  // The generated colours of one family, and those of them not yet found near a colour in
  // use. Colours are only ever taken, never given back, so a colour once near stays near.
  struct FamilyCoverage {
    bool all_built = false;
    std::vector<std::uint32_t> all{};  // every colour of the family, ascending: the lists below start from it
    bool suspected = false;  // a key of the family has found no distinct candidate
    bool built = false;
    std::vector<std::uint32_t> open{};
    bool untaken_built = false;
    std::vector<std::uint32_t> untaken{};  // the family's colours not taken themselves, ascending
    std::size_t untaken_seen = 0;          // the takes already struck from `untaken`
  };
  static constexpr std::size_t FAMILY_COUNT = 12 * 10;

  std::unordered_set<std::uint32_t> taken_{};
  std::vector<std::uint32_t> taken_order_{};  // each taken colour once, in the order taken
  std::vector<std::vector<std::uint32_t>> cells_{};
  // A cache of what the nearness search has already shown; one allocator serves one thread.
  mutable std::vector<FamilyCoverage> families_ = std::vector<FamilyCoverage>(FAMILY_COUNT);
};

// The grade 1 to 13 that stands alone (no digit right before or after it) first in the
// grade label or else the name: "10.B" gives 10, "5/8" gives 5, "15" and "05" give none.
std::optional<int> grade_number(const QString& grade_label, const QString& name = {});

// Accent, background and border of a card painted from the base colour.
CardColorRoles derive_card_color_roles(const QString& base_color);

// A group's colour: its one class's colour, a colour of its classes' common grade family,
// or a neutral colour.
QString group_base_color(const ProjectAggregate& project, const Group& group);

// One of VALID_TIMETABLE_COLOR_BASES; "auto" for anything else.
QString normalize_timetable_color_basis(const QString& basis);

struct CardColorView {
  QString view_type{};         // "class", "teacher", "subject", "room", "summary", "all_…"
  QString color_basis = QStringLiteral("auto");
  QString target_entity_id{};  // the class, teacher, subject or room shown, if any
};

// The entity colour that paints the card in the view: with basis "auto" the subject colour
// in class views and the class colour elsewhere.
QString resolve_lesson_card_base_color(const LessonCard& card, const ProjectAggregate& project,
                                       const CardColorView& view);
CardColorRoles resolve_lesson_card_color(const LessonCard& card, const ProjectAggregate& project,
                                         const CardColorView& view);

}  // namespace zorvek

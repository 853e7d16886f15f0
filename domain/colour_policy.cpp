#include "domain/colour_policy.h"

#include "domain/colors.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zorvek {
namespace {

constexpr std::array<double, 13> CLASS_FAMILY_HUES = {206, 162, 43, 281, 188, 326, 91,
                                                      232, 27,  263, 132, 54, 309};

struct ClassVariant {
  double hue_offset;
  double saturation;
  double lightness;
};

constexpr std::array<ClassVariant, 6> CLASS_VARIANTS = {{{-18, 0.54, 0.47},
                                                          {10, 0.57, 0.50},
                                                          {30, 0.50, 0.43},
                                                          {-36, 0.48, 0.53},
                                                          {44, 0.55, 0.46},
                                                          {-52, 0.45, 0.50}}};

constexpr std::array<const char*, 8> NEUTRAL_GROUP_BASES = {
    "#63788F", "#718096", "#5F7488", "#6B728E", "#587B83", "#766F86", "#64748B", "#6A7C75"};

struct Rgb {
  double red;
  double green;
  double blue;
};

// The remainder with the sign of the divisor, as floor division defines it.
double floor_mod(double value, double divisor) {
  double remainder = std::fmod(value, divisor);
  if (remainder != 0.0 && ((divisor < 0) != (remainder < 0))) remainder += divisor;
  return remainder;
}

// std::floor without the library call for the magnitudes below 2^52, where every double
// that is not whole converts to its truncation exactly; the colour search floors millions of
// values.
double whole_floor(double value) {
  if (!(std::abs(value) < 4503599627370496.0)) return std::floor(value);
  const auto truncated = static_cast<double>(static_cast<long long>(value));
  return truncated > value ? truncated - 1.0 : truncated;
}

// The floor remainder of a value that is not negative by 360: the quotient's rounding is
// corrected so that the remainder, which a double holds exactly, is computed exactly as
// std::fmod computes it, without its slow loop over the exponents.
double degrees_mod(double value) {
  if (!(value >= 0.0 && value < 4503599627370496.0)) return floor_mod(value, 360.0);
  // The product of a whole quotient below 2^44 and 360 is exact, and so is the difference
  // (it lies within a factor of two of the value), so the remainder needs no fused
  // multiply-add; an estimate off by one is corrected below.
  double quotient = whole_floor(value * (1.0 / 360.0));
  double remainder = value - quotient * 360.0;
  if (remainder < 0.0) {
    quotient -= 1.0;
    remainder = value - quotient * 360.0;
  } else if (remainder >= 360.0) {
    quotient += 1.0;
    remainder = value - quotient * 360.0;
  }
  return remainder;
}

// Rounds to the nearest whole number, a half to the even neighbour.
double round_half_even(double value) {
  const double lower = whole_floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
}

// A colour's channels rounded to whole numbers, packed as 0xRRGGBB.
std::uint32_t packed_channels(double red, double green, double blue) {
  std::uint32_t packed = 0;
  for (double channel : {red, green, blue}) {
    packed = (packed << 8) | static_cast<std::uint32_t>(std::clamp(round_half_even(channel), 0.0, 255.0));
  }
  return packed;
}

QString packed_hex(std::uint32_t packed) {
  return QStringLiteral("#%1").arg(packed, 6, 16, QLatin1Char('0')).toUpper();
}

QString channels_hex(double red, double green, double blue) { return packed_hex(packed_channels(red, green, blue)); }

Rgb channels(const QString& color) {
  const QString normal = normalize_hex_color(color);
  const auto pair = [&normal](int at) { return static_cast<double>(normal.mid(at, 2).toInt(nullptr, 16)); };
  return {pair(1), pair(3), pair(5)};
}

double hls_component(double m1, double m2, double hue) {
  // The fraction by floor equals floor_mod(hue, 1.0) bit for bit, without a division.
  hue -= whole_floor(hue);
  if (hue < 1.0 / 6.0) return m1 + (m2 - m1) * hue * 6.0;
  if (hue < 0.5) return m2;
  if (hue < 2.0 / 3.0) return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6.0;
  return m1;
}

// The colour of a hue from 0 up to 1, a saturation and a lightness (the standard HSL model).
std::uint32_t hsl_packed_unit_hue(double hue, double saturation, double lightness) {
  const double l = std::clamp(lightness, 0.0, 1.0);
  const double s = std::clamp(saturation, 0.0, 1.0);
  Rgb rgb{l, l, l};
  if (s != 0.0) {
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    rgb = {hls_component(m1, m2, hue + 1.0 / 3.0), hls_component(m1, m2, hue),
           hls_component(m1, m2, hue - 1.0 / 3.0)};
  }
  return packed_channels(rgb.red * 255.0, rgb.green * 255.0, rgb.blue * 255.0);
}

// The same with the hue in degrees.
std::uint32_t hsl_packed(double hue_degrees, double saturation, double lightness) {
  return hsl_packed_unit_hue(floor_mod(hue_degrees, 360.0) / 360.0, saturation, lightness);
}

QString hsl_hex(double hue_degrees, double saturation, double lightness) {
  return packed_hex(hsl_packed(hue_degrees, saturation, lightness));
}

struct Hls {
  double hue;  // 0 to 1
  double lightness;
  double saturation;
};

Hls rgb_to_hls(const Rgb& rgb) {
  const double r = rgb.red / 255.0;
  const double g = rgb.green / 255.0;
  const double b = rgb.blue / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double lightness = (max + min) / 2.0;
  if (max == min) return {0.0, lightness, 0.0};
  const double range = max - min;
  const double saturation = lightness <= 0.5 ? range / (max + min) : range / (2.0 - max - min);
  const double rc = (max - r) / range;
  const double gc = (max - g) / range;
  const double bc = (max - b) / range;
  double hue = 0;
  if (r == max) {
    hue = bc - gc;
  } else if (g == max) {
    hue = 2.0 + rc - bc;
  } else {
    hue = 4.0 + gc - rc;
  }
  return {floor_mod(hue / 6.0, 1.0), lightness, saturation};
}

QString mix(const QString& first, const QString& second, double ratio) {
  const double t = std::clamp(ratio, 0.0, 1.0);
  const Rgb a = channels(first);
  const Rgb b = channels(second);
  return channels_hex(a.red * (1 - t) + b.red * t, a.green * (1 - t) + b.green * t,
                      a.blue * (1 - t) + b.blue * t);
}

// A key's generated colours share one saturation and one lightness: its family.
std::size_t saturation_step(std::uint64_t seed) { return static_cast<std::size_t>((seed >> 12) % 12); }
std::size_t lightness_step(std::uint64_t seed) { return static_cast<std::size_t>((seed >> 20) % 10); }
double generated_saturation(std::uint64_t seed) { return 0.44 + static_cast<double>(saturation_step(seed)) / 100.0; }
double generated_lightness(std::uint64_t seed) { return 0.44 + static_cast<double>(lightness_step(seed)) / 100.0; }

// The generated colour of a key's seed at one attempt.
std::uint32_t generated_candidate(std::uint64_t seed, qint64 attempt) {
  double hue = degrees_mod(static_cast<double>(seed % 3600) / 10.0 + static_cast<double>(attempt) * 137.507764);
  // Keeps generated colours away from red, which reads as an error.
  if (hue < 24 || hue > 342) hue = floor_mod(hue + 38, 360.0);
  const double saturation = generated_saturation(seed);
  const double lightness = generated_lightness(seed);
  // The hue lies in [0, 360) already, where the floor remainder by 360 is the hue itself.
  return hsl_packed_unit_hue(hue / 360.0, saturation, lightness);
}

double channel_distance(const Rgb& a, const Rgb& b) {
  return std::sqrt((a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
                   (a.blue - b.blue) * (a.blue - b.blue));
}

// Further generated candidates tried, per entity, when the nearly distinct ones are all
// taken: ten more rounds of the golden-angle hue steps, which pass the colours a key reaches
// many times over. The bound keeps each suggestion cheap however many colours are in use;
// once every colour of the key's family is taken, none is tried at all.
constexpr qint64 MAX_EXTRA_COLOR_ATTEMPTS = 14'400;

// A generated colour counts as distinct when no taken colour lies nearer than the threshold;
// colours have whole channels, so the squared distances compare exactly.
constexpr int NEAR_DISTANCE_SQUARED = 42 * 42;
constexpr int LATE_NEAR_DISTANCE_SQUARED = 30 * 30;

int channel_of(std::uint32_t packed, int shift) { return static_cast<int>((packed >> shift) & 0xFFU); }

QStringList palette() {
  QStringList colors;
  for (QStringView color : SUBJECT_AUTO_PALETTE) colors << color.toString();
  return colors;
}

}  // namespace

std::size_t ColourAllocator::cell_of(int red, int green, int blue) {
  return static_cast<std::size_t>(((red / CELL_SIZE) * CELLS_PER_AXIS + green / CELL_SIZE) * CELLS_PER_AXIS +
                                  blue / CELL_SIZE);
}

ColourAllocator::ColourAllocator(const QStringList& colors_in_use) : cells_(CELLS_PER_AXIS * CELLS_PER_AXIS * CELLS_PER_AXIS) {
  for (const QString& color : colors_in_use) take(color);
}

void ColourAllocator::take(const QString& color) {
  if (!matches_hex_color(color.trimmed())) return;
  const auto packed = static_cast<std::uint32_t>(color.trimmed().mid(1).toUInt(nullptr, 16));
  if (!taken_.insert(packed).second) return;
  cells_[cell_of(channel_of(packed, 16), channel_of(packed, 8), channel_of(packed, 0))].push_back(packed);
  taken_order_.push_back(packed);
}

bool ColourAllocator::has_taken_within(std::uint32_t packed, int distance_squared) const {
  const int red = channel_of(packed, 16);
  const int green = channel_of(packed, 8);
  const int blue = channel_of(packed, 0);
  const auto near_in = [&](std::size_t cell) {
    for (std::uint32_t other : cells_[cell]) {
      const int dr = channel_of(other, 16) - red;
      const int dg = channel_of(other, 8) - green;
      const int db = channel_of(other, 0) - blue;
      if (dr * dr + dg * dg + db * db < distance_squared) return true;
    }
    return false;
  };
  // Among many taken colours the candidate's own cell nearly always holds a near one.
  const std::size_t own = cell_of(red, green, blue);
  if (near_in(own)) return true;
  const auto span = [](int channel) {
    return std::pair{std::max(channel / CELL_SIZE - 1, 0), std::min(channel / CELL_SIZE + 1, CELLS_PER_AXIS - 1)};
  };
  const auto [red_from, red_to] = span(red);
  const auto [green_from, green_to] = span(green);
  const auto [blue_from, blue_to] = span(blue);
  for (int r = red_from; r <= red_to; ++r) {
    for (int g = green_from; g <= green_to; ++g) {
      for (int b = blue_from; b <= blue_to; ++b) {
        const auto cell = static_cast<std::size_t>((r * CELLS_PER_AXIS + g) * CELLS_PER_AXIS + b);
        if (cell != own && near_in(cell)) return true;
      }
    }
  }
  return false;
}

namespace {

// The branch of hls_component's curve that a hue lies on, with the whole turns taken off it.
// Every step of the curve's evaluation rounds monotonically, so between two hues on the same
// branch a channel runs monotonically between its values at the two hues.
int hls_branch(double hue) {
  const double turns = whole_floor(hue);
  hue -= turns;
  const int branch = hue < 1.0 / 6.0 ? 0 : hue < 0.5 ? 1 : hue < 2.0 / 3.0 ? 2 : 3;
  return static_cast<int>(turns) * 4 + branch;
}

// A hue's colour at one saturation and lightness, with the branch of each channel.
struct HuePoint {
  std::uint32_t packed;
  std::array<int, 3> branches;
};

HuePoint hue_point(double hue_degrees, double saturation, double lightness) {
  // The same unit hue and channel offsets as generated_candidate and hsl_packed_unit_hue.
  const double hue = hue_degrees / 360.0;
  return {hsl_packed_unit_hue(hue, saturation, lightness),
          {hls_branch(hue + 1.0 / 3.0), hls_branch(hue), hls_branch(hue - 1.0 / 3.0)}};
}

// Adds every colour whose channels each lie between those of the two hues' colours.
void add_channel_box(std::vector<std::uint32_t>& colours, std::uint32_t first, std::uint32_t second) {
  const auto range = [&](int shift) {
    const int one = channel_of(first, shift);
    const int other = channel_of(second, shift);
    return std::pair{std::min(one, other), std::max(one, other)};
  };
  const auto [red_from, red_to] = range(16);
  const auto [green_from, green_to] = range(8);
  const auto [blue_from, blue_to] = range(0);
  for (int r = red_from; r <= red_to; ++r) {
    for (int g = green_from; g <= green_to; ++g) {
      for (int b = blue_from; b <= blue_to; ++b) {
        colours.push_back(static_cast<std::uint32_t>((r << 16) | (g << 8) | b));
      }
    }
  }
}

// Every colour of the hues from the first to the last at the saturation and lightness: where
// both ends lie on the same branches, the colours between lie between the ends' colours;
// elsewhere the span is halved down to neighbouring hues.
void add_hue_span(std::vector<std::uint32_t>& colours, double from, double to, const HuePoint& first,
                  const HuePoint& last, double saturation, double lightness) {
  if (first.branches == last.branches || std::nextafter(from, to) >= to) {
    if (first.branches == last.branches) {
      add_channel_box(colours, first.packed, last.packed);
    } else {
      colours.push_back(first.packed);
      colours.push_back(last.packed);
    }
    return;
  }
  const double middle = from + (to - from) / 2.0;
  const HuePoint centre = hue_point(middle, saturation, lightness);
  add_hue_span(colours, from, middle, first, centre, saturation, lightness);
  add_hue_span(colours, middle, to, centre, last, saturation, lightness);
}

// Generated hues lie from 20 to 342 degrees (the reds are moved away), so a family's generated
// colours are among those of that span, with a margin.
constexpr double LOWEST_GENERATED_HUE = 19.0;
constexpr double HIGHEST_GENERATED_HUE = 343.0;

// Every colour that a generated hue can have at the saturation and lightness.
std::vector<std::uint32_t> family_colours(double saturation, double lightness) {
  std::vector<std::uint32_t> colours;
  HuePoint previous = hue_point(LOWEST_GENERATED_HUE, saturation, lightness);
  for (double from = LOWEST_GENERATED_HUE; from < HIGHEST_GENERATED_HUE; from += 1.0) {
    const HuePoint next = hue_point(from + 1.0, saturation, lightness);
    add_hue_span(colours, from, from + 1.0, previous, next, saturation, lightness);
    previous = next;
  }
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  return colours;
}

}  // namespace

std::vector<std::uint32_t> generated_family_colours(const QString& key) {
  const std::uint64_t seed = stable_int(key);
  return family_colours(generated_saturation(seed), generated_lightness(seed));
}

const std::vector<std::uint32_t>& ColourAllocator::all_family_colours(std::size_t family, double saturation,
                                                                     double lightness) const {
  FamilyCoverage& coverage = families_[family];
  if (!coverage.all_built) {
    coverage.all = family_colours(saturation, lightness);
    coverage.all_built = true;
  }
  return coverage.all;
}

bool ColourAllocator::family_crowded(std::size_t family, double saturation, double lightness) const {
  FamilyCoverage& coverage = families_[family];
  if (!coverage.built) {
    coverage.open = all_family_colours(family, saturation, lightness);
    coverage.built = true;
  }
  // The looser threshold: a colour near by it is near by the stricter one too.
  std::erase_if(coverage.open, [this](std::uint32_t colour) { return has_taken_within(colour, LATE_NEAR_DISTANCE_SQUARED); });
  return coverage.open.empty();
}

bool ColourAllocator::family_exhausted(std::size_t family, double saturation, double lightness) const {
  FamilyCoverage& coverage = families_[family];
  if (!coverage.untaken_built) {
    coverage.untaken = all_family_colours(family, saturation, lightness);
    std::erase_if(coverage.untaken, [this](std::uint32_t colour) { return taken_.contains(colour); });
    coverage.untaken_built = true;
    coverage.untaken_seen = taken_order_.size();
  } else if (taken_order_.size() - coverage.untaken_seen >= coverage.untaken.size()) {
    // Only the colours taken since the last look can have left the list, and fewer of them
    // than it holds cannot empty it: a crowded family is asked about once per new entity, and
    // its thousands of colours are neither scanned each time nor looked up for every take.
    for (std::size_t next = coverage.untaken_seen; next < taken_order_.size(); ++next) {
      const auto found = std::lower_bound(coverage.untaken.begin(), coverage.untaken.end(), taken_order_[next]);
      if (found != coverage.untaken.end() && *found == taken_order_[next]) coverage.untaken.erase(found);
    }
    coverage.untaken_seen = taken_order_.size();
  }
  return coverage.untaken.empty();
}

std::vector<ColourAllocator::Candidate> ColourAllocator::distinct_candidates(const QStringList& candidates) {
  std::vector<Candidate> unique;
  for (const QString& candidate : candidates) {
    const QString normal = normalize_hex_color(candidate);
    if (std::none_of(unique.begin(), unique.end(), [&](const Candidate& kept) { return kept.text == normal; })) {
      unique.push_back({.text = normal, .packed = static_cast<std::uint32_t>(normal.mid(1).toUInt(nullptr, 16))});
    }
  }
  return unique;
}

QString ColourAllocator::first_available(const std::vector<Candidate>& unique, const QString& key, int reroll) const {
  const qint64 r = std::max(reroll, 0);
  const std::uint64_t seed = stable_int(key);
  const auto is_taken = [this](std::uint32_t packed) { return taken_.contains(packed); };
  if (!unique.empty()) {
    const auto count = static_cast<std::uint64_t>(unique.size());
    const std::uint64_t start = (seed % count + static_cast<std::uint64_t>(r) % count) % count;
    for (std::uint64_t step = 0; step < count; ++step) {
      const Candidate& candidate = unique[static_cast<std::size_t>((start + step) % count)];
      if (!is_taken(candidate.packed)) return candidate.text;
    }
  }
  // A taken colour is near itself, so the nearness test alone finds the distinct candidate;
  // whether a near one is taken matters only for when the threshold loosens (a taken
  // candidate is skipped before it can loosen it).
  // Once a family's keys stop finding distinct candidates, the search over them is skipped
  // as soon as every colour of the family is known to lie near one in use: it could only
  // fail again.
  const std::size_t family = saturation_step(seed) * 10 + lightness_step(seed);
  FamilyCoverage& coverage = families_[family];
  if (!coverage.suspected || !family_crowded(family, generated_saturation(seed), generated_lightness(seed))) {
    int threshold = NEAR_DISTANCE_SQUARED;
    for (qint64 offset = 0; offset < 1440; ++offset) {
      const std::uint32_t color = generated_candidate(seed, r + offset);
      if (!has_taken_within(color, threshold)) return packed_hex(color);
      if (offset >= 719 && threshold != LATE_NEAR_DISTANCE_SQUARED && !is_taken(color)) {
        threshold = LATE_NEAR_DISTANCE_SQUARED;
      }
    }
    coverage.suspected = true;
  }
  // A key reaches only some hundreds of colours; once every one of them is in use the
  // search stops and repeats its first candidate rather than running for ever, and once every
  // colour of the family is taken it does not start at all.
  if (family_exhausted(family, generated_saturation(seed), generated_lightness(seed))) {
    return packed_hex(generated_candidate(seed, r));
  }
  for (qint64 attempt = r + 1440; attempt < r + 1440 + MAX_EXTRA_COLOR_ATTEMPTS; ++attempt) {
    const std::uint32_t color = generated_candidate(seed, attempt);
    if (!is_taken(color)) return packed_hex(color);
  }
  return packed_hex(generated_candidate(seed, r));
}

namespace {

QStringList class_family_candidates(const QString& entity_id, std::optional<int> grade) {
  const std::size_t family = grade ? static_cast<std::size_t>((*grade - 1) % 13)
                                   : static_cast<std::size_t>(stable_int(QStringLiteral("class-family:") + entity_id) % 13);
  QStringList candidates;
  for (const ClassVariant& variant : CLASS_VARIANTS) {
    candidates << hsl_hex(CLASS_FAMILY_HUES[family] + variant.hue_offset, variant.saturation,
                          variant.lightness);
  }
  return candidates;
}

// A group's classes in order, each once: its source classes, or its own class.
QStringList group_source_classes(const Group& group) {
  QStringList classes;
  for (const QString& id : group.class_ids()) {
    if (!classes.contains(id)) classes << id;
  }
  return classes;
}

QString class_color(const ProjectAggregate& project, const QString& class_id) {
  return normalize_hex_color(project.classes.at(class_id).color_value);
}

QString normalized_view_type(const QString& view_type) {
  const QString type = view_type.toLower();
  if (type.isEmpty() || type == u"summary" || type == u"all_classes") return QStringLiteral("class");
  if (type == u"all_teachers") return QStringLiteral("teacher");
  if (type == u"all_subjects") return QStringLiteral("subject");
  if (type == u"all_rooms") return QStringLiteral("room");
  return type;
}

QString subject_color_of(const LessonCard& card, const ProjectAggregate& project) {
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  return subject ? normalize_hex_color(subject->color_value) : default_entity_color(card.subject_id);
}

QString teacher_color_of(const LessonCard& card, const ProjectAggregate& project,
                         const QString& target_entity_id) {
  const QStringList teachers = card.all_teacher_ids();
  QString teacher_id = teachers.isEmpty() ? card.teacher_id : teachers.first();
  if (!target_entity_id.isEmpty() && teachers.contains(target_entity_id)) teacher_id = target_entity_id;
  if (const Teacher* teacher = project.teachers.find(teacher_id)) {
    return normalize_hex_color(teacher->color_value);
  }
  return default_entity_color(teacher_id.isEmpty() ? card.id : teacher_id);
}

QString class_color_of(const LessonCard& card, const ProjectAggregate& project,
                       const QString& target_entity_id) {
  const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
  if (group != nullptr) {
    const QStringList sources = group_source_classes(*group);
    if (!target_entity_id.isEmpty() && sources.contains(target_entity_id) &&
        project.classes.contains(target_entity_id)) {
      return class_color(project, target_entity_id);
    }
    if (sources.size() == 1 && project.classes.contains(sources.first())) {
      return class_color(project, sources.first());
    }
    return group_base_color(project, *group);
  }
  // A card of several classes shows the viewed class's colour in that class's timetable.
  if (!target_entity_id.isEmpty() && card.all_class_ids().contains(target_entity_id) &&
      project.classes.contains(target_entity_id)) {
    return class_color(project, target_entity_id);
  }
  if (project.classes.contains(card.class_id)) return class_color(project, card.class_id);
  return default_entity_color(card.class_id.isEmpty() ? card.id : card.class_id);
}

}  // namespace

double color_distance(const QString& first, const QString& second) {
  return channel_distance(channels(first), channels(second));
}

const std::vector<ColourAllocator::Candidate>& ColourAllocator::distinct_palette() {
  static const std::vector<Candidate> colours = distinct_candidates(palette());
  return colours;
}

QString ColourAllocator::suggest_subject_color(const QString& entity_id, int reroll) const {
  return first_available(distinct_palette(), QStringLiteral("subject:") + entity_id, reroll);
}

QString ColourAllocator::suggest_teacher_color(const QString& entity_id, int reroll) const {
  return first_available(distinct_palette(), QStringLiteral("teacher:") + entity_id, reroll);
}

QString ColourAllocator::suggest_class_color(const QString& entity_id, const QString& grade_label,
                                             const QString& name, int reroll) const {
  const std::optional<int> grade = grade_number(grade_label, name);
  const QString family = grade ? QString::number(*grade) : QStringLiteral("neutral");
  return first_available(distinct_candidates(class_family_candidates(entity_id, grade)),
                         QStringLiteral("class:") + family + u':' + entity_id, reroll);
}

QString suggest_subject_color(const QString& entity_id, const QStringList& colors_in_use, int reroll) {
  return ColourAllocator(colors_in_use).suggest_subject_color(entity_id, reroll);
}

QString suggest_teacher_color(const QString& entity_id, const QStringList& colors_in_use, int reroll) {
  return ColourAllocator(colors_in_use).suggest_teacher_color(entity_id, reroll);
}

QString suggest_class_color(const QString& entity_id, const QString& grade_label,
                            const QString& name, const QStringList& colors_in_use, int reroll) {
  return ColourAllocator(colors_in_use).suggest_class_color(entity_id, grade_label, name, reroll);
}

std::optional<int> grade_number(const QString& grade_label, const QString& name) {
  const QString text = grade_label + u' ' + name;
  qsizetype at = 0;
  while (at < text.size()) {
    if (!text[at].isDigit()) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < text.size() && text[end].isDigit()) ++end;
    // A run of one or two ASCII digits without a leading zero, standing alone.
    const QStringView run = QStringView(text).mid(at, end - at);
    bool ascii = true;
    for (QChar c : run) ascii = ascii && c >= u'0' && c <= u'9';
    if (ascii && run.size() <= 2 && run[0] != u'0') {
      const int number = run.toInt();
      if (number >= 1 && number <= 13) return number;
    }
    at = end;
  }
  return std::nullopt;
}

CardColorRoles derive_card_color_roles(const QString& base_color) {
  const QString base = normalize_hex_color(base_color);
  const Hls hls = rgb_to_hls(channels(base));
  const double lightness = std::clamp(hls.lightness, 0.35, 0.58);
  const double saturation = std::clamp(hls.saturation, 0.32, 0.66);
  const QString accent = hsl_hex(hls.hue * 360.0, saturation, lightness);
  const QString white = QStringLiteral("#FFFFFF");
  return {.base = base,
          .background = mix(accent, white, 0.9),
          .accent = accent,
          .border = mix(accent, white, 0.58)};
}

QString group_base_color(const ProjectAggregate& project, const Group& group) {
  QStringList classes;
  for (const QString& id : group_source_classes(group)) {
    if (project.classes.contains(id)) classes << id;
  }
  if (classes.size() == 1) return class_color(project, classes.first());
  if (!classes.isEmpty()) {
    std::optional<int> common;
    bool same = true;
    for (qsizetype i = 0; i < classes.size() && same; ++i) {
      const NamedEntity& school_class = project.classes.at(classes[i]);
      const std::optional<int> grade = grade_number(school_class.grade_label, school_class.name);
      same = grade.has_value() && (i == 0 || grade == common);
      common = grade;
    }
    if (same) {
      const QStringList family = class_family_candidates(group.id, common);
      return family[static_cast<qsizetype>(stable_int(QStringLiteral("group:") + group.id) % 6)];
    }
  }
  return QString::fromLatin1(NEUTRAL_GROUP_BASES[stable_int(QStringLiteral("group-neutral:") + group.id) % 8]);
}

QString normalize_timetable_color_basis(const QString& basis) {
  const QString normal = basis.trimmed().toLower();
  for (const char* valid : VALID_TIMETABLE_COLOR_BASES) {
    if (normal == QLatin1String(valid)) return normal;
  }
  return QStringLiteral("auto");
}

QString resolve_lesson_card_base_color(const LessonCard& card, const ProjectAggregate& project,
                                       const CardColorView& view) {
  const QString basis = normalize_timetable_color_basis(view.color_basis);
  if (basis == u"subject") return subject_color_of(card, project);
  if (basis == u"teacher") return teacher_color_of(card, project, view.target_entity_id);
  if (basis == u"class") return class_color_of(card, project, view.target_entity_id);
  return normalized_view_type(view.view_type) == u"class"
             ? subject_color_of(card, project)
             : class_color_of(card, project, view.target_entity_id);
}

CardColorRoles resolve_lesson_card_color(const LessonCard& card, const ProjectAggregate& project,
                                         const CardColorView& view) {
  return derive_card_color_roles(resolve_lesson_card_base_color(card, project, view));
}

}  // namespace zorvek

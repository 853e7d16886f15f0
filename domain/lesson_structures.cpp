/*
 * Offers ways to split a weekly lesson count into occurrences, checks a given split and words it
 * as a Hungarian summary. structure_presets takes counts of 1 to 5 from a fixed table and builds
 * larger ones from a few patterns, then cuts the list to the limit and gives each split its code.
 * validate_distribution and distribution_summary work on a plain list of durations and share the
 * 64-bit sum.
 */
#include "domain/lesson_structures.h"

#include "domain/errors.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace zorvek {

// The three flags are filled by position: requires_block, preferred_time_window, parallel_capable.
// The entries must stay in the order of TEMPLATE_CODES, which the compiler does not check.
const std::array<LessonTemplateStarter, 8> LESSON_TEMPLATE_STARTERS{{
    {QStringLiteral("normal"), QStringLiteral("Normál tantárgyi feladat"),
     QStringLiteral("Különálló alkalmakból indul; az elosztás teljesen szerkeszthető."), false,
     false, false, {}},
    {QStringLiteral("block"), QStringLiteral("Blokkos tantárgy"),
     QStringLiteral("Legalább egy dupla vagy tripla, oszthatatlan alkalomból indul."), true, false,
     false, {}},
    {QStringLiteral("after_school"), QStringLiteral("Napközi / délutáni foglalkozás"),
     QStringLiteral("Szerkeszthető időablak és napi maximum-beállítás."), false, true, false, {}},
    {QStringLiteral("club"), QStringLiteral("Szakkör"),
     QStringLiteral("Jellemzően heti egy, választható hosszúságú alkalom."), false, true, false,
     {}},
    {QStringLiteral("remedial"), QStringLiteral("Felzárkóztatás / fejlesztő foglalkozás"),
     QStringLiteral("Osztály- vagy csoportcél, szerkeszthető időablakkal."), false, true, false,
     {}},
    {QStringLiteral("split_group"), QStringLiteral("Csoportbontás"),
     QStringLiteral("A meglévő párhuzamoscsoport-szabály használatára előkészítve."), false,
     false, true, {}},
    {QStringLiteral("parallel"), QStringLiteral("Párhuzamos blokk"),
     QStringLiteral("A meglévő azonos idősávú szabály használatára előkészítve."), true, false,
     true, {}},
    {QStringLiteral("elective"), QStringLiteral("Fakultációs foglalkozás"),
     QStringLiteral("Több osztályból álló csoporttal használható."), false, false, false,
     QStringLiteral("A személyes tanulói tagság és a fakultációs konfliktuscsoport-modell nem "
                    "része ennek a funkciónak; teljes tanulói ütközésbiztonság nem állítható.")},
}};

namespace {

constexpr int MAX_PRESETS = 6;

// Small counts have a hand-picked list of splits; larger ones are built.
const QList<QList<int>>& fixed_splits(int total_hours) {
  static const std::array<QList<QList<int>>, 5> splits{{
      {{1}},
      {{1, 1}, {2}},
      {{1, 1, 1}, {1, 2}, {3}},
      {{1, 1, 1, 1}, {1, 1, 2}, {2, 2}, {1, 3}},
      {{1, 1, 1, 1, 1}, {1, 1, 1, 2}, {1, 2, 2}, {2, 3}},
  }};
  // Row n - 1 holds the splits of n lessons, so only 1 to 5 are valid; 0 would wrap to a huge
  // index. structure_presets rules out other counts before it calls.
  return splits[static_cast<std::size_t>(total_hours - 1)];
}

// `singles` single lessons followed by the given blocks.
QList<int> singles_then(int singles, std::initializer_list<int> blocks) {
  QList<int> split(singles, 1);
  split.append(QList<int>(blocks));
  return split;
}

// Needs at least 6 lessons, because total_hours - 5 becomes a list size below and must not be
// negative. For 7 it gives 1-1-1-1-1-1-1, 1-2-2-2, 1-3-3, 1-1-1-1-1-2 and 1-1-2-3.
QList<QList<int>> built_splits(int total_hours) {
  QList<QList<int>> splits;
  const auto add = [&splits](QList<int> split) {
    if (!splits.contains(split)) splits.append(std::move(split));
  };
  add(QList<int>(total_hours, 1));
  for (const int block : {2, 3}) {
    // The remainder comes first as singles: 8 lessons in blocks of 3 leave 8 % 3 = 2, so the split
    // is 1-1-3-3.
    QList<int> split(total_hours % block, 1);
    split.append(QList<int>(total_hours / block, block));
    add(std::move(split));
  }
  add(singles_then(total_hours - 2, {2}));
  add(singles_then(total_hours - 5, {2, 3}));
  return splits;
}

QString joined_code(const QList<int>& durations) {
  QStringList parts;
  parts.reserve(durations.size());
  for (const int duration : durations) parts.append(QString::number(duration));
  return parts.join(QLatin1Char('-'));
}

// The qint64 start value makes accumulate add in 64 bits, so many long durations do not overflow
// an int.
qint64 sum_of(const QList<int>& durations) {
  return std::accumulate(durations.begin(), durations.end(), qint64{0});
}

}  // namespace

int LessonStructurePreset::total_hours() const {
  return std::accumulate(durations.begin(), durations.end(), 0);
}

QList<LessonStructurePreset> structure_presets(int total_hours, int limit) {
  if (total_hours < 1) {
    throw ValidationError(QStringLiteral("A heti óraszám legalább 1 tanóra legyen."));
  }
  const QList<QList<int>> splits =
      total_hours <= 5 ? fixed_splits(total_hours) : built_splits(total_hours);
  // A limit of 0 or less still gives one preset, the all-singles split. The shorter of list and
  // limit wins: 2 lessons have two splits, so a limit of 6 returns two.
  const auto count = std::min<qsizetype>(splits.size(), std::clamp(limit, 1, MAX_PRESETS));
  QList<LessonStructurePreset> presets;
  presets.reserve(count);
  for (qsizetype index = 0; index < count; ++index) {
    presets.append({joined_code(splits[index]), splits[index]});
  }
  return presets;
}

void validate_distribution(int total_hours, const QList<int>& durations, int maximum) {
  if (durations.isEmpty()) {
    throw ValidationError(QStringLiteral("Adj hozzá legalább egy alkalmat."));
  }
  // Checked before the sum, since a zero or negative length could still add up: {5, -1} sums to 4.
  const bool out_of_range = std::any_of(durations.begin(), durations.end(), [maximum](int d) {
    return d < 1 || d > maximum;
  });
  if (out_of_range) {
    throw ValidationError(
        QStringLiteral("Minden alkalom hossza 1 és %1 periódus közé essen.").arg(maximum));
  }
  const qint64 actual = sum_of(durations);
  // For 5 lessons, {1, 2} reports 2 missing and {3, 3} reports 1 too many.
  if (actual < total_hours) {
    throw ValidationError(
        QStringLiteral("Még %1 tanóra hiányzik az elosztásból.").arg(total_hours - actual));
  }
  if (actual > total_hours) {
    throw ValidationError(QStringLiteral("Az elosztás %1 tanórával több a megengedettnél.")
                              .arg(actual - total_hours));
  }
}

QString distribution_summary(const QList<int>& durations) {
  const auto count_of = [&durations](int length) {
    return std::count(durations.begin(), durations.end(), length);
  };
  const auto singles = count_of(1);
  const auto doubles = count_of(2);
  const auto triples = count_of(3);
  // What is left has a length other than 1, 2 or 3, so {1, 2, 5} counts one custom occurrence.
  const auto custom = durations.size() - singles - doubles - triples;

  QStringList parts;
  const auto add = [&parts](qsizetype count, const char* word) {
    if (count > 0) parts.append(QStringLiteral("%1 %2").arg(QString::number(count), QString::fromUtf8(word)));
  };
  add(singles, "egyszeres");
  add(doubles, "dupla");
  add(triples, "tripla");
  add(custom, "egyéni");
  return QStringLiteral("%1 alkalom · %2 · összesen %3 tanóra")
      .arg(QString::number(durations.size()), parts.join(QStringLiteral(" · ")), QString::number(sum_of(durations)));
}

}  // namespace zorvek

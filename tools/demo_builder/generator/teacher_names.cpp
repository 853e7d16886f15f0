/*
 * Invents a requested number of distinct teacher names by joining random entries of a family name
 * table and two given name tables. A name that comes up twice is dropped and another drawn until
 * the list is full. The choices all come from the caller's DeterministicRandom, so the same
 * generator state and the same tables give the same names in the same order.
 */
#include "tools/demo_builder/generator/teacher_names.h"

#include <stdexcept>
#include <set>

namespace zorvek::demo {
namespace {

constexpr const char16_t* FAMILY_NAMES[] = {
    u"Nagy",     u"Kovács",   u"Tóth",     u"Szabó",   u"Horváth",  u"Varga",    u"Kiss",
    u"Molnár",   u"Németh",   u"Farkas",   u"Balogh",  u"Papp",     u"Takács",   u"Juhász",
    u"Mészáros", u"Simon",    u"Rácz",     u"Fekete",  u"Szilágyi", u"Török",    u"Fehér",
    u"Balázs",   u"Gál",      u"Szűcs",    u"Kocsis",  u"Pintér",   u"Fodor",    u"Szalai",
    u"Sipos",    u"Magyar",   u"Lukács",   u"Gulyás",  u"Bíró",     u"Király",   u"Katona",
    u"László",   u"Jakab",    u"Sándor",   u"Boros",   u"Fazekas",  u"Kelemen",  u"Antal",
    u"Orosz",    u"Somogyi",  u"Fülöp",    u"Veres",   u"Vincze",   u"Hegedűs",  u"Deák",
    u"Budai",    u"Bálint",   u"Illés",    u"Vass",    u"Szőke",    u"Fábián",   u"Vörös",
    u"Lengyel",  u"Bognár",   u"Jónás",    u"Szekeres", u"Hajdu",   u"Halász",   u"Máté",
    u"Székely",  u"Gáspár",   u"Kozma",    u"Pásztor", u"Bakos",    u"Dudás",    u"Major",
    u"Hegyi",    u"Orbán",    u"Virág",    u"Barta",   u"Kardos",   u"Csonka",   u"Medve",
    u"Erdős",    u"Szénási",  u"Rózsa",    u"Kalmár",  u"Berki",    u"Csizmadia", u"Nyári",
};

constexpr const char16_t* WOMEN_NAMES[] = {
    u"Anna",    u"Katalin",  u"Erzsébet", u"Zsuzsanna", u"Éva",      u"Ildikó",  u"Krisztina",
    u"Andrea",  u"Mónika",   u"Judit",    u"Ágnes",     u"Eszter",   u"Tímea",   u"Edit",
    u"Gabriella", u"Beáta",  u"Zsófia",   u"Réka",      u"Dóra",     u"Noémi",   u"Orsolya",
    u"Viktória", u"Petra",   u"Nóra",     u"Erika",     u"Szilvia",  u"Melinda", u"Boglárka",
    u"Kinga",   u"Anikó",    u"Henrietta", u"Emese",    u"Veronika", u"Csilla",  u"Enikő",
};

constexpr const char16_t* MEN_NAMES[] = {
    u"László", u"István", u"József", u"Zoltán", u"Sándor",  u"Gábor",  u"Péter",
    u"Ferenc", u"Attila", u"Tamás",  u"Zsolt",  u"János",   u"Balázs", u"Csaba",
    u"Tibor",  u"György", u"András", u"Róbert", u"Imre",    u"Miklós", u"Gergely",
    u"Dávid",  u"Ádám",   u"Bence",  u"Márton", u"Levente", u"Norbert", u"Viktor",
};

// N is deduced from the array, so a table can grow without a count to update, though any change to
// a table also changes which names a given generator state yields.
template <class T, std::size_t N>
QString pick(const T (&names)[N], DeterministicRandom& random) {
  return QString::fromUtf16(names[random.below(static_cast<int>(N))]);
}

}  // namespace

QStringList invent_teacher_names(int count, DeterministicRandom& random) {
  constexpr std::size_t family = std::size(FAMILY_NAMES);
  constexpr std::size_t given = std::size(WOMEN_NAMES) + std::size(MEN_NAMES);
  // 84 family names and 63 given names make 5292 pairs, of which at most half, 2646, may be
  // requested. The cap leaves the loop below enough unused names to finish. A count of 0 passes
  // and gives an empty list.
  if (count < 0 || static_cast<std::size_t>(count) > family * given / 2) {
    throw std::logic_error("too many invented teacher names requested");
  }
  QStringList names;
  std::set<QString> taken;
  while (names.size() < count) {
    // The given name is drawn in a statement of its own before the family name, which fixes the
    // order of the draws.
    const QString first = random.chance(3, 4) ? pick(WOMEN_NAMES, random) : pick(MEN_NAMES, random);
    const QString name = pick(FAMILY_NAMES, random) + u' ' + first;
    if (taken.insert(name).second) names.append(name);
  }
  return names;
}

}  // namespace zorvek::demo

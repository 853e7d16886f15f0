/*
 * Describes the demo projects, checks a project against its description and finds a demo's file on
 * disk. Each catalogue entry carries number ranges and headline texts, which the check compares
 * with counts taken from the project itself. To find a file, a key leads to its entry, and the
 * entry's file name is tried in each candidate folder until one holds it. The candidates come from
 * the locations passed in, so a caller can search other places than those of the running program.
 */
#include "application/project/demo_catalog.h"

#include "domain/errors.h"
#include "domain/hungarian_article.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <map>
#include <stdexcept>

namespace zorvek {
namespace {

// Sites and profiles must match exactly, so their low and high bounds are equal; the rest may vary
// within a range. The names are keys that demo_catalogue_mismatches looks up, so a new name here
// needs a count there too.
std::vector<std::pair<QString, ContractRange>> contract(double sites, double profiles,
                                                        ContractRange classes,
                                                        ContractRange teachers,
                                                        ContractRange cards,
                                                        ContractRange placement_ratio) {
  return {{QStringLiteral("sites"), {sites, sites}},
          {QStringLiteral("profiles"), {profiles, profiles}},
          {QStringLiteral("classes"), classes},
          {QStringLiteral("teachers"), teachers},
          {QStringLiteral("cards"), cards},
          {QStringLiteral("placement_ratio"), placement_ratio}};
}

// The texts are compared character by character with plain numbers, so they must be bare digits:
// "1 376" would not match 1376. The argument order differs from contract, which starts with sites
// and profiles.
std::vector<std::pair<QString, QString>> headlines(const char* classes, const char* teachers,
                                                   const char* sites, const char* profiles,
                                                   const char* cards) {
  return {{QStringLiteral("osztályok"), QString::fromLatin1(classes)},
          {QStringLiteral("tanárok"), QString::fromLatin1(teachers)},
          {QStringLiteral("telephelyek"), QString::fromLatin1(sites)},
          {QStringLiteral("profilok"), QString::fromLatin1(profiles)},
          {QStringLiteral("órakártyák"), QString::fromLatin1(cards)}};
}

}  // namespace

// Ranges and headline counts describe the same file and have to change together: the first demo
// shows 475 cards, inside 450 to 550, and its ratio of 0.86 to 0.89 then allows 409 to 422
// placements. The list is built during static initialisation, so static objects of other source
// files must not rely on it being ready.
const std::vector<DemoDescriptor> DEMO_CATALOG = {
    {QStringLiteral("basic_primary"),
     QStringLiteral("Alap általános iskola"),
     QStringLiteral("Alap"),
     QStringLiteral("Egy telephelyes, részben elkészített általános iskolai órarend."),
     QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek"),
     {QStringLiteral("1 telephely"), QStringLiteral("Napközi"), QStringLiteral("Csoportbontás"),
      QStringLiteral("Automatikus elhelyezés")},
     QStringLiteral("Kézi szerkesztés, ellenőrzés és az automatikus elhelyezés első kipróbálása."),
     contract(1, 1, {16, 16}, {32, 36}, {450, 550}, {0.86, 0.89}),
     headlines("16", "34", "1", "1", "475")},
    {QStringLiteral("combined_school"),
     QStringLiteral("Általános iskola és gimnázium"),
     QStringLiteral("Haladó"),
     QStringLiteral("Két oktatási ág és két eltérő, A/B hetes órarendi profil egy telephelyen."),
     QStringLiteral("zorvek_demo_2_altalanos_es_gimnazium.zorvek"),
     {QStringLiteral("Általános iskola + gimnázium"), QStringLiteral("2 órarend"),
      QStringLiteral("A/B hét"), QStringLiteral("Laborblokkok"),
      QStringLiteral("Konfliktuscsoportok")},
     QStringLiteral("Összetett csoportbontások, blokkok és profilok közötti erőforrás-kezelés "
                    "bemutatása."),
     contract(1, 2, {28, 32}, {88, 96}, {900, 1150}, {0.72, 0.77}),
     headlines("30", "92", "1", "2", "966")},
    {QStringLiteral("expert_multisite"),
     QStringLiteral("Többtelephelyes szakértői demó"),
     QStringLiteral("Szakértői"),
     QStringLiteral("Nagy adatmennyiségű, utazási időkkel és fakultációs sávokkal terhelt "
                    "referenciaprojekt."),
     QStringLiteral("zorvek_demo_3_tobbtelephelyes_szakertoi.zorvek"),
     {QStringLiteral("3 telephely"), QStringLiteral("Utazási idők"),
      QStringLiteral("Eltérő csengetési rend"), QStringLiteral("Fakultációk"),
      QStringLiteral("Nagy adatmennyiség")},
     QStringLiteral("Tervezési módok, optimalizálás és többtelephelyes korlátok szakértői "
                    "vizsgálata."),
     contract(3, 2, {36, 44}, {108, 116}, {1300, 1700}, {0.66, 0.70}),
     headlines("40", "112", "3", "2", "1376")},
};

// The reference points into the catalogue and stays valid while the program runs.
const DemoDescriptor& demo_by_key(const QString& key) {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    if (descriptor.key == key) return descriptor;
  }
  // An unknown key is a mistake of the calling code and not of the user, hence a standard
  // exception with an English text.
  throw std::out_of_range("unknown demo key: " + key.toStdString());
}

// Returns an empty list when the project fits its entry. One wrong count can be reported twice:
// 1200 cards in the second demo give "cards: 1200 outside 900..1150" and "órakártyák: 1200 instead
// of 966".
QStringList demo_catalogue_mismatches(const DemoDescriptor& descriptor, const ProjectAggregate& project) {
  // A project without cards gets the ratio 0. Dividing zero by zero would give NaN, which is
  // neither below nor above a bound and would pass the range check unnoticed.
  const std::map<QString, double> counts{
      {QStringLiteral("sites"), double(project.sites.size())},
      {QStringLiteral("profiles"), double(project.schedule_profiles.size())},
      {QStringLiteral("classes"), double(project.classes.size())},
      {QStringLiteral("teachers"), double(project.teachers.size())},
      {QStringLiteral("cards"), double(project.lesson_cards.size())},
      {QStringLiteral("placement_ratio"),
       project.lesson_cards.empty() ? 0.0
                                    : double(project.placements.size()) / double(project.lesson_cards.size())}};
  // These names must be spelled exactly as in headlines(), since a name that is not found makes
  // at() throw instead of adding a mismatch.
  const std::map<QString, QString> headlines{
      {QStringLiteral("osztályok"), QString::number(project.classes.size())},
      {QStringLiteral("tanárok"), QString::number(project.teachers.size())},
      {QStringLiteral("telephelyek"), QString::number(project.sites.size())},
      {QStringLiteral("profilok"), QString::number(project.schedule_profiles.size())},
      {QStringLiteral("órakártyák"), QString::number(project.lesson_cards.size())}};
  QStringList mismatches;
  for (const auto& [name, range] : descriptor.verification_contract) {
    const double value = counts.at(name);
    // Both bounds belong to the range: a ratio of exactly 0.86 is accepted for the first demo.
    if (value < range.low || value > range.high) {
      mismatches << QStringLiteral("%1: %2 outside %3..%4").arg(name, QString::number(value),
                                                                QString::number(range.low),
                                                                QString::number(range.high));
    }
  }
  for (const auto& [name, text] : descriptor.headline_counts) {
    if (headlines.at(name) != text) {
      mismatches << QStringLiteral("%1: %2 instead of %3").arg(name, headlines.at(name), text);
    }
  }
  return mismatches;
}

DemoSearchLocations DemoSearchLocations::of_running_program() {
  DemoSearchLocations locations;
  // Qt knows the program's folder only once an application object exists. Without one the link
  // that Linux keeps for the running process is followed; where it does not exist the folder stays
  // empty and is passed over in the search.
  if (QCoreApplication::instance()) {
    locations.executable_folder = QCoreApplication::applicationDirPath();
  } else {
    locations.executable_folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  }
  // An installed program runs from ".../bin" and finds its data in ".../share/zorvek-ridevuz".
  const QDir executable(locations.executable_folder);
  // For a program in "/usr/bin" this gives "/usr/bin/../share/zorvek-ridevuz"; the dots are
  // resolved later, in demo_source_directories. In any other folder no package data folder is set.
  if (executable.dirName() == u"bin") {
    locations.package_data_folder =
        executable.absoluteFilePath(QStringLiteral("../share/zorvek-ridevuz"));
  }
  // This file lies in application/ of the source tree that the program was built from.
  locations.source_root = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(
      QStringLiteral(".."));
  return locations;
}

// The order is the priority: installed data first, then the program's own folder, then the source
// tree. A demo present in several places is therefore taken from the earliest one.
QStringList demo_source_directories(const DemoSearchLocations& locations) {
  QStringList candidates;
  for (const QString& root : {locations.package_data_folder, locations.executable_folder}) {
    if (root.isEmpty()) continue;
    candidates << QDir(root).absoluteFilePath(QStringLiteral("demo-projects"))
               << QDir(root).absoluteFilePath(QStringLiteral("Demo projektek"));
  }
  if (!locations.source_root.isEmpty()) {
    candidates << QDir(locations.source_root).absoluteFilePath(QStringLiteral("demo-projects"));
  }
  QStringList folders;
  for (const QString& candidate : candidates) {
    const QFileInfo info(candidate);
    // Empty for a folder that does not exist. Such a folder is kept under its cleaned absolute
    // path, so that the message of bundled_demo_path can name it among the places searched.
    const QString canonical = info.canonicalFilePath();
    const QString resolved = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                                 : canonical;
    // Folders are compared after links are resolved, so two routes to one folder are searched and
    // reported once, at the earlier place.
    if (!folders.contains(resolved)) folders.append(resolved);
  }
  return folders;
}

QString bundled_demo_path(const QString& key, const DemoSearchLocations& locations) {
  // An unknown key throws here, before any folder is searched.
  const DemoDescriptor& descriptor = demo_by_key(key);
  const QStringList folders = demo_source_directories(locations);
  for (const QString& folder : folders) {
    const QFileInfo file(QDir(folder).absoluteFilePath(descriptor.filename));
    // A directory that happens to bear the demo's name does not count, and the search goes on. The
    // contents are not looked at, so a damaged file is returned as well.
    if (file.isFile()) return file.absoluteFilePath();
  }
  // Lists every folder tried, including those that do not exist, so that the user can see where
  // the file was expected.
  throw InvalidProjectFileError(QStringLiteral("%1 %2 demófájl nem található. Keresett helyek: %3")
                                    .arg(hungarian_article(descriptor.title, true), descriptor.title,
                                         folders.join(QStringLiteral(", "))));
}

}  // namespace zorvek

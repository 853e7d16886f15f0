#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zorvek {

class ProjectRepository;

// A count that a shipped demonstration file satisfies: low == high for an exact number.
struct ContractRange {
  double low;
  double high;
};

// One demonstration project shipped beside the program.
struct DemoDescriptor {
  QString key;
  QString title;
  QString difficulty;
  QString description;
  QString filename;
  QStringList feature_tags;
  QString recommended_use;
  // What the shipped file holds: "sites", "profiles", "classes", "teachers", "cards" and
  // "placement_ratio" (placed cards / cards), in this order.
  std::vector<std::pair<QString, ContractRange>> verification_contract;
  // The counts on the chooser card, in the order in which it shows them.
  std::vector<std::pair<QString, QString>> headline_counts;
};

// The three demonstration projects, from the simplest.
extern const std::vector<DemoDescriptor> DEMO_CATALOG;

// The descriptor of a catalogue key; raises std::out_of_range for another key.
const DemoDescriptor& demo_by_key(const QString& key);

// Where a project differs from its descriptor's verification contract and headline counts:
// one line per differing count for the developer ("cards: 449 outside 450..550"), none when
// the project meets them. The demo builder refuses to write a file that does not.
QStringList demo_catalogue_mismatches(const DemoDescriptor& descriptor, const ProjectAggregate& project);

// Where the shipped files are looked for. The defaults follow the running program: the
// package's data folder when it runs installed, the folder of its executable, and the
// source tree it was built from.
struct DemoSearchLocations {
  QString package_data_folder;  // empty when the program does not run installed
  QString executable_folder;
  QString source_root;

  static DemoSearchLocations of_running_program();
};

// The search folders in order, each absolute and resolved, repeats dropped after their first
// place: "demo-projects" and "Demo projektek" of the package data folder and of the
// executable's folder, then "demo-projects" of the source tree.
QStringList demo_source_directories(
    const DemoSearchLocations& locations = DemoSearchLocations::of_running_program());

// The shipped file of a key: the first search folder's file with the descriptor's name.
// Raises std::out_of_range for an unknown key and InvalidProjectFileError
// "A/Az {title} demófájl nem található. Keresett helyek: {folders}" when no folder holds it.
QString bundled_demo_path(
    const QString& key,
    const DemoSearchLocations& locations = DemoSearchLocations::of_running_program());

// The file name that a working copy of display_name would take in the folder: the name with
// ".zorvek", or with " (2)", " (3)" … before it when taken. Nothing is reserved.
QString available_copy_path(const QString& directory, const QString& display_name);

// A verified, writable copy of a shipped demonstration file in destination_directory (made
// when missing); returns its path. The copy gets a fresh import secret of its own (the shipped
// one is public), written into it and read back. The copy's name comes from the project's display name made
// safe for a file name, so it always lies directly in the destination folder, and it is
// reserved by exclusive creation, so two copies made at once never share a name. Raises
// InvalidProjectFileError "A csomagolt demó sémája {schema}, az alkalmazás által elvárt séma
// {current}." before copying a shipped file of another schema, and "A demó munkapéldányának
// sémája megsérült." when the copy does not verify and "A demó munkapéldánya nem olvasható
// vissza változatlanul." when it does not read back as written; the repository's and validation's
// failures pass through. From the reservation on, a failure leaves no file behind. Without a
// repository a new SQLiteProjectRepository is used.
QString create_demo_working_copy(
    const QString& key, const QString& destination_directory,
    const ProjectRepository* repository = nullptr,
    const DemoSearchLocations& locations = DemoSearchLocations::of_running_program());

// The display name made safe as a file name: trimmed (the title when nothing is left), each
// of < > : " / \ | ? * and every control character replaced by "-", trailing spaces and full
// stops removed; a name that nothing is left of, or that is only dots, becomes the title.
QString working_copy_base_name(const QString& display_name, const QString& title);

}  // namespace zorvek

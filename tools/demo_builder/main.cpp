// Builds the three demonstration project files of the catalogue into the given folder.
// Each project is generated from its fixed seed, checked against its verification contract
// and headline counts, and written through the repository with a read-back comparison.

#include "application/demo_catalog.h"
#include "persistence/sqlite_project_repository.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <exception>
#include <map>

using namespace zorvek;

namespace {

std::map<QString, double> measured_counts(const ProjectAggregate& project) {
  return {{QStringLiteral("sites"), double(project.sites.size())},
          {QStringLiteral("profiles"), double(project.schedule_profiles.size())},
          {QStringLiteral("classes"), double(project.classes.size())},
          {QStringLiteral("teachers"), double(project.teachers.size())},
          {QStringLiteral("cards"), double(project.lesson_cards.size())},
          {QStringLiteral("placement_ratio"),
           double(project.placements.size()) / double(project.lesson_cards.size())}};
}

// The headline counts are the same facts as the chooser card shows them.
std::map<QString, QString> measured_headlines(const ProjectAggregate& project) {
  return {{QStringLiteral("osztályok"), QString::number(project.classes.size())},
          {QStringLiteral("tanárok"), QString::number(project.teachers.size())},
          {QStringLiteral("telephelyek"), QString::number(project.sites.size())},
          {QStringLiteral("profilok"), QString::number(project.schedule_profiles.size())},
          {QStringLiteral("órakártyák"), QString::number(project.lesson_cards.size())}};
}

bool meets_catalogue(const DemoDescriptor& descriptor, const ProjectAggregate& project) {
  bool ok = true;
  const auto counts = measured_counts(project);
  for (const auto& [name, range] : descriptor.verification_contract) {
    const double value = counts.at(name);
    if (value < range.low || value > range.high) {
      std::fprintf(stderr, "%s: %s is %g, outside %g..%g\n", qPrintable(descriptor.key),
                   qPrintable(name), value, range.low, range.high);
      ok = false;
    }
  }
  const auto headlines = measured_headlines(project);
  for (const auto& [name, text] : descriptor.headline_counts) {
    if (headlines.at(name) != text) {
      std::fprintf(stderr, "%s: %s is %s instead of %s\n", qPrintable(descriptor.key),
                   qPrintable(name), qPrintable(headlines.at(name)), qPrintable(text));
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  try {
    const SQLiteProjectRepository repository;
    for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
      const ProjectAggregate project = descriptor.generator();
      if (!meets_catalogue(descriptor, project)) return 1;
      const QString path = output.absoluteFilePath(descriptor.filename);
      repository.create_validated(path, project);
      std::printf("%s: %zu classes, %zu teachers, %zu cards, %zu placed\n", qPrintable(path),
                  project.classes.size(), project.teachers.size(), project.lesson_cards.size(),
                  project.placements.size());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo builder: %s\n", error.what());
    return 1;
  }
  return 0;
}

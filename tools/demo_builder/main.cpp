// Builds the three demonstration project files of the catalogue into the given folder.
// Each project is generated from its fixed seed, checked against its verification contract
// and headline counts, and written through the repository with a read-back comparison.

#include "application/project/demo_catalog.h"
#include "persistence/sqlite_project_repository.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <exception>

using namespace zorvek;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  try {
    const SQLiteProjectRepository repository;
    for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
      const ProjectAggregate project = demo::build_catalogue_demo(descriptor.key);
      const QStringList mismatches = demo_catalogue_mismatches(descriptor, project);
      if (!mismatches.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(descriptor.key),
                     qPrintable(mismatches.join(QStringLiteral("; "))));
        return 1;
      }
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

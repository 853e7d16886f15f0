/*
 * Filters card ids, audits the project before new cards are made, and sends a failed check or
 * write to the command host as a repair offer or an error message.
 */
#include "ui/lesson_cards/card_command_guards.h"

#include "application/editing/manual_lesson_card_service.h"
#include "application/project/project_integrity.h"
#include "domain/errors.h"
#include "ui/lesson_cards/lesson_card_command_host.h"

#include <exception>

namespace zorvek {

QStringList existing_card_ids_once(const ProjectAggregate& project, const QStringList& ids) {
  QStringList kept;
  for (const QString& id : ids) {
    if (!kept.contains(id) && project.lesson_cards.contains(id)) kept << id;
  }
  return kept;
}

bool project_takes_new_cards(LessonCardCommandHost& host, ProjectService& project_service) {
  const ProjectIntegrityReport report = ProjectIntegrityService(project_service).audit();
  if (report.valid()) return true;
  host.offer_project_repair(report);
  return false;
}

void report_card_write_failure(LessonCardCommandHost& host, const QString& failure_title) {
  try {
    // The bare throw rethrows the exception now being handled, so outside a catch block it would
    // end the program. An exception of neither type passes on to the caller.
    throw;
  } catch (const ManualCardPreflightError& error) {
    host.offer_project_repair(error.report());
  } catch (const ZorvekError&) {
    host.show_error(failure_title, std::current_exception());
  }
}

}  // namespace zorvek

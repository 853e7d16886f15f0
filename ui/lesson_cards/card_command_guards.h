#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek {

class LessonCardCommandHost;
class ProjectService;

// What the card and the teaching-task commands check alike before and after they write.

// The ids that name a card of the project, each once, in the given order.
QStringList existing_card_ids_once(const ProjectAggregate& project, const QStringList& ids);
// New cards need a sound project: a failed audit offers the class repair instead.
bool project_takes_new_cards(LessonCardCommandHost& host, ProjectService& project_service);
// Called while a card write's ZorvekError is being handled: a write that the project's
// integrity refuses offers the class repair, any other failure shows under `failure_title`.
void report_card_write_failure(LessonCardCommandHost& host, const QString& failure_title);

}  // namespace zorvek

#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek::test {

QString add_subject(ProjectAggregate& project, const QString& name);
// An active group of the class, or of the given source classes.
QString add_group(ProjectAggregate& project, const QString& name, const QString& class_id, const QStringList& source_class_ids = {});

// Places the card in the first free cell of the week.
void place_card(ProjectAggregate& project, const QString& card_id);

}  // namespace zorvek::test

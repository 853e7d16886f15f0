#pragma once

#include "domain/project_aggregate.h"

#include <QByteArray>
#include <QByteArrayView>

namespace zorvek {

// The whole project as the bytes of a current-schema project database held in memory: the
// form in which a project crosses to another process of the program without any file
// being named. The aggregate is expected to be validated.
QByteArray project_image(const ProjectAggregate& project);

// The project of an image made by project_image, read with every check of a project file
// that is opened: the schema gate, the stored values, integrity and foreign keys, then the
// aggregate's validation. Images are outside input; anything else raises
// InvalidProjectFileError "A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú." with the
// failure as its cause (or the schema errors and ValidationError as they are).
ProjectAggregate read_project_image(QByteArrayView image);

}  // namespace zorvek

#pragma once

#include "domain/project_aggregate.h"

#include <QByteArray>
#include <QByteArrayView>

namespace zorvek {

// The whole project as the bytes of a current-schema project database held in memory: the
// form in which a project crosses to another process of the program without any file
// being named. The aggregate is expected to be validated.
QByteArray project_image(const ProjectAggregate& project);

// The size in bytes of the image that project_image makes of the project, which is the size of
// the file that saving it writes: the same database is built, but its pages are only counted,
// not copied out.
qint64 project_image_size(const ProjectAggregate& project);

// The project of an image made by project_image, read with every check of a project file
// that is opened: the schema gate, the stored values, integrity and foreign keys, then the
// aggregate's validation. Images are outside input; anything else raises
// InvalidProjectFileError "A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú." with the
// failure as its cause (or the schema errors and ValidationError as they are).
ProjectAggregate read_project_image(QByteArrayView image);

}  // namespace zorvek

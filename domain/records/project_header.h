#pragma once

#include "program_version.h"

#include <QString>

namespace zorvek {

// The project header.
struct ProjectMetadata {
  QString id{};
  QString institution_name{};  // must equal the institution's name
  QString display_name{};
  QString school_year{};
  QString state = QStringLiteral("draft");  // the only state the project file accepts
  QString created_at{};
  QString updated_at{};  // time of the last domain change
  QString application_version = QString::fromLatin1(PROGRAM_VERSION);
  QString notes{};
  bool ab_week_enabled = false;

  bool operator==(const ProjectMetadata&) const = default;
};

// The school; one per project.
struct Institution {
  QString id{};
  QString name{};
  QString short_name{};
  QString om_identifier{};  // empty or exactly six ASCII digits
  QString notes{};
  QString created_at{};
  QString updated_at{};

  bool operator==(const Institution&) const = default;
};

}  // namespace zorvek

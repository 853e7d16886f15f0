#pragma once

#include <QString>

namespace zorvek {

inline constexpr const char* PROJECT_FOLDER_PLACEHOLDER = "<PROJEKTMAPPA>";
inline constexpr const char* USER_FOLDER_PLACEHOLDER = "%USERPROFILE%";
inline constexpr const char* TEMP_FOLDER_PLACEHOLDER = "<IDEIGLENES_MAPPA>";

// Registers a folder, in its absolute form with links resolved, so that it is written into the
// diagnostics log as `placeholder`. The table lives for the run and is shared by all threads.
// A filesystem root or an empty path is not registered: it would swallow every separator.
void register_private_path(const QString& folder,
                           const QString& placeholder = QString::fromLatin1(PROJECT_FOLDER_PLACEHOLDER));

// The text with the home, temporary and registered folders, and any user folder that is still
// left, replaced by their placeholders. Folder matching ignores case, and a backslash of a
// folder matches either separator; the rest of a path stays readable after the placeholder.
QString redact_diagnostic_text(const QString& text);

}  // namespace zorvek

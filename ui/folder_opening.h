#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace zorvek {

// The system's default handler for a local address (the file manager for a folder).
using SystemUrlOpener = std::function<bool(const QUrl&)>;

// The system handler of this platform.
SystemUrlOpener system_url_opener();

// Hands a folder to the system's file manager. Only an existing directory is handed over: a
// path that names a file (or nothing) is refused, so that no file is ever opened or run from
// a recent entry or a stored setting. Returns whether the system opened the folder.
bool open_folder_in_file_manager(const QString& folder, const SystemUrlOpener& open = system_url_opener());

}  // namespace zorvek

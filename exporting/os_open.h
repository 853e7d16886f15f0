#pragma once

#include <QString>
#include <QUrl>

namespace zorvek {

// Hands a file or folder to the operating system's default program, behind a seam that
// tests replace. The standard one asks QDesktopServices and does not wait for the program.
class SystemOpener {
 public:
  virtual ~SystemOpener() = default;
  static SystemOpener& standard();
  // False when the system could not open it.
  virtual bool open_url(const QUrl& url);
};

// Opens a produced file with its default program, or the folder that holds it. Raises
// OutputFileError: NotFound "A létrehozott kimeneti fájl nem található." when the path does
// not name an existing regular file (links followed), FileSystem when the system refuses.
void open_output_file(const QString& path, SystemOpener& opener = SystemOpener::standard());
void open_output_folder(const QString& path, SystemOpener& opener = SystemOpener::standard());

}  // namespace zorvek

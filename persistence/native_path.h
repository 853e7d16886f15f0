#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace zorvek {

// File names are bytes, and not every byte sequence is UTF-8. A path is held as a QString
// that keeps every byte: valid UTF-8 decodes as usual, and each byte that is not part of a
// valid UTF-8 sequence becomes the lone low surrogate U+DC00 plus the byte (U+DC80 to
// U+DCFF), which no valid UTF-8 text can produce. The conversions below are exact inverses,
// so such a file is opened, written and removed by its own bytes.
QByteArray native_path_bytes(const QString& path);
QString from_native_path_bytes(const QByteArray& bytes);

std::filesystem::path to_fs_path(const QString& path);
QString from_fs_path(const std::filesystem::path& path);

// The path as the user reads it: each byte that is not UTF-8 shows as U+FFFD, the
// replacement character.
QString shown_text(const QString& path);

// The file that a path names, resolved once: absolute, with symbolic links followed to the
// real file (or, for a name that does not exist yet, to the real folder). A name that holds
// replacement characters where the file's own name holds bytes that are not UTF-8 (as every
// file dialog and command line hands such a name over) is matched to the one entry of its
// folder that shows that way. Without a match, or with several, the path stays as given
// apart from being made absolute.
std::filesystem::path real_file_path(const QString& path);
QString real_file_name(const QString& path);

}  // namespace zorvek

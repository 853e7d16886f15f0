#pragma once

#include <QString>

#include <optional>

namespace zorvek {

// The private temporary tree that installers are downloaded into. Paths are made absolute but
// never resolved: a link anywhere is detected and refused, never followed.

inline constexpr char DOWNLOAD_PART_NAME[] = "payload.download";
inline constexpr char INSTALLER_FILE_NAME[] = "Zorvek_Revozaz_Update_Installer.exe";

// "{temp}/ZORVEK-Revozaz/updates".
QString default_update_temp_root();
// "update-" followed by exactly 32 lower-case hex digits.
bool is_download_directory_name(const QString& name);
// A symbolic link, junction or anything else that is neither a plain file nor a plain folder,
// or a path whose own attributes cannot be read.
bool is_reparse_point(const QString& path);
// Every existing component of the absolute path is free of links; with `missing_tail_allowed`
// the walk stops at the first missing component, otherwise a missing one fails.
bool is_clean_chain(const QString& path, bool missing_tail_allowed);
// Below the root by path components (not the root itself).
bool is_inside_root(const QString& path, const QString& root);
// A folder inside the root whose chain and whole content are free of links.
bool is_owned_safe_tree(const QString& directory, const QString& root);
// A plain file inside the root whose folder is a download folder and an owned safe tree.
bool is_owned_regular_file(const QString& path, const QString& root);

// Makes a new download folder "update-{32 hex}" with access for the current user only, or
// nullopt when the root or the new folder is not safe.
std::optional<QString> create_download_directory(const QString& root);
// Removes a download folder with its content when it is one and an owned safe tree.
bool remove_download_directory(const QString& directory, const QString& root);

}  // namespace zorvek

#pragma once

#include <filesystem>

namespace zorvek {

// Whether a workbook that this program has just written reads back: a ZIP archive whose
// members all decompress to their checksums, with a workbook part, and whose every XML part
// (".xml" and ".rels") is well-formed XML without a document type declaration. A writer asks
// this before it publishes the file, so that a file no reader can open is never reported as
// written. Nothing of the file is kept.
bool written_workbook_reads_back(const std::filesystem::path& path);

}  // namespace zorvek

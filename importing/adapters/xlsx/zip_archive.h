#pragma once

#include "importing/adapters/xlsx/opened_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zorvek {

// One member of a ZIP archive as its central directory declares it. The name is only ever
// compared and looked up; no archive name becomes a file path.
struct ZipEntry {
  QByteArray raw_name{};    // every byte of the stored name
  bool name_has_nul = false;
  QString name{};           // decoded: UTF-8 when it is valid UTF-8, else byte by byte
  QString folded_name{};    // `name` under full case folding
  quint32 flags = 0;
  quint16 method = 0;       // 0 stored, 8 deflated; no other is read
  quint32 crc32 = 0;
  qint64 compressed_size = 0;
  qint64 uncompressed_size = 0;
  quint64 directory_position = 0;  // where minizip finds the entry again
  quint64 directory_index = 0;
};

// The central directory and the members of an archive read through one open file. Every
// member is read at most to the size that the central directory declares, and a member whose
// local header disagrees with its directory entry is not read at all.
class ZipArchive {
 public:
  // Nothing when the bytes are not a ZIP archive with a readable central directory.
  static std::unique_ptr<ZipArchive> open(const OpenedFile& file);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The entry count that the end record declares.
  qint64 declared_entry_count() const { return declared_entries_; }

  enum class ListOutcome { Listed, TooMany, Failed };
  // The entries in directory order; stops after `max_entries` + 1 entries with TooMany. Two
  // entries whose names are equal under case folding make the listing fail: readers that
  // looked a name up would otherwise disagree about which one they read.
  ListOutcome list(qint64 max_entries, std::vector<ZipEntry>& entries);

  enum class ReadOutcome { Complete, Stopped, Failed };
  // Streams the member's decompressed bytes in pieces to `sink`, which answers false to stop.
  // Complete when the declared size was reached; Failed when the member could not be opened,
  // is compressed by another method than stored or deflated, its data could not be
  // decompressed or ended before the declared size.
  ReadOutcome read(const ZipEntry& entry, const std::function<bool(const char*, qint64)>& sink);

 private:
  ZipArchive(const OpenedFile& file, void* handle, qint64 declared_entries)
      : file_(file), handle_(handle), declared_entries_(declared_entries) {}
  bool local_header_matches(const ZipEntry& entry) const;

  const OpenedFile& file_;
  void* handle_{};
  qint64 declared_entries_{};
};

}  // namespace zorvek

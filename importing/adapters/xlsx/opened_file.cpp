/*
 * Keeps one C stream open on a regular file and serves its status, reads at an offset and the
 * SHA-256 digest from that stream. The reads share the stream's single position, so each one seeks
 * first, and two calls at the same time on one object would disturb each other. path_status goes
 * by name instead, so that a caller can compare the two and notice that the name now leads
 * elsewhere.
 */
#include "importing/adapters/xlsx/opened_file.h"

#include <openssl/evp.h>

#include <sys/stat.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <vector>

namespace zorvek {

namespace {

constexpr qint64 DIGEST_PIECE_BYTES = 1'048'576;

// The offset of plain fseek is a long, which has 32 bits on Windows, so each platform's wide
// variant is used.
bool seek_to(std::FILE* file, qint64 offset) {
#ifdef _WIN32
  return _fseeki64(file, offset, SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

#ifdef _WIN32
OpenedFile::Status status_of(const struct _stat64& info) {
  return {.size_bytes = static_cast<qint64>(info.st_size), .mtime_ns = static_cast<qint64>(info.st_mtime) * 1'000'000'000};
}
#else
// Seconds and nanoseconds become one number: 2 s and 5 ns give 2,000,000,005.
OpenedFile::Status status_of(const struct stat& info) {
  return {.size_bytes = static_cast<qint64>(info.st_size),
          .mtime_ns = static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}
#endif

}  // namespace

std::unique_ptr<OpenedFile> OpenedFile::open(const std::filesystem::path& path) {
#ifdef _WIN32
  struct _stat64 info {};
  if (_wstat64(path.c_str(), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return nullptr;
  std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
  // Opening a FIFO for reading waits for a writer, and a device may never answer: the file
  // is opened without waiting and kept only when the opened file is a regular one.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return nullptr;
  struct stat info {};
  // The present flags are read first so that only O_NONBLOCK is cleared and later reads wait for
  // their data as usual.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    return nullptr;
  }
  std::FILE* file = ::fdopen(descriptor, "rb");
  // On success the stream owns the descriptor and fclose closes both; on failure it still belongs
  // to this function.
  if (file == nullptr) ::close(descriptor);
#endif
  if (file == nullptr) return nullptr;
  return std::unique_ptr<OpenedFile>(new OpenedFile(file));
}

OpenedFile::~OpenedFile() { std::fclose(file_); }

std::optional<OpenedFile::Status> OpenedFile::status() const {
#ifdef _WIN32
  struct _stat64 info {};
  if (_fstat64(_fileno(file_), &info) != 0) return std::nullopt;
#else
  struct stat info {};
  if (::fstat(fileno(file_), &info) != 0) return std::nullopt;
  if (!S_ISREG(info.st_mode)) return std::nullopt;
#endif
  return status_of(info);
}

std::optional<OpenedFile::Status> path_status(const std::filesystem::path& path) {
#ifdef _WIN32
  struct _stat64 info {};
  if (_wstat64(path.c_str(), &info) != 0) return std::nullopt;
#else
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
#endif
  return status_of(info);
}

std::optional<qint64> OpenedFile::read_at(qint64 offset, char* buffer, qint64 size) const {
  if (!seek_to(file_, offset)) return std::nullopt;
  const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(size), file_);
  // A short count alone may just be the end of the file. The error flag is cleared because seeking
  // leaves it set, and a later short read would then be taken for a failure.
  if (read < static_cast<std::size_t>(size) && std::ferror(file_)) {
    std::clearerr(file_);
    return std::nullopt;
  }
  return static_cast<qint64>(read);
}

std::optional<QString> OpenedFile::sha256_hex() const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  if (!seek_to(file_, 0)) return std::nullopt;
  std::vector<char> piece(DIGEST_PIECE_BYTES);
  while (true) {
    const std::size_t read = std::fread(piece.data(), 1, piece.size(), file_);
    if (read > 0 && EVP_DigestUpdate(context.get(), piece.data(), read) != 1) return std::nullopt;
    // A file of exactly 2 MiB takes a third read of 0 bytes to reach this branch; an empty file
    // gets here at once and yields the digest of no bytes.
    if (read < piece.size()) {
      if (std::ferror(file_)) {
        std::clearerr(file_);
        return std::nullopt;
      }
      break;
    }
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
}

}  // namespace zorvek

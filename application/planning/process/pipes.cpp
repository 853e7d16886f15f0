/*
 * Carries length-prefixed frames over the descriptors between the two processes. planning_frame
 * builds a frame and write_whole puts it out; on the other side read_frame blocks for one frame,
 * while PlanningFrameReceiver gathers whatever has arrived and cuts frames from its buffer. Both
 * readers check the announced length against their limit before they take the body.
 * PipeMessageConnection adds a lock around writing and closing.
 */
#include "application/planning/process/pipes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvek {

namespace {

constexpr qsizetype HEADER_BYTES = 4;
constexpr qsizetype READ_CHUNK_BYTES = 64 * 1024;

// The bytes are read as unsigned, since a signed char of 0x80 or more would be extended with one
// bits and spoil the sum. The bytes 00 00 01 2C give 256 + 44 = 300.
quint32 length_of(const char* header) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(header);
  return (quint32{bytes[0]} << 24) | (quint32{bytes[1]} << 16) | (quint32{bytes[2]} << 8) | quint32{bytes[3]};
}

// Reads exactly `size` bytes; false at the end of the stream or on a failure.
bool read_exactly(int fd, char* target, qsizetype size) {
  qsizetype done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, target + done, static_cast<size_t>(size - done));
    // A read may return fewer bytes than asked for, so the loop goes on from where it stopped.
    if (got > 0) {
      done += got;
    } else if (got == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

QByteArray planning_frame(QByteArrayView body) {
  // The header holds 32 bits, so a body has to be shorter than 4 GiB for its length to fit.
  const auto size = static_cast<quint32>(body.size());
  QByteArray frame;
  frame.reserve(HEADER_BYTES + body.size());
  frame.append(static_cast<char>((size >> 24) & 0xFF));
  frame.append(static_cast<char>((size >> 16) & 0xFF));
  frame.append(static_cast<char>((size >> 8) & 0xFF));
  frame.append(static_cast<char>(size & 0xFF));
  frame.append(body);
  return frame;
}

bool write_whole(int fd, QByteArrayView bytes) {
  qsizetype done = 0;
  // Every descriptor is first tried as a socket; ENOTSOCK switches to plain write for the rest of
  // the call, with nothing written yet.
  bool socket = true;
  while (done < bytes.size()) {
    const auto rest = static_cast<size_t>(bytes.size() - done);
    ssize_t written = socket ? ::send(fd, bytes.data() + done, rest, MSG_NOSIGNAL) : -1;
    if (socket && written < 0 && errno == ENOTSOCK) {
      socket = false;
      continue;
    }
    if (!socket) written = ::write(fd, bytes.data() + done, rest);
    if (written > 0) {
      done += written;
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<QByteArray> read_frame(int fd, qsizetype max_bytes) {
  char header[HEADER_BYTES];
  if (!read_exactly(fd, header, HEADER_BYTES)) return std::nullopt;
  const quint32 size = length_of(header);
  // Compared as 64-bit values, so a length above the signed 32-bit range is not taken for a
  // negative one. A frame of exactly max_bytes passes, and a length of 0 gives an empty body, not
  // a missing one.
  if (static_cast<qint64>(size) > static_cast<qint64>(max_bytes)) return std::nullopt;
  QByteArray body(static_cast<qsizetype>(size), Qt::Uninitialized);
  if (!read_exactly(fd, body.data(), body.size())) return std::nullopt;
  return body;
}

void close_descriptor(int& fd) noexcept {
  if (fd < 0) return;
  ::close(fd);  // an interrupted or failed close still releases the descriptor on Linux
  fd = -1;
}

bool PipeMessageConnection::send(QByteArrayView frame) {
  // Held for the whole write, so that frames of two threads cannot mix and close() cannot release
  // the descriptor in the middle of one.
  const std::lock_guard lock(mutex_);
  if (fd_ < 0) return false;
  return write_whole(fd_, frame);
}

void PipeMessageConnection::close() {
  const std::lock_guard lock(mutex_);
  close_descriptor(fd_);
}

PlanningFrameReceiver::PlanningFrameReceiver(int fd, qsizetype max_bytes) : fd_(fd), max_bytes_(max_bytes) {
  if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

void PlanningFrameReceiver::close() noexcept { close_descriptor(fd_); }

// Nothing is returned both for an incomplete frame and for one over the limit; oversized_ tells
// next() which it was. With 10 bytes buffered and a length of 4, bytes 4 to 7 become the frame,
// the first 8 are removed and 2 stay for the next one.
std::optional<QByteArray> PlanningFrameReceiver::take_frame() {
  if (buffer_.size() < HEADER_BYTES) return std::nullopt;
  const quint32 size = length_of(buffer_.constData());
  if (static_cast<qint64>(size) > static_cast<qint64>(max_bytes_)) {
    oversized_ = true;
    return std::nullopt;
  }
  if (buffer_.size() < HEADER_BYTES + static_cast<qsizetype>(size)) return std::nullopt;
  QByteArray frame = buffer_.mid(HEADER_BYTES, static_cast<qsizetype>(size));
  buffer_.remove(0, HEADER_BYTES + static_cast<qsizetype>(size));
  return frame;
}

// Buffered frames go out before any state is reported, so those that arrived ahead of the end of
// the stream or of an oversized frame are still delivered. An incomplete frame left at the end is
// reported as Closed.
PlanningFrameReceiver::Result PlanningFrameReceiver::next(QByteArray& frame) {
  while (true) {
    if (std::optional<QByteArray> whole = take_frame()) {
      frame = std::move(*whole);
      return Result::Frame;
    }
    if (oversized_) return Result::Oversized;
    if (closed_ || fd_ < 0) return Result::Closed;
    const qsizetype before = buffer_.size();
    // The buffer grows by a full chunk for the read and is cut back to what came, also when
    // nothing did; otherwise the unread bytes would be taken for frame data.
    buffer_.resize(before + READ_CHUNK_BYTES);
    const ssize_t got = ::read(fd_, buffer_.data() + before, static_cast<size_t>(READ_CHUNK_BYTES));
    buffer_.resize(before + (got > 0 ? got : 0));
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Result::Empty;
    closed_ = true;  // end of file, or a failure that ends the channel all the same
  }
}

}  // namespace zorvek

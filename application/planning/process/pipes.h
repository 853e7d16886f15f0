#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <mutex>
#include <optional>

namespace zorvek {

// The byte form of the planning process channels: every message and every part of a request
// is one frame, a four-byte big-endian length followed by that many bytes. The length is
// read and checked against the receiver's limit before anything is allocated for the body.
QByteArray planning_frame(QByteArrayView body);

// Writes all bytes to a blocking descriptor, carrying on after interruptions; false on any
// failure (a closed reading end included, which never raises SIGPIPE: sockets are written
// with MSG_NOSIGNAL and the child ignores the signal for its pipe).
bool write_whole(int fd, QByteArrayView bytes);

// The next frame of a blocking descriptor; nothing at the end of the stream, on a read
// failure, or for a frame longer than `max_bytes`.
std::optional<QByteArray> read_frame(int fd, qsizetype max_bytes);

// Closes a descriptor once, ignoring a failure; -1 is left alone.
void close_descriptor(int& fd) noexcept;

// Where the planning child sends its messages. Frames from several threads (the run's
// thread and the solver's watcher) reach the reader whole, one after the other.
class PlanningMessageConnection {
 public:
  virtual ~PlanningMessageConnection() = default;
  // Sends one whole frame; false when the other end is gone. Safe from any thread.
  virtual bool send(QByteArrayView frame) = 0;
  // Closes the sending end; later sends fail.
  virtual void close() = 0;
};

// The sending end of the one-way message pipe, inherited by the child.
class PipeMessageConnection final : public PlanningMessageConnection {
 public:
  explicit PipeMessageConnection(int fd) : fd_(fd) {}
  ~PipeMessageConnection() override { close(); }
  PipeMessageConnection(const PipeMessageConnection&) = delete;
  PipeMessageConnection& operator=(const PipeMessageConnection&) = delete;

  bool send(QByteArrayView frame) override;
  void close() override;

 private:
  std::mutex mutex_;
  int fd_;
};

// The reading end of the message pipe in the main process, never blocking: frames are cut
// from what the pipe holds, and a frame not yet complete waits for the next call.
class PlanningFrameReceiver {
 public:
  enum class Result { Frame, Empty, Closed, Oversized };

  // Takes over the descriptor and makes it non-blocking.
  PlanningFrameReceiver(int fd, qsizetype max_bytes);
  ~PlanningFrameReceiver() { close(); }
  PlanningFrameReceiver(const PlanningFrameReceiver&) = delete;
  PlanningFrameReceiver& operator=(const PlanningFrameReceiver&) = delete;

  // Frame: `frame` holds the next whole frame. Empty: nothing complete is waiting yet.
  // Closed: the writing end is gone (or the pipe failed) and no whole frame is left.
  // Oversized: the next frame announces more than the limit; the channel is unusable.
  Result next(QByteArray& frame);
  void close() noexcept;

 private:
  std::optional<QByteArray> take_frame();

  int fd_;
  qsizetype max_bytes_;
  QByteArray buffer_;
  bool oversized_ = false;
  bool closed_ = false;
};

}  // namespace zorvek

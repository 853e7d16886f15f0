/*
 * Turns a table of canned answers into replies that behave like asynchronous downloads.
 * `createRequest` logs the request and wraps the matching answer in a `FakeReply`, whose timer
 * turns move one chunk each into the buffer before a last turn finishes it. `done_` is shared by
 * normal completion and `abort`, so `finished` is emitted once.
 */
#include "tests/application/updates/fake_network.h"

#include <QTimer>

#include <cstring>

namespace zorvek::testing {

FakeReply::FakeReply(const QNetworkRequest& request, FakeAnswer answer, QObject* parent)
    : QNetworkReply(parent), answer_(std::move(answer)) {
  setRequest(request);
  setUrl(request.url());
  setOperation(QNetworkAccessManager::GetOperation);
  open(QIODevice::ReadOnly);
  setAttribute(QNetworkRequest::HttpStatusCodeAttribute, answer_.status);
  if (answer_.redirect.isValid()) setAttribute(QNetworkRequest::RedirectionTargetAttribute, answer_.redirect);
  // The zero timer waits for the event loop, which gives the caller time to connect its slots
  // after the constructor returns.
  QTimer::singleShot(0, this, [this] { deliver_next(); });
}

void FakeReply::deliver_next() {
  // A slot on `readyRead` may abort while the next turn is still to come; that turn must then do
  // nothing.
  if (done_) return;
  if (next_chunk_ < answer_.chunks.size()) {
    buffer_.append(answer_.chunks[next_chunk_++]);
    emit readyRead();
    QTimer::singleShot(0, this, [this] { deliver_next(); });
    return;
  }
  finish();
}

void FakeReply::finish() {
  if (done_) return;
  done_ = true;
  setFinished(true);
  emit finished();
}

void FakeReply::abort() {
  if (done_) return;
  setError(QNetworkReply::OperationCanceledError, QStringLiteral("aborted"));
  emit errorOccurred(QNetworkReply::OperationCanceledError);
  finish();
}

qint64 FakeReply::readData(char* data, qint64 max_size) {
  const qint64 count = qMin<qint64>(max_size, buffer_.size());
  std::memcpy(data, buffer_.constData(), static_cast<size_t>(count));
  buffer_.remove(0, count);
  return count;
}

QNetworkReply* FakeNetwork::createRequest(Operation, const QNetworkRequest& request, QIODevice*) {
  requests_.append(request);
  const auto found = answers_.constFind(request.url());
  FakeAnswer answer = found != answers_.constEnd() ? *found : FakeAnswer{.status = 404, .chunks = {}, .redirect = {}};
  return new FakeReply(request, std::move(answer), this);
}

}  // namespace zorvek::testing

#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace zorvek::testing {

// One canned answer: a status, a body delivered in chunks and an optional redirect target.
struct FakeAnswer {
  int status = 200;
  QList<QByteArray> chunks;
  QUrl redirect;
};

// A reply that plays its answer back on the event loop, chunk by chunk.
class FakeReply : public QNetworkReply {
  Q_OBJECT
 public:
  FakeReply(const QNetworkRequest& request, FakeAnswer answer, QObject* parent);

  void abort() override;
  qint64 bytesAvailable() const override { return buffer_.size() + QNetworkReply::bytesAvailable(); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 max_size) override;

 private:
  void deliver_next();
  void finish();

  FakeAnswer answer_;
  QByteArray buffer_;
  int next_chunk_ = 0;
  bool done_ = false;
};

// A network that answers every GET from a table of URLs, with no real connection; it records
// the requests it was given. A URL without an answer gets a 404.
class FakeNetwork : public QNetworkAccessManager {
  Q_OBJECT
 public:
  using QNetworkAccessManager::QNetworkAccessManager;

  void answer(const QUrl& url, FakeAnswer answer) { answers_[url] = std::move(answer); }
  const QList<QNetworkRequest>& requests() const { return requests_; }

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body) override;

 private:
  QMap<QUrl, FakeAnswer> answers_;
  QList<QNetworkRequest> requests_;
};

}  // namespace zorvek::testing

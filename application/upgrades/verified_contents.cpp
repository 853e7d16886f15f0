#include "application/upgrades/verified_contents.h"

#include "persistence/atomic_file.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>

namespace zorvek::upgrades {

namespace {

// The file change counter, the schema cookie and the "version valid for" number of the
// database header: counters that tell other connections to read the file or its schema
// again. An online backup sets them anew in its copy and leaves every other byte as it is.
constexpr std::pair<int, int> CHANGE_COUNTERS[] = {{24, 4}, {40, 4}, {92, 4}};
constexpr std::size_t FIRST_SEED = 0x5a6f7276656b2d31;
constexpr std::size_t SECOND_SEED = 0x7570677261646573;

}  // namespace

QString VerifiedContents::key_of(const QString& path) {
  for (const char* suffix : DATABASE_COMPANION_SUFFIXES) {
    if (QFileInfo::exists(path + QString::fromLatin1(suffix))) {
      return {};
    }
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  QByteArray bytes = file.readAll();
  if (bytes.size() != file.size()) {
    return {};
  }
  for (const auto& [offset, length] : CHANGE_COUNTERS) {
    if (bytes.size() >= offset + length) {
      bytes.replace(offset, length, QByteArray(length, '\0'));
    }
  }
  // The key only has to tell an intact copy of a database from a damaged one: the copies are
  // the upgrade's own. Two keyed 64-bit hashes do that at memory speed, where a cryptographic
  // digest of a large file would cost more than the checks it saves.
  return QStringLiteral("%1:%2:%3")
      .arg(bytes.size())
      .arg(qHashBits(bytes.constData(), static_cast<std::size_t>(bytes.size()), FIRST_SEED), 16, 16, QLatin1Char('0'))
      .arg(qHashBits(bytes.constData(), static_cast<std::size_t>(bytes.size()), SECOND_SEED), 16, 16,
           QLatin1Char('0'));
}

void VerifiedContents::check_once(const QString& path, ContentCheck check, const std::function<void()>& run) {
  const QString key = key_of(path);
  if (!key.isEmpty() && passed_.contains({key, check})) {
    return;
  }
  run();
  if (!key.isEmpty()) {
    passed_.insert({key, check});
  }
}

void VerifiedContents::record_pass(const QString& path, ContentCheck check) {
  const QString key = key_of(path);
  if (!key.isEmpty()) {
    passed_.insert({key, check});
  }
}

}  // namespace zorvek::upgrades

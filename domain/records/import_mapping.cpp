/*
 * Fills eight 32-bit words from the system random generator and copies them out as 32 raw bytes.
 */
#include "domain/records/import_mapping.h"

#include <QRandomGenerator>

#include <array>

namespace zorvek {

QByteArray new_project_secret() {
  std::array<quint32, 8> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words));
}

}  // namespace zorvek

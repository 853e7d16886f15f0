#include "application/upgrades/upgrade_messages.h"

namespace zorvek::upgrades {

namespace {

// The Hungarian suffix "onto" of a number, which follows the vowels of its last spoken word:
// "10-re", "20-ra", "13-ra", "27-re".
QString onto_suffix(int number) {
  if (number % 10 == 0) {
    return (number / 10) % 10 == 1 ? QStringLiteral("re") : QStringLiteral("ra");
  }
  switch (number % 10) {
    case 3:
    case 6:
    case 8:
      return QStringLiteral("ra");
    default:
      return QStringLiteral("re");
  }
}

}  // namespace

QString gate_refusal_message(int step) {
  if (step <= 3) {
    return QStringLiteral("Csak érvényes schema-%1 ZORVEK projekt frissíthető.").arg(step - 1);
  }
  return QStringLiteral("Csak érvényes schema-%1 ZORVEK projekt frissíthető schema %2-%3.")
      .arg(QString::number(step - 1), QString::number(step), onto_suffix(step));
}

}  // namespace zorvek::upgrades

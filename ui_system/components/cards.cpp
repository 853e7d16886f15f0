/*
 * Constructs every card under one object name, with cardRole telling the variants apart.
 */
#include "ui_system/components/cards.h"

namespace zorvek {

Card::Card(const char* variant, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ZorvekCard"));
  setProperty("cardRole", QString::fromLatin1(variant));
}

}  // namespace zorvek

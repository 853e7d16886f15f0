#pragma once

#include <QFrame>

namespace zorvek {

// A card surface whose variant is the dynamic property `cardRole`. It has no layout or content
// of its own; subclasses install theirs, and the property survives a new object name.
class Card : public QFrame {
  Q_OBJECT

 public:
  explicit Card(QWidget* parent = nullptr) : Card("section", parent) {}

 protected:
  Card(const char* variant, QWidget* parent);
};

class ActionCard : public Card {
  Q_OBJECT

 public:
  explicit ActionCard(QWidget* parent = nullptr) : Card("action", parent) {}
};

class SummaryCard : public Card {
  Q_OBJECT

 public:
  explicit SummaryCard(QWidget* parent = nullptr) : Card("summary", parent) {}
};

class SectionCard : public Card {
  Q_OBJECT

 public:
  explicit SectionCard(QWidget* parent = nullptr) : Card("section", parent) {}
};

class DetailsCard : public Card {
  Q_OBJECT

 public:
  explicit DetailsCard(QWidget* parent = nullptr) : Card("details", parent) {}
};

class InfoCard : public Card {
  Q_OBJECT

 public:
  explicit InfoCard(QWidget* parent = nullptr) : Card("info", parent) {}
};

class RecoveryCard : public Card {
  Q_OBJECT

 public:
  explicit RecoveryCard(QWidget* parent = nullptr) : Card("recovery", parent) {}
};

}  // namespace zorvek

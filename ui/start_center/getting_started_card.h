#pragma once

#include <QFrame>

#include <array>

namespace zorvek::start_center {

struct GettingStartedStep {
  const char* heading;
  const char* text;
};

inline constexpr std::array<GettingStartedStep, 3> STEPS{{
    {"Adatok betöltése",
     "Töltsd be a tantárgyfelosztást (TTF) a KRÉTÁ-ból, vagy vidd fel kézzel a tanárokat, osztályokat és órákat."},
    {"Feltételek megadása", "Állítsd be a tanárok elérhetőségét és a fontos szabályokat a Kapcsolatok menüben."},
    {"Tervezés és javítás",
     "Indítsd az automatikus tervezést, majd javíts kézzel; az Ellenőrzések megmutatják a maradék hibákat."},
}};

// Three numbered first steps, with a demo project and the help as ways to learn.
class GettingStartedCard : public QFrame {
  Q_OBJECT

 public:
  explicit GettingStartedCard(QWidget* parent = nullptr);

 signals:
  void demoRequested();
  void helpRequested();
};

}  // namespace zorvek::start_center

#pragma once

#include "exporting/snapshots.h"
#include "ui_system/components/cards.h"

#include <QString>

namespace zorvek {

class ComboField;

// The schedule profile whose timetable goes into the KRÉTA file; a choice only when the project
// has more than one active profile.
class ExportProfileCard : public SectionCard {
  Q_OBJECT

 public:
  explicit ExportProfileCard(QWidget* parent = nullptr);

  // Offers the active profiles of the snapshot, keeping the chosen one (else the snapshot's
  // own) where it is still offered. Filling the list announces no choice.
  void fill(const ExportSnapshot& snapshot);
  QString selected_id() const;

  ComboField* const selector;

 signals:
  // The user chose another profile.
  void profileChosen();

 private:
  bool filling_ = false;
};

}  // namespace zorvek

#pragma once

#include "ui_system/components/empty_state.h"

#include <QString>

namespace zorvek {

// The page of a workspace whose part of the program is not in this version yet: it says so
// in Hungarian, and offers nothing that would look like working.
class UnavailablePage : public EmptyState {
  Q_OBJECT

 public:
  // `workspace` names the page for the user, for example "Adatközpont".
  explicit UnavailablePage(const QString& workspace, QWidget* parent = nullptr);
};

}  // namespace zorvek

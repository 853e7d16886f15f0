#pragma once

#include "ui_system/components/details_panel.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace zorvek {

// The details panel of a master-data list with the standard entity actions: edit, copy, the
// optional manage actions, (re)activation and the permanent delete, each with its signal.
class MasterDataDetailsPanel : public ZorvekDetailsPanel {
  Q_OBJECT

 public:
  explicit MasterDataDetailsPanel(const QString& entity_label = QStringLiteral("tanár"),
                                  const QString& manage_label = QString(),
                                  const QString& secondary_manage_label = QString(),
                                  const QString& linked_title = QString(), QWidget* parent = nullptr);

  // Edit and copy enabled; the manage actions by their flags (the secondary one follows the
  // first when none is given); "Inaktiválás" or "Újraaktiválás"; delete only when unreferenced.
  void set_entity_actions(bool active, bool referenced, bool manage_enabled = true,
                          std::optional<bool> secondary_manage_enabled = std::nullopt);
  void show_teacher(const QString& name, const QString& specialty, bool active, bool referenced,
                    bool manage_enabled = false, const QString& room_preference = QStringLiteral("—"));

  QPushButton* edit_button = nullptr;
  QPushButton* copy_button = nullptr;
  QPushButton* manage_button = nullptr;
  QPushButton* secondary_manage_button = nullptr;
  QPushButton* active_button = nullptr;
  QPushButton* delete_button = nullptr;

 signals:
  void editRequested();
  void copyRequested();
  void manageRequested();
  void secondaryManageRequested();
  void activeToggleRequested();
  void deleteRequested();
};

// The same panel under the name the teachers page uses.
using MasterDataActionPanel = MasterDataDetailsPanel;

// On the next turn of the event loop, focuses the field (if it still exists) without
// selecting its text, the cursor at its end.
void focus_text_field_without_selection(QLineEdit* field);

}  // namespace zorvek

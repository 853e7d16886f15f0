#pragma once

#include "ui/lesson_cards/entity_editor_dialog_shell.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;

namespace zorvek {

class SearchField;

// The bottom row of an editor dialog: the kit's primary (Apply) button runs the dialog's own
// validation and never closes the dialog by itself; the secondary "Mégse" rejects.
class DataDialogButtonBox : public QDialogButtonBox {
  Q_OBJECT

 public:
  explicit DataDialogButtonBox(const QString& primary_text = QStringLiteral("Módosítások mentése"),
                               QWidget* parent = nullptr);

  void set_primary_text(const QString& text);

  PrimaryButton* const primary_button;
  SecondaryButton* const cancel_button;
};

// One entry offered by the multi-selector.
struct SelectorItem {
  QString id;
  QString label;
  QString group_label;
  bool active = true;
};

// A searchable check list that links an entity to several others; the second search field
// filters by the entries' group label (a branch, an address, a source class).
class EntityMultiSelector : public SectionCard {
  Q_OBJECT

 public:
  static constexpr int IdRole = Qt::UserRole;
  static constexpr int SearchRole = Qt::UserRole + 1;
  static constexpr int GroupRole = Qt::UserRole + 2;
  static constexpr int LabelRole = Qt::UserRole + 3;

  explicit EntityMultiSelector(const QString& title = QStringLiteral("Forrásosztályok"),
                               const QString& entity_noun = QStringLiteral("osztály"),
                               const QString& search_placeholder = QStringLiteral("Osztály keresése…"),
                               const QString& group_filter_placeholder = QStringLiteral("Intézményegység szűrése…"),
                               QWidget* parent = nullptr);

  void set_items(const std::vector<SelectorItem>& items, const QStringList& selected_ids = {});
  QStringList selected_ids() const;
  void set_selected_ids(const QStringList& identifiers);

  QLabel* const heading;
  SearchField* const search;
  SearchField* const group_filter;
  QListWidget* const list;
  QLabel* const count;

 signals:
  void selectionChanged();

 private:
  void apply_filter();
  void update_count();
  static void update_marker(QListWidgetItem* item);

  QString noun_;
};

// The modal confirmation in front of a permanent deletion; "Mégse" is the default button, so
// Enter and Escape both keep the entity.
class SafeDeleteDialog : public QDialog {
  Q_OBJECT

 public:
  SafeDeleteDialog(const QString& title, const QString& entity_name, QWidget* parent = nullptr);

  EntityEditorDialogShell* const shell;
  QLabel* question = nullptr;
  QLabel* entity = nullptr;
  QLabel* warning = nullptr;
  DangerButton* delete_button = nullptr;
  SecondaryButton* cancel_button = nullptr;
};

}  // namespace zorvek

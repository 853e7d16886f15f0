#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

class SecondaryButton;

// What the import's class selectors share whatever their look: the selection read and written
// as class ids, and the suggestion for the current row, which one button takes over.
class ClassSelection {
 public:
  virtual ~ClassSelection() = default;

  // The checked classes in entry order.
  virtual QStringList selected_ids() const = 0;
  // Checks exactly the enabled entries among `ids`, unchecks the rest, and emits once.
  virtual void set_selected_ids(const QStringList& ids) = 0;
  // Keeps the distinct ids of enabled entries; the apply button shows while any remain.
  void set_suggested_ids(const QStringList& ids);
  const QStringList& suggested_ids() const { return suggested_ids_; }
  // The selection becomes exactly the suggestion; without one nothing happens.
  void apply_suggested_classes();
  void clear();

  SecondaryButton* apply_suggested = nullptr;
  SecondaryButton* clear_selection = nullptr;

 protected:
  ClassSelection() = default;
  // Whether the entry of this id exists and may be chosen.
  virtual bool selectable(const QString& id) const = 0;

 private:
  QStringList suggested_ids_;
};

}  // namespace zorvek

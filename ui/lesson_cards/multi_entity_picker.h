#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QToolButton>

class QLabel;

namespace zorvek {

class MultiEntityPickerMenu;

// One entity a picker offers, in display order.
struct MultiEntityItem {
  QString id;
  QString label;
  bool active = true;
};

// A combo-sized field for choosing several entities: it shows a summary of the chosen ones
// ("{label} + {n} további") and opens a bounded, scrollable list of check boxes. An inactive
// entity stays choosable only while it is chosen, so it can be unchecked but not newly
// picked.
class MultiEntityPicker : public QToolButton {
  Q_OBJECT

 public:
  static constexpr int CARET_SIZE = 26;

  explicit MultiEntityPicker(const QString& empty_text, QWidget* parent = nullptr);

  // Replaces every entry; ids among `selected_ids` that match no item are dropped. Emits
  // selectionChanged once.
  void set_items(const QList<MultiEntityItem>& items, const QSet<QString>& selected_ids = {});
  // The ids of the checked entries, in item order.
  QStringList selected_ids() const;

  const QString empty_text;
  MultiEntityPickerMenu* const picker_menu;
  QLabel* const text_label;
  QLabel* const caret;

 signals:
  void selectionChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void update_summary();
  void place_children();

  QHash<QString, QString> labels_;
};

}  // namespace zorvek

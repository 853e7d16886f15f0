#pragma once

#include <QComboBox>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QLabel;

namespace zorvek {

// A single-choice combo box with the kit's caret label. A read-only field opens no popup and
// ignores keys and wheel turns, which travel on to the parent: a page under the cursor
// scrolls instead of the value changing. Its tooltip follows the current text unless the
// field is invalid.
class ComboField : public QComboBox {
  Q_OBJECT

 public:
  explicit ComboField(QWidget* parent = nullptr, bool compact = false);

  void set_compact(bool compact);
  void set_invalid(bool invalid, const QString& message = QString());
  void set_read_only(bool read_only);
  bool is_read_only() const { return read_only_; }
  // A field in a narrow place (a table cell) shows its current text shortened with an
  // ellipsis, the whole text in its tooltip, instead of cutting it at its caret.
  void set_elide_text(bool elide);
  // The field width at which `text` shows whole, not shortened: for the owner that lays the
  // field out in a table column and leaves it room where the row has it.
  int width_for_whole_text(const QString& text) const;

  void showPopup() override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void sync_tooltip();
  void place_caret();

  QLabel* caret_;
  bool read_only_ = false;
  bool elide_text_ = false;
};

// One row of a checkable combo field.
struct CheckableComboItem {
  QString id;
  QString label;
  bool enabled = true;
};

// A combo field for choosing several identifiers: each row has a check box, the popup stays
// open while rows are toggled by click, Space, Return or Enter, and the field shows a
// summary ("{n} {noun} kiválasztva"). Disabled rows can be checked by the owner but never
// toggled by the user. The field never has a current item.
class CheckableComboField : public ComboField {
  Q_OBJECT

 public:
  static constexpr int IdRole = Qt::UserRole;
  static constexpr int LabelRole = Qt::UserRole + 1;

  explicit CheckableComboField(const QString& noun, QWidget* parent = nullptr,
                               const QString& placeholder = QStringLiteral("Válassz…"));

  // Rebuilds every row; emits nothing. Selected identifiers without a row are ignored.
  void set_items(const QList<CheckableComboItem>& items, const QSet<QString>& selected_ids = {});
  // The identifiers of the checked rows, in row order.
  QStringList selected_ids() const;
  // Checks exactly the given rows (disabled ones included) and emits selectionChanged, also
  // when nothing changed.
  void set_selected_ids(const QSet<QString>& identifiers);

  const QString& noun() const { return noun_; }
  const QString& placeholder() const { return placeholder_; }

  void showPopup() override;

 signals:
  void selectionChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

  // Hooks for subclasses that add rows of their own meaning (an "all" row, a minimum of one).
  virtual void toggle_row(int row);
  virtual void update_summary();
  bool row_is_checked(int row) const;

 private:
  void open_from_click();

  QString noun_;
  QString placeholder_;
};

}  // namespace zorvek

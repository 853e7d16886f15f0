#pragma once

#include <QLineEdit>
#include <QString>
#include <QTextEdit>

namespace zorvek {

// A single-line text field. `invalid` and `readOnly` select the error and read-only looks,
// `sizeVariant` ("compact", "default") the height; every change re-applies the stylesheet.
class TextField : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextField(QWidget* parent = nullptr, bool compact = false);
  explicit TextField(const QString& text, QWidget* parent = nullptr, bool compact = false);

  void set_compact(bool compact);
  // An invalid field with a message shows the message as tooltip and accessible description;
  // clearing the flag leaves both as they were.
  void set_invalid(bool invalid, const QString& message = QString());
  void setReadOnly(bool read_only);

 protected:
  bool event(QEvent* event) override;
};

// A text field with a leading search icon and the inline clear button, both centred
// vertically whatever the field's height.
class SearchField : public TextField {
  Q_OBJECT

 public:
  explicit SearchField(const QString& placeholder = QString(), QWidget* parent = nullptr, bool compact = false);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void align_inline_buttons();
  // Runs the alignment once the event loop has laid out the inline buttons; a field that is
  // gone by then is skipped, as the timer is bound to it.
  void queue_alignment();
};

// A multi-line text field with the `invalid` and `readOnly` looks of the text field.
class TextArea : public QTextEdit {
  Q_OBJECT

 public:
  explicit TextArea(QWidget* parent = nullptr);

  void set_invalid(bool invalid, const QString& message = QString());
  void setReadOnly(bool read_only);
};

}  // namespace zorvek

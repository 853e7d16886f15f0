#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorvek {

class ZorvekDetailsPanel;

// A lesson card painted in one base colour, as the timetable paints it.
class LessonColorPreview : public QFrame {
  Q_OBJECT

 public:
  explicit LessonColorPreview(QWidget* parent = nullptr);

  void set_color(const QString& base);

  QFrame* const strip;
  QLabel* const title;
  QLabel* const subtitle;
};

// The colour block of the teacher, class and subject editors: an automatic colour (with the
// next suggestion on request) or a custom one from the colour dialog or typed as hex, with a
// live lesson-card preview. It is staged: the dialog's owner reads color_mode and
// color_value after acceptance and hands them to the editing service.
class EntityColorEditor : public QFrame {
  Q_OBJECT

 public:
  // The automatic suggestion for a reroll count (0 for the first one).
  using AutomaticColor = std::function<QString(int)>;
  // The colour dialog: the chosen colour, or none when cancelled.
  using ColorPicker = std::function<std::optional<QColor>(const QColor& start)>;

  // An initial colour or mode that does not normalise raises the colour policy's error.
  EntityColorEditor(AutomaticColor automatic_color, const QString& initial_mode, const QString& initial_color,
                    QWidget* parent = nullptr);

  QString color_mode() const;
  // In custom mode the hex field normalised, which raises ValidationError with the colour
  // policy's message for anything but "#RRGGBB"; in automatic mode the automatic colour.
  QString color_value() const;
  // The colour policy's message when color_value would raise it, else none: what an editor
  // checks before it accepts.
  std::optional<QString> color_problem() const;
  QLineEdit* hex_value() const { return hex_; }
  int reroll_count() const { return reroll_; }
  // While the automatic colour is in use and no other was asked for, follows the function's
  // first suggestion (a new class's suggestion changes with its name and grade).
  void refresh_automatic_context();
  void set_color_picker(ColorPicker picker) { picker_ = std::move(picker); }

  QLabel* const title;
  QLabel* const swatch;
  QRadioButton* const automatic_button;
  QRadioButton* const custom_button;
  QPushButton* const picker_button;
  QPushButton* const reroll_button;
  LessonColorPreview* const preview;

 private:
  void refresh();
  void pick_color();
  void next_automatic_color();
  void hex_edited(const QString& text);

  AutomaticColor automatic_color_;
  ColorPicker picker_;
  QLineEdit* hex_;
  int reroll_ = 0;
  QString automatic_;
  QString custom_;
};

// Turns the "Szín" row of a details panel into a colour swatch; a panel without such a row is
// left as it is. With mode_only the row names only the mode ("Kézi" or "Automatikus").
void style_details_color_row(ZorvekDetailsPanel* panel, const QString& base, const QString& mode,
                             bool mode_only = false);

}  // namespace zorvek

#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace zorvek {

// The program's modal question and notice box: window-modal, selectable text, a tone in the
// dynamic property `dialogTone` ("info", "warning", "danger"), and a layout that fits the
// screen and the owning window. Its texts are shown as plain text, so a name that came from a
// workbook or a file can never bring in markup or links; only a main text stated as rich text
// (set_rich_text, or setTextFormat(Qt::RichText)) is shown as rich text.
class ZorvekMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  explicit ZorvekMessageBox(QWidget* parent = nullptr, const QString& tone = QStringLiteral("info"));

  // Relabels the generated buttons in Hungarian, widens them to their text and the box to its
  // button row, and fits the layout again.
  void polish_generated_buttons();
  // The label of the button that unfolds the detailed text while the text is folded, in place
  // of the generic "Részletek".
  void set_details_button_text(const QString& text);
  // Shows the main text as rich text, for a text whose markup is the program's own: every
  // name in it must already be escaped (QString::toHtmlEscaped). The informative and the
  // detailed text stay plain.
  void set_rich_text(const QString& html);
  bool rich_text() const { return textFormat() == Qt::RichText; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void remember_fit();
  void keep_fitted_size();

  // The width bounds of the last fitting pass. The toolkit's message box fixes its own size
  // on every layout request; the fitted bounds are put back after it.
  int fitted_min_width_ = 0;
  int fitted_max_width_ = 0;
  bool keeping_size_ = false;
};

// Passes every button of a message box through the Hungarian text map. A "details" button is
// wired once (marked by "zorvekDetailsRelocalize") to run `repeat` 0 ms after each click, since
// the box switches that button's text itself on every click.
void relabel_generated_buttons(QMessageBox* box, const std::function<void()>& repeat);

// Asks a warning-toned question with Yes and `refusal` (Cancel unless given), the refusal as
// the default, so that Enter never confirms by accident: true only when Yes was chosen.
bool confirm_with_yes(QWidget* parent, const QString& title, const QString& text,
                      QMessageBox::StandardButton refusal = QMessageBox::Cancel);

// Shows a notice with OK: a warning-toned one with the warning icon, else an informing one.
void notify_with_ok(QWidget* parent, const QString& title, const QString& text, bool warning);

}  // namespace zorvek

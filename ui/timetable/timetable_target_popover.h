#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include <utility>

class QListWidget;

namespace zorvek {

class SearchField;

// The searchable list under the target selector: typing narrows the options (case and
// accents ignored), arrows move through them, Return or a click picks one, Escape closes it
// and gives the focus back to the selector. A frameless popup parented to its trigger.
class TimetableTargetPopover : public QFrame {
  Q_OBJECT

 public:
  using Options = QList<std::pair<QString, QString>>;  // (label, id) pairs in display order

  explicit TimetableTargetPopover(QWidget* trigger);

  void set_options(const Options& options, const QString& selected_id, const QString& entity_label);
  // Shows the popover under (or above) the trigger with the query in its search field.
  void open(const QString& initial_query = {});
  void close_and_return_focus();

  SearchField* search() const noexcept { return search_; }
  QListWidget* list() const noexcept { return list_; }
  // The height for a number of listed rows: 2 to 7 visible rows of 36 px plus 58 px.
  static int height_for_rows(int rows);

 signals:
  void targetSelected(const QString& entity_id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh_list();
  void pick_current();
  void move_current(int step);
  void place_under_trigger();

  QPointer<QWidget> trigger_;
  Options options_;
  QString selected_id_;
  SearchField* search_;
  QListWidget* list_;
};

}  // namespace zorvek

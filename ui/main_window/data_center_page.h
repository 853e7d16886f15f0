#pragma once

#include <QStackedWidget>
#include <QString>

namespace zorvek {

class LessonCardManagerPage;
class EditingSession;
class UnavailablePage;

// The data center page of the main window. Of its sections only the lesson cards stand in
// this version; the rest of the data center shows the notice that it comes later. The
// lesson-card manager is built once over the window's session and lives as long as the
// window; it is refreshed each time its section is shown and does no work while hidden.
class DataCenterPage : public QStackedWidget {
  Q_OBJECT

 public:
  DataCenterPage(EditingSession& session, QWidget* parent = nullptr);

  // Switches to the section and refreshes it: "lesson_cards" only; false for any other key.
  bool show_section(const QString& key);
  // The key of the current section, empty while the notice is shown.
  QString current_section() const;
  // Refreshes the current section.
  void refresh();
  // The host passes the main window's width, not its own.
  void apply_width_mode(int window_width);

  UnavailablePage* const later_notice;
  LessonCardManagerPage* const lesson_cards;
};

}  // namespace zorvek

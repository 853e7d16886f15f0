#include "ui/main_window/data_center_page.h"

#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/main_window/unavailable_page.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/page_headers.h"

namespace zorvek {

DataCenterPage::DataCenterPage(EditingSession& session, QWidget* parent)
    : QStackedWidget(parent),
      later_notice(new UnavailablePage(QStringLiteral("Adatközpont"), this)),
      lesson_cards(new LessonCardManagerPage(session, this)) {
  setObjectName(QStringLiteral("DataCenterPage"));
  addWidget(later_notice);
  addWidget(lesson_cards);
  // Inside the data center the section needs neither its own heading nor the way back.
  lesson_cards->heading->hide();
  lesson_cards->back_button->hide();
  // The manager starts hidden: until its section is shown, session changes only mark it
  // stale.
  lesson_cards->set_live(false);
  setCurrentWidget(later_notice);
}

bool DataCenterPage::show_section(const QString& key) {
  if (key != u"lesson_cards") return false;
  lesson_cards->refresh();
  setCurrentWidget(lesson_cards);
  return true;
}

QString DataCenterPage::current_section() const {
  return currentWidget() == lesson_cards ? QStringLiteral("lesson_cards") : QString();
}

void DataCenterPage::refresh() {
  if (currentWidget() == lesson_cards) lesson_cards->refresh();
}

void DataCenterPage::apply_width_mode(int window_width) { lesson_cards->apply_width_mode(window_width); }

}  // namespace zorvek

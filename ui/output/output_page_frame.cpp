/*
 * Builds the two layouts of an output page. Adding the scroll to the page's layout makes it the
 * page's child; the body only receives its column here.
 */
#include "ui/output/output_page_frame.h"

#include "ui_system/components/vertical_scroll.h"

namespace zorvek {

QVBoxLayout* lay_out_output_page(QWidget& page, QScrollArea& scroll, const QString& scroll_name, QWidget& body,
                                 const QString& body_name) {
  auto* root = new QVBoxLayout(&page);
  root->setContentsMargins(0, 0, 0, 0);
  scroll.setObjectName(scroll_name);
  make_vertical_scroll(scroll);
  root->addWidget(&scroll);
  body.setObjectName(body_name);
  auto* column = new QVBoxLayout(&body);
  column->setSpacing(14);
  return column;
}

}  // namespace zorvek

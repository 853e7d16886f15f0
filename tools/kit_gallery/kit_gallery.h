#pragma once

#include <QScrollArea>

namespace zorvek {

// One scrolling page with a section per kit family: buttons, badges, banners, cards and the
// empty state, dialogs and the busy overlay, the action toolbar and the header, input fields,
// data tables, the details panel and drawer, page headers and the wizard parts, each in the
// states it can show. The widgets only present themselves: nothing here changes data.
class KitGallery : public QScrollArea {
  Q_OBJECT

 public:
  explicit KitGallery(QWidget* parent = nullptr);
};

}  // namespace zorvek

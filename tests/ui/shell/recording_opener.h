#pragma once

#include "exporting/os_open.h"

#include <QList>
#include <QUrl>

namespace zorvek::testing {

// Takes every file and folder the window would hand to the system; with `refuse` the system
// has no program for them.
class RecordingOpener final : public SystemOpener {
 public:
  bool open_url(const QUrl& url) override {
    urls << url;
    return !refuse;
  }
  QList<QUrl> urls;
  bool refuse = false;
};

}  // namespace zorvek::testing

#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace zorvek {

class BackgroundWork;
class WindowFeedback;
struct ImportFlowsParts;
struct WindowDialogs;

// What the road of a new project from a KRÉTA weekly timetable is built over: the window's
// feedback and background work, its dialogs, today's date for the school year, and the page
// stack, the project workflow, the pages and the frame of the import flows.
struct KretaTimetableImportRoad {
  WindowFeedback& feedback;
  BackgroundWork& background_work;
  const WindowDialogs& dialogs;
  const std::function<QDate()>& today;
  const ImportFlowsParts& parts;
};

// A new project from a KRÉTA weekly timetable: guide, file, preview on the import worker,
// review on the GUI thread, build on the worker, then the built project becomes the open one.
// Without a path the user picks the file. The open project is touched only at the end; true
// when the built project took its place.
bool import_kreta_timetable_project(const KretaTimetableImportRoad& road, const std::optional<QString>& path);

}  // namespace zorvek

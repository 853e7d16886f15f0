#pragma once

#include "ui/timetable/editor_decision_provider.h"
#include "ui/timetable/timetable_editor_parts.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace zorvek {

class SettingsStore;
class TimetableEditorHost;
class TimetableEditorPage;
class ViewControls;
class ZorvekMessageBox;

// What every part of the timetable editor works over: the window around it, the session's
// parts, the stored view preferences, the editor page with its view row, and the one way its
// boxes ask.
// The controller owns it; the page, the row, the session and the settings outlive it.
struct TimetableEditorContext {
  TimetableEditorHost& host;
  TimetableEditorParts session;
  SettingsStore& settings;
  TimetableEditorPage* page;
  ViewControls* view_controls;
  EditorDecisionProvider decisions;

  void show_status(const QString& text, int timeout_ms) const;
  QWidget* dialog_parent() const;
  // The button that answered the box; nullptr without interactive prompts (no box opens).
  QAbstractButton* ask(ZorvekMessageBox& box) const;
  // Runs an operation for a slot; any failure is logged and shown under `title`.
  void guarded(const QString& title, const std::function<void()>& body) const;
};

}  // namespace zorvek

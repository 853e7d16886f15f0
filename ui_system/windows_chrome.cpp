/*
 * Sends a window's title and three colours to Windows through functions looked up by name on each
 * call. The title goes first and has no effect on the result. Each colour is then converted to a
 * COLORREF and sent separately.
 */
#include "ui_system/windows_chrome.h"

#include <QColor>
#include <QLibrary>
#include <QWidget>

#include <array>
#include <utility>

namespace zorvek {

namespace {

#ifdef Q_OS_WIN
constexpr bool ON_WINDOWS = true;
#else
constexpr bool ON_WINDOWS = false;
#endif

// The two system functions, declared here by their documented signatures and resolved at
// run time, so that a missing library or function yields false rather than a failed start.
using DwmSetWindowAttributeFn = long (*)(void* hwnd, unsigned long attribute, const void* value,
                                         unsigned long size);
using SetWindowTextWFn = int (*)(void* hwnd, const wchar_t* text);

}  // namespace

quint32 colorref(const QString& value) {
  const QColor color = QColor::fromString(value);
  if (!color.isValid()) {
    return 0;
  }
  // Red takes the lowest byte, the reverse of the text's order: "#112233" becomes 0x00332211.
  return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8) |
         (static_cast<quint32>(color.blue()) << 16);
}

bool apply_native_title_bar(QWidget* window, const QString& caption, const QString& border,
                            const QString& text) {
  if (!ON_WINDOWS || window == nullptr) {
    return false;
  }
  auto* set_attribute = reinterpret_cast<DwmSetWindowAttributeFn>(
      QLibrary::resolve(QStringLiteral("dwmapi"), "DwmSetWindowAttribute"));
  auto* set_text = reinterpret_cast<SetWindowTextWFn>(
      QLibrary::resolve(QStringLiteral("user32"), "SetWindowTextW"));
  // winId() creates the native window if the widget has none yet, so this call can have that side
  // effect.
  void* hwnd = reinterpret_cast<void*>(window->winId());
  if (hwnd == nullptr) {
    return false;
  }
  if (set_text != nullptr) {
    const std::wstring title = window->windowTitle().toStdWString();
    set_text(hwnd, title.c_str());
  }
  // Tested only after the title is written, so a missing colour function still leaves the title
  // updated.
  if (set_attribute == nullptr) {
    return false;
  }
  bool accepted = false;
  const std::array<std::pair<unsigned, const QString*>, 3> colours{
      {{DWMWA_BORDER_COLOR, &border}, {DWMWA_CAPTION_COLOR, &caption}, {DWMWA_TEXT_COLOR, &text}}};
  for (const auto& [attribute, colour] : colours) {
    const quint32 value = colorref(*colour);
    // Zero is S_OK; a refused attribute does not stop the others, so one success in three gives
    // true.
    if (set_attribute(hwnd, attribute, &value, sizeof(value)) == 0) {
      accepted = true;
    }
  }
  return accepted;
}

}  // namespace zorvek

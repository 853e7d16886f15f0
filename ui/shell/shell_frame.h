#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zorvek {

// The parts of the window's frame that the flows change: its title, the header, the toolbar, the
// control row and the status bar. The flows reach the rest of the window through the roles they
// are given; only what is drawn around the pages stays here, as one step each.
struct ShellFrame {
  // The top-level window, whose title a rolled-back opening puts back.
  QWidget& window;
  // The header and the title follow the open project.
  std::function<void()> update_header;
  // Every fixed page hides the toolbar and selects its header item.
  std::function<void()> hide_toolbar;
  std::function<void(const QString& item)> select_navigation;
  // A page outside the fixed pages becomes current under its help context and header item.
  std::function<void(QWidget* page, const QString& context, const QString& navigation)> show_other_page;
  // The bars around an import wizard that runs as a page: hidden while it runs, back in order
  // after it.
  std::function<void()> hide_bars_for_embedded_wizard;
  std::function<void()> restore_bars_after_embedded_wizard;
  // The status bar follows the import center's content.
  std::function<void()> sync_status_bar;
};

}  // namespace zorvek

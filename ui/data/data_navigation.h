#pragma once

#include "ui_system/components/filter_controls.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/icon_widgets.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <array>

class QHBoxLayout;
class QPushButton;

namespace zorvek {

// One section of the data center's navigation bar.
struct DataNavItem {
  QString key;
  QString label;
  QString subtitle;
  QString icon;
};

// The page header of a data-center list page, with a word-wrapped subtitle.
class DataSectionHeader : public PageHeader {
  Q_OBJECT

 public:
  DataSectionHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

// One section button: title beside the icon, checked while its section is shown.
class DataNavButton : public QToolButton {
  Q_OBJECT

 public:
  DataNavButton(const QString& key, const QString& title, const QString& subtitle, const QString& icon_kind,
                QWidget* parent = nullptr);

  void set_compact(bool compact);

  const QString key;
  const QString title_text;
  const QString subtitle_text;
  const ZorvekNavigationIcon navigation_icon;

 private:
  void apply_state(bool checked);
};

// The data center's section bar: the seven section buttons, the way to the import center at
// its right end and, while the lesson cards are shown, the action widgets beside it. A click only asks for the section; the owner
// calls select(), so exactly one button stays checked.
class DataSecondaryNavigation : public QFrame {
  Q_OBJECT

 public:
  // Below this window width the bar is compact (its own threshold).
  static constexpr int COMPACT_BELOW = 1200;
  static const std::array<DataNavItem, 7>& items();

  explicit DataSecondaryNavigation(QWidget* parent = nullptr);

  void select(const QString& key);
  void set_action_widgets(const QList<QWidget*>& widgets);
  void set_action_widget(QWidget* widget) { set_action_widgets({widget}); }
  void apply_width_mode(int width);
  bool compact() const { return compact_; }

  QHash<QString, DataNavButton*> buttons;
  QList<QWidget*> action_widgets;
  QWidget* action_widget = nullptr;
  // With a project open, the one control that leads to the import center.
  QPushButton* import_center_button = nullptr;

 signals:
  void sectionRequested(const QString& key);
  void importCenterRequested();

 private:
  void sync_action_visibility();

  QHBoxLayout* row_;
  bool compact_ = false;
};

// The search field of a list page.
class MasterDataSearchBar : public SearchField {
  Q_OBJECT

 public:
  explicit MasterDataSearchBar(const QString& placeholder, QWidget* parent = nullptr);
};

// The header row's bar for the search field, filters and the page's buttons.
class MasterDataFilterBar : public FilterBar {
  Q_OBJECT

 public:
  explicit MasterDataFilterBar(QWidget* parent = nullptr);

  QHBoxLayout* const body_layout;
};

}  // namespace zorvek

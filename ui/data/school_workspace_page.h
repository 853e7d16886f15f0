#pragma once

#include "ui/data/master_data_session.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QStackedWidget;

namespace zorvek {

class MasterDataService;
class SchoolBasicsPage;
class SegmentedControl;
class SiteTravelTimesPage;
class StructurePage;

// The "Iskola" section of the data center: five tabs over the basic data, the education
// branches, the sites, the travel times and the schedule profiles. Every switch refreshes the
// page it shows, and the checked tab always names the current page.
class SchoolWorkspacePage : public QWidget {
  Q_OBJECT

 public:
  static const QStringList KEYS;

  SchoolWorkspacePage(MasterDataService* service, MasterDataSession session = nullptr, bool interactive_prompts = true,
                      QWidget* parent = nullptr);

  // False for a key that is not one of the five, which changes nothing.
  bool show_subsection(const QString& key);
  void refresh();
  // Runs the create of a list page; the basics and travel pages have none and return false.
  bool create_current_entity();
  void apply_width_mode(int width);
  QString current_key() const;

  SchoolBasicsPage* basics_page = nullptr;
  StructurePage* branches_page = nullptr;
  StructurePage* sites_page = nullptr;
  SiteTravelTimesPage* travel_page = nullptr;
  StructurePage* profiles_page = nullptr;
  QMap<QString, QWidget*> pages;
  SegmentedControl* tabs = nullptr;
  QFrame* tabs_shell = nullptr;
  QStackedWidget* stack = nullptr;
};

}  // namespace zorvek

#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_data_session.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QLabel;
class QTableWidget;

namespace zorvek {

class DataSectionHeader;
class InlineNotice;
class MasterDataService;

// The directed travel times between the active sites as an n × n matrix: each off-diagonal
// cell is one direction, edited in a small dialog as one undoable step of the session.
class SiteTravelTimesPage : public QWidget {
  Q_OBJECT

 public:
  SiteTravelTimesPage(MasterDataService* service, MasterDataSession session = nullptr, bool interactive_prompts = true,
                      QWidget* parent = nullptr);

  void refresh();
  void apply_width_mode(int width);
  // Opens the editor of the cell and saves its result; false on the diagonal, without a
  // session, when cancelled, or when the session refuses (the refusal shows on the notice line).
  bool edit_cell(int row, int column);

  // Runs the modal editor; true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  MasterDataService* const service;
  const MasterDataSession session;
  const bool interactive_prompts;
  DataSectionHeader* header = nullptr;
  QLabel* banner = nullptr;
  InlineNotice* notice = nullptr;
  QLabel* empty_notice = nullptr;
  QTableWidget* matrix = nullptr;
  QString last_error;

 private:
  void build();
  std::optional<int> stored_minutes(const QString& from_site_id, const QString& to_site_id) const;

  std::vector<Site> sites_;
  QIcon edit_icon_;
};

}  // namespace zorvek

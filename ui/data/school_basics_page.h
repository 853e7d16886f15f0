#pragma once

#include "application/editing/room_school_service.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QFrame;
class QGridLayout;
class QLabel;

namespace zorvek {

class DataSectionHeader;
class InlineNotice;
class MasterDataService;
class PrimaryButton;

// The "Alapadatok" subsection of the school section: a read-only overview of the institution
// and project data with four counters, and the edit through the staged editor. It caches no
// project data: every refresh reads the open project again.
class SchoolBasicsPage : public QWidget {
  Q_OBJECT

 public:
  static const QStringList DATA_LABELS;
  static const QStringList COUNTER_KEYS;

  explicit SchoolBasicsPage(MasterDataService* service, bool interactive_prompts = true, QWidget* parent = nullptr);

  void refresh();
  // Opens the editor and saves what it accepted; false when cancelled or refused. A refused
  // save keeps what was typed: the next edit opens with it and with the refusal.
  bool edit_basics();
  void apply_width_mode(int width);

  // Runs the modal editor; true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  MasterDataService* const service;
  const bool interactive_prompts;
  QMap<QString, QLabel*> values;
  QMap<QString, QLabel*> counts;
  QList<QFrame*> data_rows;
  QList<QFrame*> metric_cards;
  DataSectionHeader* header = nullptr;
  PrimaryButton* edit_button = nullptr;
  InlineNotice* notice = nullptr;
  QGridLayout* data_grid = nullptr;
  QGridLayout* metric_grid = nullptr;
  std::optional<SchoolBasics> draft;

 private:
  void build();

  QString last_refusal_;
};

// Takes every item out of the grid and places the widgets again, `columns` to a row.
void reflow_grid(QGridLayout* grid, const QList<QFrame*>& widgets, int columns);

}  // namespace zorvek

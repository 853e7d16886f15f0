#pragma once

#include "importing/adapters/clipboard/clipboard_table.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QLabel;
class QTableWidget;
class QWidget;

namespace zorvek {

class DangerButton;
class PrimaryButton;
class SecondaryButton;

// Shows a pasted table before it enters a master-data import: reads the clipboard through the
// provider, tells a header row of the contract from data, lets the user leave rows out and on
// acceptance hands back the text to import. Changes neither the project, the clipboard nor any
// file. Run modally; take clipboard_text() only when it was accepted.
class ClipboardPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int PREVIEW_ROW_LIMIT = 200;

  ClipboardPreviewDialog(MasterDataSourceContract contract, std::function<QString()> clipboard_provider,
                         QWidget* parent = nullptr);

  // Reads the clipboard again and rebuilds the preview, bringing back rows left out; true when
  // a preview with at least one data row is shown, false after an error.
  bool refresh_preview();
  // Leaves the selected rows out of the import.
  void delete_selected_rows();

  // The clipboard text as last read, or the remaining rows once some were left out.
  const QString& clipboard_text() const { return clipboard_text_; }
  const QStringList& headers() const { return headers_; }
  const ClipboardRows& data_rows() const { return data_rows_; }
  bool source_has_header() const { return source_has_header_; }
  int column_count() const { return column_count_; }

  // An error state has nothing to hand over: accepting it is ignored.
  void accept() override;

  QLabel* const title;
  QLabel* const subtitle;
  SecondaryButton* const reread_button;
  QLabel* const status;
  QFrame* const frame;
  QTableWidget* const table;
  QFrame* const empty_state;
  QLabel* const empty_title;
  QLabel* const empty_description;
  QLabel* const summary;
  DangerButton* const delete_button;
  QLabel* const safety;
  SecondaryButton* const cancel_button;
  PrimaryButton* const continue_button;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render();
  void show_error(const QString& text);
  void set_status(const QString& state, const QString& text);
  QString header_note() const;
  void update_delete_button();
  void cover_viewport();

  MasterDataSourceContract contract_;
  std::function<QString()> clipboard_provider_;
  QString clipboard_text_{};
  QStringList headers_{};
  ClipboardRows data_rows_{};
  bool source_has_header_ = false;
  int column_count_ = 0;
  QString entity_header_;
  QString entity_list_word_;
  // Compared by address only: events can reach the filter while the table is being destroyed.
  QObject* viewport_ = nullptr;
};

}  // namespace zorvek

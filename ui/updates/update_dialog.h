#pragma once

#include "application/updates/update_manifest.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zorvek {

class ReleaseNotesView;

// "1023 B", "1.0 KiB", "1024.0 KiB", "5.1 MiB": a point as decimal separator whatever the locale.
QString update_size_text(qint64 value);

// The offer of a verified update: the two versions, the release notes and the download's
// states. It holds no update logic; the window connects its requests to the update runtime
// and feeds the runtime's progress back through the state operations.
class UpdateDialog : public QDialog {
  Q_OBJECT

 public:
  // Raises ZorvekError when the logo asset cannot be loaded; `logo_path` empty: the shipped logo.
  UpdateDialog(const QString& current_version, UpdateManifestPtr manifest, QWidget* parent = nullptr,
               const QString& logo_path = QString());

  const UpdateManifestPtr& manifest() const { return manifest_; }
  bool downloading() const { return downloading_; }

  void set_downloading();
  void set_progress(qint64 received, qint64 total);
  void set_verified();
  void set_error(const QString& text);
  void set_cancelled();
  // Escape, the frame's close button and "Később": a running download is cancelled first.
  void reject() override;

  QLabel* current_version_value = nullptr;
  QLabel* available_version_value = nullptr;
  ReleaseNotesView* notes = nullptr;
  QFrame* progress_panel = nullptr;
  QLabel* status_label = nullptr;
  QProgressBar* progress = nullptr;
  QPushButton* cancel_download_button = nullptr;
  QPushButton* later_button = nullptr;
  QPushButton* download_button = nullptr;
  QPushButton* install_button = nullptr;

 signals:
  void downloadRequested();
  void installRequested();
  void cancelDownloadRequested();
  void laterRequested();

 private:
  QFrame* divider();
  QLabel* logo_label(const QString& logo_path);
  QFrame* version_card(const QString& title, const QString& version, const QString& tone, const QString& icon_kind,
                       QLabel** value_label);
  void show_status(const QString& text);
  // After a failed or cancelled download: the status and the download button, under
  // `download_text`, to try again.
  void offer_download_again(const QString& status, const QString& download_text);

  UpdateManifestPtr manifest_;
  bool downloading_ = false;
};

}  // namespace zorvek

#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>

#include <optional>

class QBoxLayout;

namespace zorvek {

struct DemoDescriptor;
class PrimaryButton;

// One demonstration project offered for opening as a writable copy.
class DemoProjectCard : public QFrame {
  Q_OBJECT

 public:
  explicit DemoProjectCard(const DemoDescriptor& demo, QWidget* parent = nullptr);

  PrimaryButton* open_button() const { return open_button_; }

 signals:
  void openRequested(const QString& key);

 private:
  PrimaryButton* open_button_;
};

// The card that starts an own project instead of a demo.
class NewProjectChoiceCard : public QFrame {
  Q_OBJECT

 public:
  explicit NewProjectChoiceCard(QWidget* parent = nullptr);

  PrimaryButton* create_button() const { return create_button_; }

 signals:
  void createRequested();

 private:
  PrimaryButton* create_button_;
};

// The modal overlay over the main window with one card per demo and the own-project card.
// A card's button accepts it; the close button and Esc reject it.
class DemoProjectSelectorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DemoProjectSelectorDialog(QWidget* parent = nullptr);

  const std::optional<QString>& selected_demo_key() const { return selected_demo_key_; }
  bool new_project_requested() const { return new_project_requested_; }
  QFrame* panel() const { return panel_; }
  // Whether the cards run top to bottom (a narrow panel).
  bool stacked() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit_to_parent();
  void arrange();

  QFrame* panel_;
  QBoxLayout* cards_;
  std::optional<QString> selected_demo_key_;
  bool new_project_requested_ = false;
  bool fitting_ = false;
};

}  // namespace zorvek

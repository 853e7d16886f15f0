#pragma once

#include "domain/rule_records.h"
#include "editing_session/rule_wizard_catalogue.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace zorvek {

class ProjectService;
class RuleService;
class RuleSettingsPage;

// The four-step editor of one timetable rule ("kapcsolat"): type, affected entities,
// settings, summary. It works on a detached draft: accepting changes nothing; the caller
// reads draft() and saves it through the session or the rule service. An edit merges the
// settings into the stored configuration, so keys the wizard does not show survive.
class RuleWizardDialog : public QDialog {
  Q_OBJECT

 public:
  RuleWizardDialog(RuleService& service, const ProjectService& projects, QWidget* parent = nullptr,
                   const std::optional<TimetableRule>& rule = std::nullopt);

  // A plain room pool rule belongs to its own editor and has no wizard type.
  static bool opens_in_wizard(const TimetableRule& rule);

  TimetableRule draft() const;
  QJsonObject config() const;
  // Fills the dialog from a stored rule (the constructor's edit, and a copy's prefill).
  void load(const std::optional<TimetableRule>& rule);
  void next();
  void back();
  QString current_type() const;
  int current_step() const;

  QStackedWidget* pages = nullptr;
  QListWidget* step_rail = nullptr;
  QLabel* error_label = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* back_button = nullptr;
  QPushButton* next_button = nullptr;
  QComboBox* category = nullptr;
  QComboBox* rule_type = nullptr;
  QLabel* example = nullptr;
  // The third step: the rule's name, level and priority and the settings of its type.
  RuleSettingsPage* settings = nullptr;
  QLabel* summary = nullptr;

  // The selector of one target kind: its frame, list and counter.
  struct TargetSelector {
    QFrame* frame = nullptr;
    QListWidget* list = nullptr;
    QLabel* count = nullptr;
    QList<QCheckBox*> boxes;
  };
  std::map<QString, TargetSelector> selectors;

 private:
  QWidget* build_type_page();
  QWidget* build_targets_page();
  QWidget* build_summary_page();
  void build_selector(const QString& kind, const QString& title, const QList<std::pair<QString, QString>>& records);
  void category_changed();
  void rule_type_changed();
  void apply_type();
  void reflow_targets();
  void page_changed();
  bool check_summary();
  RuleTargets selected_targets() const;

  RuleService& service_;
  const ProjectService& projects_;
  std::optional<TimetableRule> rule_;
  // The configuration of the loaded rule and its wizard type, merged under an edit of that type.
  QJsonObject loaded_config_;
  QString loaded_type_;
  bool building_ = true;
  QGridLayout* target_grid_ = nullptr;
};

}  // namespace zorvek

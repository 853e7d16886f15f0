#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zorvek {

class ZorvekLinkedEntityList;

// One button of a details panel; `key` is what the panel emits when it is clicked.
struct DetailsAction {
  QString key;
  QString text;
  QString icon;
  bool danger = false;
};

// One label-value row; a non-empty tone ("danger", "warning", "success", "info", "neutral")
// draws the value as a pill.
struct DetailRow {
  QString label;
  QString value;
  QString tone;
};

// The eyebrow, the entity's name and its active state.
class ZorvekDetailsHeader : public QWidget {
  Q_OBJECT

 public:
  explicit ZorvekDetailsHeader(const QString& entity_label, QWidget* parent = nullptr);

  void set_entity(const QString& name, bool active);

  QLabel* const eyebrow;
  QLabel* const name;
  QLabel* const status;
};

class ZorvekDetailsRow : public QFrame {
  Q_OBJECT

 public:
  ZorvekDetailsRow(const QString& label, const QString& value, QWidget* parent = nullptr,
                   const QString& tone = QString());

  QLabel* const label;
  QLabel* const value;
};

// The details column of a list page: a no-selection page, and for a selected entity its
// header, rows, linked entities, action buttons and note. It never changes data: buttons emit
// their keys and linked entries their identifiers.
class ZorvekDetailsPanel : public QFrame {
  Q_OBJECT

 public:
  explicit ZorvekDetailsPanel(const QString& entity_label, const QString& linked_title = QString(),
                              QWidget* parent = nullptr);

  void configure_actions(const QList<DetailsAction>& actions);
  // Throws std::out_of_range for an unknown key.
  QPushButton* action_button(const QString& key) const;
  // Throws std::out_of_range for an unknown key, before anything changes.
  void set_action_state(const QString& key, bool enabled = true, bool visible = true,
                        const std::optional<QString>& text = std::nullopt,
                        const std::optional<QString>& icon = std::nullopt);
  void clear_selection();
  void show_entity(const QString& name, bool active, const QList<DetailRow>& details,
                   const QList<std::pair<QString, QString>>& linked = {}, const QString& note = QString());

  const QString entity_label;
  ZorvekDetailsHeader* const header;
  QFrame* const rows;
  QVBoxLayout* const rows_layout;
  ZorvekLinkedEntityList* const linked;
  QLabel* const note;
  QStackedWidget* const stack;

 signals:
  void actionRequested(const QString& key);
  void linkedActivated(const QString& identifier);

 private:
  QWidget* build_no_selection_page();
  QWidget* build_selected_page();

  QFrame* actions_frame_ = nullptr;
  QVBoxLayout* actions_layout_ = nullptr;
  QHash<QString, QPushButton*> buttons_;
};

}  // namespace zorvek

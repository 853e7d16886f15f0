#pragma once

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zorvek {

// The quick information of the full view: one context text at a time, by a fixed priority
// (the target under a card being placed, the hovered card, the selected card, the card last
// hovered, else a help text), with a details button for a doubtful or refused target.
class TimetableInteractionBar : public QFrame {
  Q_OBJECT

 public:
  struct Context {
    QString kind;  // "target", "hover", "selected", "recent" or "idle"
    QString title;
    QString value;
  };

  explicit TimetableInteractionBar(QWidget* parent = nullptr);

  // The form beside the bottom card shelf; clears the selected, hovered and target texts.
  void set_shelf_mode();
  void set_compact_mode(bool compact);

  // An empty text counts as none.
  void set_selected(const std::optional<QString>& text);
  void set_hovered(const std::optional<QString>& text);
  void set_target(const std::optional<QString>& status, const std::optional<QString>& text);
  void clear_pin(bool clear_recent = false);

  Context resolved_context() const;
  QToolButton* details_button() const noexcept { return details_; }
  QLabel* value_label() const noexcept { return value_; }

 signals:
  void detailsRequested();

 private:
  void refresh();

  QVBoxLayout* layout_;
  QToolButton* details_;
  QLabel* value_;
  std::optional<QString> selected_;
  std::optional<QString> hovered_;
  std::optional<QString> last_hovered_;
  std::optional<QString> target_status_;
  std::optional<QString> target_text_;
};

}  // namespace zorvek

#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace zorvek {

struct LessonDisplay;
class SessionCommands;

// Paints every row of the card shelf as a card tile that stands for the first card of its
// stack: the normal tile of the side panel or the compact tile of the bottom drawer. The
// colours are resolved at every paint, so a change of colour rule shows at once.
class LessonListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  LessonListDelegate(const SessionCommands& session, QObject* parent = nullptr, bool compact = false,
                     const QString& display_mode = QStringLiteral("all_classes"));

  bool compact() const noexcept { return compact_; }
  const QString& display_mode() const noexcept { return display_mode_; }
  const QString& color_basis() const noexcept { return color_basis_; }
  const QString& color_target_entity_id() const noexcept { return color_target_entity_id_; }

  // One of "all_classes", "all_teachers", "all_subjects", "all_rooms"; else "all_classes".
  void set_display_mode(const QString& mode);
  void set_color_basis(const QString& basis, const QString& target_entity_id = {});

  QString compact_primary_text(const LessonDisplay& lesson) const;
  QString compact_secondary_text(const LessonDisplay& lesson) const;
  static QStringList compact_badges(const LessonDisplay& lesson);
  static QString stack_badge_label(int count);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Tooltips carry names from files and imports: they are shown as plain text.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  void paint_tile(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  const SessionCommands& session_;
  bool compact_;
  QString display_mode_;
  QString color_basis_ = QStringLiteral("auto");
  QString color_target_entity_id_;
};

}  // namespace zorvek

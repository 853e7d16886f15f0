#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace zorvek {

class ComboField;
class GradeMultiSelectField;
class SegmentedControl;
struct ProjectAggregate;

// The full view's layout in the control row, the weekly overview or days by classes, as
// segments on a wide row and as a combo on a condensed one, and the grades whose classes the
// days-by-classes layout shows. Setting them emits nothing; the user's choices leave as
// signals.
class FullViewLayoutChoice : public QObject {
  Q_OBJECT

 public:
  // Makes the choices in the row's content.
  explicit FullViewLayoutChoice(QWidget* content);

  SegmentedControl* layout_selector() const noexcept { return layout_selector_; }
  ComboField* compact_layout_selector() const noexcept { return compact_layout_selector_; }
  GradeMultiSelectField* grade_field() const noexcept { return grade_field_; }

  // An unknown layout counts as the weekly one.
  void set_layout(const QString& layout_mode);
  const QString& layout() const noexcept { return layout_; }
  bool is_day_class() const noexcept { return layout_ == u"day_class"; }
  // Offers the grades of the schedule profile, keeping the chosen ones it still has.
  void offer_grades(const ProjectAggregate& project, const QString& profile_id);
  void set_grades(const QStringList& grade_keys);
  const QStringList& grades() const noexcept { return grades_; }

  void show_for(bool full_view, bool condensed);
  void set_compact(bool compact);

 signals:
  // A layout the user picked, the current one included.
  void layoutPicked(const QString& layout_mode);
  void gradesChanged(const QStringList& grade_keys);

 private:
  void grades_changed();

  QString layout_ = QStringLiteral("weekly");
  QStringList grades_;
  SegmentedControl* layout_selector_ = nullptr;
  ComboField* compact_layout_selector_ = nullptr;
  GradeMultiSelectField* grade_field_ = nullptr;
};

}  // namespace zorvek

#pragma once

#include <QString>

#include <optional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace zorvek {

// The title and subtitle that open a page of a teaching-assignment import; gives the title,
// which takes the focus when the step is shown.
QLabel* add_teaching_assignment_page_heading(QVBoxLayout& layout, const QString& title, const QString& subtitle);
// A section title of the teaching-assignment pages.
QLabel* teaching_assignment_section_title(const QString& text, QWidget* parent);
// Weekly hours from half lessons: 5 reads "2,5 óra/hét", 4 "2 óra/hét", none "nincs megadva".
QString teaching_assignment_weekly_hours_text(const std::optional<qint64>& half_units);

}  // namespace zorvek

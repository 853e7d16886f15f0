#pragma once

#include "bench/largest_demo_school.h"
#include "domain/project_aggregate.h"
#include "importing/services/teaching_assignment_review_session.h"

#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zorvek::bench {

// The largest demonstration school's master data without its cards, placements and lesson
// structures: the school the matrices are written over, so that an import plans every card anew.
inline const ProjectAggregate& matrix_school() {
  static const ProjectAggregate project = [] {
    ProjectAggregate largest = largest_demo_school();
    largest.placements.clear();
    largest.lesson_structure_occurrences.clear();
    largest.lesson_structures.clear();
    largest.lesson_cards.clear();
    return largest;
  }();
  return project;
}

// That school's first import scope; a matrix names the classes of that scope alone.
inline const TeachingAssignmentImportScope& matrix_scope() {
  static const TeachingAssignmentImportScope first = available_teaching_assignment_scopes(matrix_school()).front();
  return first;
}

using MatrixColumns = std::vector<std::pair<QString, QString>>;  // class name, group name

// The matrix's columns as KRÉTA lays them out: one per active class of the scope and one per
// group whose first source class it is, right after its class.
inline MatrixColumns assignment_matrix_columns(const ProjectAggregate& project, const TeachingAssignmentImportScope& scope) {
  MatrixColumns columns;
  for (const auto& [class_id, school_class] : project.classes) {
    if (!school_class.active || school_class.site_id != scope.site_id ||
        project.class_branch_id(class_id) != scope.education_branch_id) {
      continue;
    }
    columns.emplace_back(school_class.name, QString());
    for (const auto& [group_id, group] : project.groups) {
      const QStringList sources = group.source_class_ids.isEmpty() ? QStringList{group.class_id} : group.source_class_ids;
      if (group.active && sources.front() == class_id) columns.emplace_back(school_class.name, group.name);
    }
  }
  return columns;
}

// Writes the matrix: class names merged over their columns, group names below them, and rows
// of distinct active teachers and subjects with cells_per_row counts each, in the columns that
// column_of gives for a row's cell.
inline void write_assignment_matrix(const QString& file, const ProjectAggregate& project, const MatrixColumns& columns,
                                    int rows, int cells_per_row,
                                    std::size_t (*column_of)(int row, int cell, std::size_t column_count)) {
  std::vector<QString> teachers;
  for (const auto& [id, teacher] : project.teachers) {
    if (teacher.active) teachers.push_back(teacher.name);
  }
  std::vector<QString> subjects;
  for (const auto& [id, subject] : project.subjects) {
    if (subject.active) subjects.push_back(subject.name);
  }
  if (static_cast<std::size_t>(rows) > teachers.size() * subjects.size()) throw std::logic_error("too few teacher rows");
  lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Tantárgyfelosztás");
  const auto text = [&](lxw_row_t row, lxw_col_t column, const QString& value) {
    worksheet_write_string(sheet, row, column, value.toUtf8().constData(), nullptr);
  };
  const auto first = static_cast<lxw_col_t>(3);
  const auto total = static_cast<lxw_col_t>(first + columns.size());
  text(2, 0, QStringLiteral("Tanár"));
  text(2, 1, QStringLiteral("Tantárgy"));
  text(2, total, QStringLiteral("Összesen"));
  text(0, total, QStringLiteral("Osztály"));
  text(1, total, QStringLiteral("Csoport"));
  std::size_t start = 0;
  for (std::size_t index = 0; index <= columns.size(); ++index) {
    if (index == columns.size() || (index > 0 && columns[index].first != columns[index - 1].first)) {
      const auto from = static_cast<lxw_col_t>(first + start);
      const auto to = static_cast<lxw_col_t>(first + index - 1);
      if (to > from) {
        worksheet_merge_range(sheet, 0, from, 0, to, columns[start].first.toUtf8().constData(), nullptr);
      } else {
        text(0, from, columns[start].first);
      }
      start = index;
    }
    if (index < columns.size() && !columns[index].second.isEmpty()) text(1, static_cast<lxw_col_t>(first + index), columns[index].second);
  }
  for (int row = 0; row < rows; ++row) {
    const auto sheet_row = static_cast<lxw_row_t>(3 + row);
    text(sheet_row, 0, teachers[static_cast<std::size_t>(row) % teachers.size()]);
    text(sheet_row, 1, subjects[(static_cast<std::size_t>(row) / teachers.size()) % subjects.size()]);
    for (int cell = 0; cell < cells_per_row; ++cell) {
      const std::size_t column = column_of(row, cell, columns.size());
      worksheet_write_number(sheet, sheet_row, static_cast<lxw_col_t>(first + column), cell % 3 == 0 ? 1.5 : 2.0, nullptr);
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("workbook_close");
}

}  // namespace zorvek::bench

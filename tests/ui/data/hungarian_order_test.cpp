// The lists of the data center in Hungarian alphabetical order, as a planner reads them: the
// sortable tables after a click on the name header, and the editors' teacher choices.
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/class_editor_dialog.h"
#include "ui/data/group_editor_dialog.h"
#include "ui/data/master_data_table.h"
#include "ui/data/subjects_page.h"
#include "ui/data/teachers_page.h"
#include "ui_system/components/combo_fields.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace zorvek::testing {
namespace {

// Accented capitals and a name that code points put after its neighbour: "Balázs" before
// "Balogh", "Ábel" and "Éder" among the others rather than after "Zoltán".
const QStringList NAMES{"Zoltán", "Ábel", "Balogh", "Éder", "Balázs"};
const QStringList HUNGARIAN{"Ábel", "Balázs", "Balogh", "Éder", "Zoltán"};

struct NamedSchool : SessionSchool {
  NamedSchool() {
    school.project.teachers.clear();
    school.project.subjects.clear();
    for (qsizetype index = 0; index < NAMES.size(); ++index) {
      const QString id = QStringLiteral("n%1").arg(index);
      put(school.project.teachers, Teacher{.id = id, .name = NAMES[index]});
      put(school.project.subjects, NamedEntity{.id = id, .name = NAMES[index], .code = id});
    }
    open();
  }
  MasterDataService& data() { return session->commands().master_data_service(); }
};

QStringList first_column(const QAbstractItemModel& model) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, 0).data().toString();
  return texts;
}

// The first column's texts after a click on its header, with the order the click chose.
std::pair<Qt::SortOrder, QStringList> click_name_header(MasterDataTable* table) {
  QHeaderView* header = table->horizontalHeader();
  const QPoint name_header(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name_header);
  return {header->sortIndicatorOrder(), first_column(*table->model())};
}

// Two clicks give both orders; each must be the Hungarian one.
void expect_hungarian_on_header_clicks(MasterDataTable* table) {
  QStringList descending = HUNGARIAN;
  std::reverse(descending.begin(), descending.end());
  for (int click = 0; click < 2; ++click) {
    const auto [order, texts] = click_name_header(table);
    EXPECT_EQ(texts, order == Qt::AscendingOrder ? HUNGARIAN : descending) << "click " << click;
  }
}

TEST(HungarianOrder, TheTeachersAndSubjectsTablesSortByTheHungarianAlphabet) {
  install_application_theme();
  NamedSchool school;
  TeachersPage teachers(&school.data(), school.session.get(), false);
  teachers.resize(1400, 800);
  teachers.show();
  EXPECT_EQ(first_column(*teachers.table->model()), HUNGARIAN) << "as the page opens";
  expect_hungarian_on_header_clicks(teachers.table);

  SubjectsPage subjects(&school.data(), school.session.get(), false);
  subjects.resize(1400, 800);
  subjects.show();
  EXPECT_EQ(first_column(*subjects.table->model()), HUNGARIAN);
  expect_hungarian_on_header_clicks(subjects.table);
}

QStringList teacher_choices(const ComboField* combo) {
  QStringList names;
  for (int index = 1; index < combo->count(); ++index) names << combo->itemText(index);
  return names;
}

TEST(HungarianOrder, TheClassAndGroupEditorsOfferTeachersInHungarianOrder) {
  NamedSchool school;
  const ClassEditorDialog class_editor(school.data());
  EXPECT_EQ(teacher_choices(class_editor.teacher), HUNGARIAN);
  const GroupEditorDialog group_editor(school.data());
  EXPECT_EQ(teacher_choices(group_editor.teacher), HUNGARIAN);
}

}  // namespace
}  // namespace zorvek::testing

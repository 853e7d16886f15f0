#include "ui/import/kreta_timetable_import_dialog.h"

#include "ui/import/kreta_timetable_class_selector.h"
#include "ui/import/kreta_timetable_dialog_buttons.h"
#include "ui/import/kreta_timetable_dialog_fit.h"
#include "ui/import/kreta_timetable_import_state.h"
#include "ui/import/kreta_timetable_labels.h"
#include "ui/import/kreta_timetable_lessons_preview.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorvek {

namespace {

constexpr int NAME_MAX_LENGTH = 200;

}  // namespace

KretaTimetableImportDialog::KretaTimetableImportDialog(const KretaTimetablePreview& preview, const QString& school_year,
                                                       QWidget* parent)
    : QDialog(parent), source_(preview), preview_(preview), school_year_(school_year) {
  for (const KretaTimetableLesson& lesson : source_.lessons) {
    if (!lesson.group_name.isEmpty()) ++source_lesson_counts_[lesson.group_name];
  }
  for (const auto& [group, classes] : source_.group_class_names) group_classes_[group] = classes;

  setWindowTitle(QStringLiteral("KRÉTA-órarend · Ellenőrzés és importálás"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(timetable_label(QStringLiteral("Kész órarend betöltése új projektbe"), true, this));
  summary = timetable_label(QString(), false, this);
  layout->addWidget(summary);

  auto* form = new QFormLayout();
  institution_field = new TextField(this);
  institution_field->setMaxLength(NAME_MAX_LENGTH);
  institution_field->setPlaceholderText(QStringLiteral("Az intézmény neve"));
  institution_field->setAccessibleName(QStringLiteral("Intézmény neve, kötelező"));
  project_name_field = new TextField(school_year_ + QStringLiteral(" KRÉTA-órarend"), this);
  project_name_field->setMaxLength(NAME_MAX_LENGTH);
  project_name_field->setAccessibleName(QStringLiteral("Projekt neve, kötelező"));
  school_year_label = timetable_label(school_year_, false, this);
  form->addRow(QStringLiteral("Intézmény neve (kötelező)"), institution_field);
  form->addRow(QStringLiteral("Projekt neve (kötelező)"), project_name_field);
  form->addRow(QStringLiteral("Tanév"), school_year_label);
  layout->addLayout(form);

  tabs = new QTabWidget(this);
  lessons_preview = new KretaTimetableLessonsPreview();
  tabs->addTab(lessons_preview, QStringLiteral("Órák előnézete"));
  tabs->addTab(build_groups_tab(), QStringLiteral("Csoportok és osztályok"));
  layout->addWidget(tabs, 1);

  readiness = timetable_label(QString(), false, this);
  layout->addWidget(readiness);

  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), this);
  import_button = new PrimaryButton(QStringLiteral("Új projekt létrehozása az órarendből"), this);
  import_button->setDefault(true);
  layout->addLayout(timetable_dialog_buttons(this, cancel_button, import_button));

  const auto names_changed = [this] { run_guarded("KretaTimetableImportDialog names", [this] { update_ready(); }); };
  connect(institution_field, &QLineEdit::textChanged, this, names_changed);
  connect(project_name_field, &QLineEdit::textChanged, this, names_changed);

  refresh_summary();
  refresh_lessons();
  fill_group_rows();
  if (group_table->rowCount() > 0) {
    make_current(0);
  } else {
    class_selector->setEnabled(false);
  }
  update_ready();
  fit_timetable_dialog(this, 1100, 780);
}

QWidget* KretaTimetableImportDialog::build_groups_tab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(timetable_label(
      QStringLiteral("Az osztálykapcsolat alapján jelennek meg a csoport órái az adott osztály szerkesztőjében és "
                     "nyomtatási nézetében. Válaszd ki a csoporthoz tartozó osztályt vagy osztályokat. A kuka gombbal a "
                     "csoportot az óráival együtt kihagyhatod az importból."),
      false, page));

  auto* search_row = new QHBoxLayout();
  group_search = new SearchField(QStringLiteral("Csoport keresése"), page);
  add_class_button = new SecondaryButton(QStringLiteral("Hiányzó osztály hozzáadása…"), page);
  search_row->addWidget(group_search, 1);
  search_row->addWidget(add_class_button);
  layout->addLayout(search_row);

  auto* action_row = new QHBoxLayout();
  apply_suggestions_button = new SecondaryButton(QStringLiteral("A látható név szerinti javaslatok átvétele"), page);
  apply_suggestions_button->setToolTip(
      QStringLiteral("Az alábbi Javaslat oszlop tartalmát átveszi a még üres osztálykijelölésekhez. Ellenőrizd a "
                     "javaslatokat; a csoport neve önmagában nem igazolja a tagságot."));
  next_missing_button = new SecondaryButton(QStringLiteral("Következő hiányzó kapcsolat"), page);
  undo_exclusion_button = new SecondaryButton(QStringLiteral("Kihagyás visszavonása"), page);
  undo_exclusion_button->hide();
  action_row->addWidget(apply_suggestions_button);
  action_row->addWidget(next_missing_button);
  action_row->addStretch(1);
  action_row->addWidget(undo_exclusion_button);
  layout->addLayout(action_row);

  group_table = new QTableWidget(0, 4, page);
  group_table->setHorizontalHeaderLabels({QStringLiteral("Csoport"), QStringLiteral("Osztályok"),
                                          QStringLiteral("Javaslat (név alapján)"), QString()});
  group_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  group_table->setSelectionMode(QAbstractItemView::SingleSelection);
  group_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  group_table->verticalHeader()->hide();
  group_table->verticalHeader()->setDefaultSectionSize(36);
  group_table->setColumnWidth(GROUP_COLUMN, 240);
  group_table->setColumnWidth(CLASSES_COLUMN, 150);
  group_table->setColumnWidth(SUGGESTION_COLUMN, 170);
  group_table->setColumnWidth(EXCLUDE_COLUMN, 42);
  group_table->horizontalHeader()->setSectionResizeMode(GROUP_COLUMN, QHeaderView::Stretch);
  group_table->horizontalHeader()->setSectionResizeMode(EXCLUDE_COLUMN, QHeaderView::Fixed);

  class_selector = new KretaTimetableClassSelector(page);
  class_selector->set_items(timetable_class_items(preview_.class_names));

  splitter = new QSplitter(Qt::Horizontal, page);
  splitter->addWidget(group_table);
  splitter->addWidget(class_selector);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({500, 500});
  layout->addWidget(splitter, 1);

  connect(group_table, &QTableWidget::currentCellChanged, this, [this](int row) {
    run_guarded("KretaTimetableImportDialog current group", [&] { select_group(row); });
  });
  connect(class_selector, &KretaTimetableClassSelector::selectionChanged, this,
          guarded("KretaTimetableImportDialog group classes", [this] { save_group(); }));
  connect(group_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("KretaTimetableImportDialog group search", [&] { filter_groups(text); });
  });
  connect(add_class_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog add class", [this] { add_class(); }));
  connect(apply_suggestions_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog suggestions", [this] { apply_visible_suggestions(); }));
  connect(next_missing_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog next missing", [this] { select_next_missing(); }));
  connect(undo_exclusion_button, &QPushButton::clicked, this,
          guarded("KretaTimetableImportDialog undo exclusion", [this] { undo_exclusion(); }));
  return page;
}

QString KretaTimetableImportDialog::institution_name() const { return institution_field->text(); }

QString KretaTimetableImportDialog::display_name() const { return project_name_field->text(); }

KretaTimetableProjectDetails KretaTimetableImportDialog::project_details() const {
  return {.institution_name = institution_name().trimmed(),
          .display_name = display_name().trimmed(),
          .school_year = school_year_,
          .group_classes = group_classes_};
}

void KretaTimetableImportDialog::accept() {
  if (import_button->isEnabled()) QDialog::accept();
}

void KretaTimetableImportDialog::refresh_summary() {
  summary->setText(timetable_summary_line(preview_, source_.lesson_count(), excluded_.size()));
}

void KretaTimetableImportDialog::refresh_lessons() {
  lessons_preview->set_lessons(preview_.lessons);
}

void KretaTimetableImportDialog::update_ready() {
  qsizetype missing = 0;
  for (int row = 0; row < group_table->rowCount(); ++row) missing += lacks_classes(group_at(row)) ? 1 : 0;
  const QStringList reasons =
      timetable_readiness_reasons(institution_name(), display_name(), missing, preview_.lesson_count());
  const QString message = timetable_readiness_message(reasons);
  readiness->setText(message);
  import_button->setToolTip(message);
  import_button->setAccessibleDescription(message);
  import_button->setEnabled(reasons.isEmpty());
}

}  // namespace zorvek

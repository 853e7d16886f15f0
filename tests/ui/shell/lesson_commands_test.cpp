// The window's lesson card and teaching-task commands end to end on a demonstration school,
// with the forms scripted through the window's dialogs.
#include "application/project/demo_catalog.h"
#include "editing_session/editing_session.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/live_project.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/data_center_page.h"
#include "ui/lesson_cards/bulk_lesson_card_edit_dialog.h"
#include "ui/lesson_cards/create_lesson_dialog.h"
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui/lesson_cards/project_repair_dialog.h"
#include "ui/lesson_cards/teaching_task_edit_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSet>
#include <QTimer>

namespace zorvek::testing {
namespace {

// Adds shorthands for reading the open project and its undo history. Apart from open_demo they all
// go through window_, so a test has to make a window before it uses them.
class LessonCommandsTest : public WindowFixture {
 protected:
  // Opens the first school of the demonstration catalogue. The function returns a value, so it can
  // use EXPECT but not ASSERT: a school that fails to open is reported, and the test goes on.
  MainWindow& open_demo(bool prompts = false) {
    MainWindow& window = make_window(prompts);
    EXPECT_TRUE(window.project_workflow().demos().open(DEMO_CATALOG.front().key));
    return window;
  }
  const ProjectAggregate& project() const { return window_->session().commands().project(); }
  // Stands for the content of the whole project. Tests take it before a command and compare it
  // afterwards, to show that the command was refused or fully undone.
  QString fingerprint() const { return semantic_project_fingerprint(project()); }
  // A copy of the ids at this moment, to be handed to new_cards after a command.
  QSet<QString> card_ids() const {
    QSet<QString> ids;
    for (const auto& [id, card] : project().lesson_cards) ids.insert(id);
    return ids;
  }
  // Lists the cards that are in the project now and were not in the snapshot. They come in the
  // order of the project's map, which need not be the order of creation, and cards deleted since
  // then go unnoticed.
  QStringList new_cards(const QSet<QString>& before) const {
    QStringList added;
    for (const auto& [id, card] : project().lesson_cards) {
      if (!before.contains(id)) added << id;
    }
    return added;
  }
  int undo_count() const { return window_->session().commands().undo_stack().count(); }
  // The number of steps is given by the caller, so a command that took more steps than expected
  // leaves a difference in the fingerprint.
  void undo_all(int steps) {
    for (int i = 0; i < steps; ++i) window_->session().commands().undo_stack().undo();
  }
  // An unplaced card outside every lesson structure and rule.
  QString loose_unplaced_card() const {
    // Takes the first card of one unit that no occurrence names and that has no placement. The
    // result is empty if there is none, so callers check it before use.
    for (const auto& [id, card] : project().lesson_cards) {
      bool structured = false;
      for (const auto& [occurrence_id, occurrence] : project().lesson_structure_occurrences) {
        structured = structured || occurrence.lesson_card_id == id;
      }
      if (!structured && !project().placements.contains(id) && card.duration_units == 1) return id;
    }
    return {};
  }
};

// The program's own repair dialog, answered by `answer` once it is open.
std::function<RepairChoice(QWidget*, const ProjectIntegrityReport&, bool)> real_repair_dialog(
    std::function<void(ProjectRepairDialog&)> answer) {
  return [answer](QWidget* parent, const ProjectIntegrityReport& report, bool clears_undo_history) {
    // The timer has to be queued before the dialog opens, because repair_project does not return
    // until the dialog is answered. The dialog's own event loop then runs the timer, and the
    // answer works on the open dialog.
    QTimer::singleShot(0, [answer] {
      auto* dialog = qobject_cast<ProjectRepairDialog*>(QApplication::activeModalWidget());
      // If another modal window is in front, it is closed after the failure is reported. Otherwise
      // it would wait for input that never comes, and the test would hang.
      if (dialog == nullptr) {
        ADD_FAILURE() << "the repair dialog is not the open modal window";
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
        return;
      }
      answer(*dialog);
    });
    return standard_lesson_command_dialogs().repair_project(parent, report, clears_undo_history);
  };
}

void choose_entry(ProjectRepairDialog& dialog, const QString& text) {
  // findText returns -1 for a text that is not on the list. The ASSERT leaves this helper but not
  // the script that called it.
  const int row = dialog.candidate_choice->findText(text);
  ASSERT_GE(row, 0) << text.toStdString();
  dialog.candidate_choice->setCurrentIndex(row);
}

// Turns a change to one kind of form into a script for any dialog. The cast is to a reference, so
// a form of another type throws std::bad_cast instead of being accepted unseen. The script returns
// Accepted itself and presses no button on the form.
template <typename Form>
std::function<int(QDialog&)> fill(std::function<void(Form&)> change) {
  return [change](QDialog& dialog) {
    change(dynamic_cast<Form&>(dialog));
    return int(QDialog::Accepted);
  };
}

// Takes one card through its whole life. Create, edit, copy and delete each add a step, while an
// edit without changes and an unknown id add none.
TEST_F(LessonCommandsTest, ACardIsCreatedEditedCopiedAndDeletedOneUndoStepEach) {
  open_demo();
  const QString start = fingerprint();
  QSet<QString> before = card_ids();
  QStringList chosen_teachers;
  answers_.forms.push_back(fill<CreateLessonDialog>([&](CreateLessonDialog& form) {
    form.set_duration_units(2);
    form.notes->setText(QStringLiteral("új kártya"));
    // Copied out while the form is open, to be compared with the stored card after the command.
    chosen_teachers = form.selected_teacher_ids();
  }));
  window_->lesson_commands().create_lesson();
  EXPECT_EQ(status(), "Új órakártya létrehozva · Ctrl+Z: visszavonás") << window_->host().last_notice().toStdString();
  // first() needs a list that is not empty, so the size is asserted before it is used.
  ASSERT_EQ(new_cards(before).size(), 1);
  const QString created = new_cards(before).first();
  EXPECT_EQ(project().lesson_cards.at(created).teacher_id, chosen_teachers.first()) << "made from the chosen id";
  EXPECT_EQ(project().lesson_cards.at(created).duration_units, 2);
  EXPECT_EQ(undo_count(), 1);

  answers_.forms.push_back(fill<CreateLessonDialog>([](CreateLessonDialog& form) {
    EXPECT_EQ(form.windowTitle(), "Órakártya szerkesztése");
    EXPECT_EQ(form.selected_duration_units(), 2) << "the card is loaded";
    form.notes->setText(QStringLiteral("javított"));
  }));
  window_->lesson_commands().edit_lesson(created);
  EXPECT_EQ(status(), "Az órakártya módosítva · Ctrl+Z: visszavonás");
  EXPECT_EQ(project().lesson_cards.at(created).notes, "javított");
  EXPECT_EQ(undo_count(), 2);
  // An empty script accepts the form as it was loaded, which must not count as a change.
  answers_.forms.push_back(fill<CreateLessonDialog>([](CreateLessonDialog&) {}));
  window_->lesson_commands().edit_lesson(created);
  EXPECT_EQ(status(), "Az órakártya adatai nem változtak.");
  EXPECT_EQ(undo_count(), 2);
  const int asked = static_cast<int>(answers_.asked.size());
  window_->lesson_commands().edit_lesson(QStringLiteral("nincs-ilyen"));
  EXPECT_EQ(answers_.asked.size(), asked) << "an unknown card opens nothing";

  // The snapshot is renewed, so that new_cards reports the copy and not the card created earlier.
  before = card_ids();
  ASSERT_TRUE(window_->lesson_commands().duplicate_lesson(created));
  EXPECT_TRUE(status().endsWith("másolata létrehozva · Ctrl+Z: visszavonás"));
  ASSERT_EQ(new_cards(before).size(), 1);
  const QString copy = new_cards(before).first();
  EXPECT_TRUE(window_->lesson_commands().delete_lesson(copy));
  EXPECT_EQ(status(), "Órakártya törölve · Ctrl+Z: visszavonás");
  EXPECT_FALSE(project().lesson_cards.contains(copy));
  EXPECT_EQ(undo_count(), 4);
  // The four steps are create, edit, copy and delete. Taking them back has to restore the
  // fingerprint from before the first.
  undo_all(4);
  EXPECT_EQ(fingerprint(), start);
}

// Two ways to end without a card: the form is rejected, or it is accepted and the values are
// refused afterwards. Neither may change the project or leave an undo step.
TEST_F(LessonCommandsTest, ARejectedFormAndARefusedCardLeaveTheProjectAsItWas) {
  open_demo();
  const QString start = fingerprint();
  window_->lesson_commands().create_lesson();  // no script: the form is rejected
  EXPECT_EQ(fingerprint(), start);
  answers_.forms.push_back(fill<CreateLessonDialog>([](CreateLessonDialog& form) {
    form.colour->setText(QString(101, u'x'));  // the card service refuses a colour key this long
  }));
  window_->lesson_commands().create_lesson();
  EXPECT_TRUE(status().startsWith("Az órakártya nem hozható létre: ")) << status().toStdString();
  EXPECT_EQ(fingerprint(), start);
  EXPECT_EQ(undo_count(), 0);
}

TEST_F(LessonCommandsTest, ABulkEditChangesOnlyTheTickedFieldOfTheGivenCards) {
  open_demo();
  const QString start = fingerprint();
  QStringList ids;
  for (const auto& [id, card] : project().lesson_cards) {
    if (ids.size() < 2) ids << id;
  }
  // A copy and not a reference, since it has to keep the values from before the edit.
  const LessonCard first_before = project().lesson_cards.at(ids.first());
  EXPECT_FALSE(window_->lesson_commands().bulk_edit_lessons({QStringLiteral("nincs-ilyen")})) << "no existing card, no dialog";
  answers_.forms.push_back(fill<BulkLessonCardEditDialog>([](BulkLessonCardEditDialog& dialog) {
    dialog.notes_toggle->setChecked(true);
    dialog.notes->setText(QStringLiteral("közös"));
    dialog.lock->setCurrentIndex(dialog.lock->count() - 1);  // changed but not ticked
  }));
  // The first id is given twice. Three ids with two different cards have to be reported as two
  // modified cards.
  ASSERT_TRUE(window_->lesson_commands().bulk_edit_lessons({ids.first(), ids.last(), ids.first()}));
  EXPECT_EQ(status(), "2 órakártya módosítva · Ctrl+Z: visszavonás");
  LessonCard first_after = project().lesson_cards.at(ids.first());
  EXPECT_EQ(first_after.notes, "közös");
  EXPECT_EQ(first_after.is_locked, first_before.is_locked);
  // Puts back the two fields that are expected to differ, the notes and the time of the update.
  // The comparison of the whole card then covers all the others, including the lock that was set
  // in the dialog but not ticked.
  first_after.notes = first_before.notes;
  first_after.updated_at = first_before.updated_at;
  EXPECT_EQ(first_after, first_before) << "nothing else changed";
  // One undo has to take back both cards, so the bulk edit is a single step.
  window_->session().commands().undo_stack().undo();
  EXPECT_EQ(fingerprint(), start);
}

// Takes a teaching task from creation through copy and edit to deletion. The task is known by the
// ids of its cards, and the list from its creation is used for all the later commands, also after
// the edit has added a card.
TEST_F(LessonCommandsTest, ATeachingTaskIsCreatedCopiedEditedAndDeletedOneUndoStepEach) {
  open_demo();
  const QString start = fingerprint();
  QSet<QString> before = card_ids();
  answers_.forms.push_back(fill<TeachingTaskEditDialog>([](TeachingTaskEditDialog& dialog) {
    dialog.teacher->setCurrentIndex(1);  // the first teacher after "Válassz tanárt"
    // The weight is stored in half units: 4 stands for two lessons a week, which gives the two
    // cards expected below.
    dialog.weeks->weekly_weight->setCurrentIndex(dialog.weeks->weekly_weight->findData(4));
    ASSERT_TRUE(dialog.submit->isEnabled());
  }));
  ASSERT_TRUE(window_->lesson_commands().teaching_tasks().create_teaching_task())
      << window_->host().last_notice().toStdString();
  EXPECT_EQ(status(), "Tanítási feladat létrehozva · 2 órakártya · Ctrl+Z: visszavonás");
  const QStringList task = new_cards(before);
  ASSERT_EQ(task.size(), 2);

  // Renewed before copying, so that the two cards counted afterwards are those of the copy.
  before = card_ids();
  std::optional<TeachingTaskEditRequest> copied;
  answers_.forms.push_back([&copied](QDialog& dialog) {
    auto& form = dynamic_cast<TeachingTaskEditDialog&>(dialog);
    EXPECT_EQ(form.windowTitle(), "Tanítási feladat másolása");
    // The request is taken as the form was filled on opening, before any change, so it shows what
    // the copy inherits from the task.
    copied = form.request();
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(window_->lesson_commands().teaching_tasks().duplicate_teaching_task(task));
  EXPECT_EQ(status(), "A tanítási feladat másolata létrejött · Ctrl+Z: visszavonás");
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(copied->weekly_weight_half_units, 4);
  EXPECT_EQ(copied->occurrence_durations, (QList<int>{1, 1})) << "the copy keeps the split";
  EXPECT_EQ(new_cards(before).size(), 2);

  answers_.forms.push_back(fill<TeachingTaskEditDialog>([](TeachingTaskEditDialog& dialog) {
    EXPECT_TRUE(dialog.has_structure());
    // From 4 to 6 half units is from two lessons a week to three, so the task gains a third card.
    dialog.weeks->weekly_weight->setCurrentIndex(dialog.weeks->weekly_weight->findData(6));
  }));
  ASSERT_TRUE(window_->lesson_commands().teaching_tasks().edit_teaching_task(task))
      << window_->host().last_notice().toStdString();
  EXPECT_EQ(status(), "Tanítási feladat módosítva · Ctrl+Z: visszavonás");
  answers_.forms.push_back(fill<TeachingTaskEditDialog>([](TeachingTaskEditDialog&) {}));
  EXPECT_FALSE(window_->lesson_commands().teaching_tasks().edit_teaching_task(task));
  EXPECT_EQ(status(), "A tanítási feladat adatai nem változtak.");

  // Deleting one card of the task through the card command takes the whole task.
  const int steps = undo_count();
  const int cards = static_cast<int>(project().lesson_cards.size());
  ASSERT_TRUE(window_->lesson_commands().delete_lesson(task.first()));
  EXPECT_EQ(status(), "Tanítási feladat törölve · Ctrl+Z: visszavonás");
  // Three cards go, although one id was given: the two original cards and the one added by the
  // edit. They are removed in a single undo step.
  EXPECT_EQ(static_cast<int>(project().lesson_cards.size()), cards - 3);
  EXPECT_EQ(undo_count(), steps + 1);
  undo_all(undo_count());
  EXPECT_EQ(fingerprint(), start);
}

// Covers the question asked before cards are grouped. An unknown id among the cards stops the
// command before the question, and a negative answer stops it afterwards without an undo step.
TEST_F(LessonCommandsTest, GroupingCardsAsksWithTheirOrderAndWeight) {
  open_demo();
  const QString loose = loose_unplaced_card();
  ASSERT_FALSE(loose.isEmpty());
  EXPECT_FALSE(
      window_->lesson_commands().teaching_tasks().create_structure_from_cards({loose, QStringLiteral("nincs-ilyen")}));
  EXPECT_TRUE(answers_.question_texts.isEmpty()) << "an unknown card asks nothing";
  answers_.questions.push_back(false);
  EXPECT_FALSE(window_->lesson_commands().teaching_tasks().create_structure_from_cards({loose}));
  ASSERT_EQ(answers_.question_texts.size(), 1);
  // A card without a weight of its own counts as 0 in the expected text.
  const int half_units = project().lesson_cards.at(loose).weekly_weight_half_units.value_or(0);
  // The expected text turns half units into hours with a decimal comma: 3 half units become "1,5",
  // and 2 become "1".
  EXPECT_TRUE(answers_.question_texts.first().startsWith(
      QStringLiteral("1 kijelölt kártya · %1 óra hetente\nAz alkalmak explicit sorrendje:\n1\n")
          .arg(half_units % 2 ? QStringLiteral("%1,5").arg(half_units / 2) : QString::number(half_units / 2))))
      << answers_.question_texts.first().toStdString();
  EXPECT_EQ(undo_count(), 0);
}

// Unlike the test before, this one uses cards of different lengths. Each is held every week, so
// the weekly total is 2 + 1 + 1 = 4 hours over three cards.
TEST_F(LessonCommandsTest, GroupingADoubleAndTwoSinglesAsksForThreeCardsOfFourHours) {
  open_demo();
  QStringList created;
  for (const int units : {2, 1, 1}) {
    // Taken inside the loop, so that each pass finds just the card it has created.
    const QSet<QString> before = card_ids();
    answers_.forms.push_back(fill<CreateLessonDialog>([units](CreateLessonDialog& form) {
      form.set_duration_units(units);
      form.set_selected_week_mode(QStringLiteral("every"));
    }));
    window_->lesson_commands().create_lesson();
    ASSERT_EQ(new_cards(before).size(), 1);
    created << new_cards(before).first();
  }
  // Taken after the three cards exist, so the comparison at the end is about the grouping alone.
  const QString start = fingerprint();
  answers_.questions.push_back(false);
  EXPECT_FALSE(window_->lesson_commands().teaching_tasks().create_structure_from_cards(created));
  ASSERT_EQ(answers_.question_texts.size(), 1);
  EXPECT_TRUE(answers_.question_texts.first().startsWith(QStringLiteral("3 kijelölt kártya · 4 óra hetente\n")))
      << answers_.question_texts.first().toStdString();
  EXPECT_EQ(fingerprint(), start) << "declining groups nothing";
}

// The class link is erased directly in the live project and not by a command. Both the card
// command and the teaching-task command have to stop at the audit, before their forms are opened.
TEST_F(LessonCommandsTest, AFailedAuditOffersTheRepairInsteadOfTheForm) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // An active class without a branch, as an older file may hold it.
  live_project(*service_).class_branch_assignments.erase("k1");
  window.lesson_commands().create_lesson();
  EXPECT_TRUE(status().startsWith("Az órakártya még nem hozható létre; ")) << status().toStdString();
  EXPECT_FALSE(answers_.asked.contains("Új óra létrehozása")) << "no form opens";
  EXPECT_FALSE(window.lesson_commands().teaching_tasks().create_teaching_task());
  EXPECT_FALSE(answers_.asked.contains("Új tanítási feladat"));
}

// Follows a complete repair: the command finds the broken class, the dialog is answered, the link
// is restored, and the command has to be started a second time. The class loses its branch in the
// live project, as in the test before.
TEST_F(LessonCommandsTest, CreateLessonWithAFailingAuditOpensTheRepairDialogNotTheForm) {
  install_application_theme();
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // Puts one step on the undo stack. Without it there would be no history to lose, and the warning
  // and the emptied stack could not be checked.
  ASSERT_TRUE(window.session().card_edits().set_lesson_card_locked(QStringLiteral("c1"), true));
  ASSERT_EQ(undo_count(), 1);
  live_project(*service_).class_branch_assignments.erase("k1");
  QString summary;
  bool warned = false;
  answers_.repair = real_repair_dialog([&](ProjectRepairDialog& dialog) {
    // The texts are read inside the script, because the dialog is gone by the time the command
    // returns.
    summary = dialog.summary->text();
    warned = !dialog.history_warning->isHidden();
    choose_entry(dialog, QStringLiteral("Gimnázium · Főépület · Nappali"));
    save_screenshot(dialog, "window_project_repair_dialog");
    dialog.apply_button->click();
  });
  // Drops what was asked while the test was set up, so that the exact comparison below covers this
  // command alone.
  answers_.asked.clear();

  window.lesson_commands().create_lesson();

  EXPECT_EQ(answers_.asked, QStringList{"repair"}) << "no form opens";
  EXPECT_TRUE(summary.startsWith("1 aktív osztály intézményi kapcsolata hiányos.")) << summary.toStdString();
  EXPECT_TRUE(warned) << "the lock step would be lost, so the dialog says so";
  EXPECT_EQ(status(), "A projekt osztálykapcsolatai javítva. Az órakártya létrehozása újra megpróbálható.");
  // The one choice in the dialog sets both links of the class, its branch and its site.
  EXPECT_EQ(project().class_branch_id("k1"), QString("b1"));
  EXPECT_EQ(project().classes.at("k1").site_id, "s1");
  EXPECT_TRUE(ProjectIntegrityService(*service_).audit().valid());
  EXPECT_EQ(undo_count(), 0) << "the repair is outside the undo stack and empties it";

  // The command is not resumed; started again, it opens its form.
  window.lesson_commands().create_lesson();
  EXPECT_TRUE(answers_.asked.contains("Új óra létrehozása"));
}

// Two ways to leave the repair dialog without a repair: a choice that fails validation, and the
// button that leads to the data center.
TEST_F(LessonCommandsTest, ARefusedRepairAndTheDataLinkLeaveTheProjectAsItWas) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  ASSERT_TRUE(window.session().card_edits().set_lesson_card_locked(QStringLiteral("c1"), true));
  live_project(*service_).class_branch_assignments.erase("k1");
  // Taken after the link is erased, so "unchanged" here means that the class is still broken.
  const QString start = fingerprint();

  // 9.A's home room stands at the main building: moving the class to the sports hall fails
  // validation as a whole.
  answers_.repair = real_repair_dialog([](ProjectRepairDialog& dialog) {
    choose_entry(dialog, QStringLiteral("Gimnázium · Sportcsarnok · Nappali"));
    dialog.apply_button->click();
  });
  answers_.asked.clear();
  window.lesson_commands().create_lesson();
  // The order matters: the repair dialog comes first, and the message about the refusal follows
  // it.
  EXPECT_EQ(answers_.asked, (QStringList{"repair", "A projektadatok nem javíthatók"}));
  EXPECT_EQ(fingerprint(), start);
  EXPECT_EQ(undo_count(), 1) << "a refused repair keeps the history";

  answers_.asked.clear();
  // The broken link is still in place after the refused repair, so the teaching-task command meets
  // the same audit and opens the same dialog.
  answers_.repair = real_repair_dialog([](ProjectRepairDialog& dialog) { dialog.open_data_button->click(); });
  EXPECT_FALSE(window.lesson_commands().teaching_tasks().create_teaching_task());
  EXPECT_EQ(answers_.asked, QStringList{"repair"});
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::DataCenterIndex);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog closed";
  EXPECT_EQ(fingerprint(), start);
}

TEST_F(LessonCommandsTest, TheWindowRefusesATargetThatIsNotSafeForEveryBrokenClass) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // 9.A may go anywhere, 9.B only within its own branch: the evening branch is safe for
  // 9.A alone, and the window refuses it before any validation is asked.
  live_project(*service_).class_branch_assignments.erase("k1");
  // The second class keeps its branch and loses its site, so the two classes differ in which
  // targets are open to them.
  live_project(*service_).classes.mutable_at("k2").site_id.clear();
  const QString start = fingerprint();
  const std::vector<ProjectRepairCandidate> everywhere = safe_repair_candidates(project());
  // The answer below uses the first candidate, so the test pins down that this is the branch it is
  // about.
  ASSERT_EQ(everywhere.front().education_branch_id, "b2");
  // Returns the choice directly, without showing the dialog. The window then has to judge the
  // candidate itself and cannot rely on what a dialog would offer.
  answers_.repair = [&everywhere](QWidget*, const ProjectIntegrityReport&, bool) {
    return RepairChoice{.candidate = everywhere.front()};
  };
  answers_.asked.clear();
  window.lesson_commands().create_lesson();
  EXPECT_EQ(answers_.asked, (QStringList{"repair", "A projektadatok nem javíthatók"}));
  // This exact notice tells the refusal apart from a failed validation, which shows a message with
  // the same title.
  EXPECT_EQ(window.host().last_notice(), "A választott kapcsolat nem biztonságos minden javítandó osztálynak.");
  EXPECT_EQ(fingerprint(), start);
}

TEST_F(LessonCommandsTest, WithoutPromptsABlockThatIsNoClassLinkIsNamed) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // A room with an empty site breaks the audit too, but it is not a link of a class. The command
  // therefore names the problem in the status line and asks nothing.
  live_project(*service_).room_site_assignments.insert_or_assign("r1", QString());
  answers_.asked.clear();
  window.lesson_commands().create_lesson();
  EXPECT_EQ(status(), "Az órakártya még nem hozható létre; az Adatokban javítandó: A terem helyszíne hiányzik.");
  EXPECT_TRUE(answers_.asked.isEmpty());
}

// Checks the question shown before a card is deleted that belongs to a lesson structure. It has to
// tell how many cards would go, and dismissing it has to leave the project alone.
TEST_F(LessonCommandsTest, ACardNamedByStructuresOffersTheChoiceWithTheCardCount) {
  open_demo(true);
  // Creates a task of 6 half units, three lessons a week, so that the project holds at least one
  // structure of several cards.
  answers_.forms.push_back(fill<TeachingTaskEditDialog>([](TeachingTaskEditDialog& dialog) {
    dialog.teacher->setCurrentIndex(1);
    dialog.weeks->weekly_weight->setCurrentIndex(dialog.weeks->weekly_weight->findData(6));
  }));
  ASSERT_TRUE(window_->lesson_commands().teaching_tasks().create_teaching_task());
  QString member;
  QString structure_id;
  // Takes the first occurrence in the map's order, which may belong to the new task or to another
  // structure of the school.
  for (const auto& [id, occurrence] : project().lesson_structure_occurrences) {
    member = occurrence.lesson_card_id;
    structure_id = occurrence.structure_id;
    break;
  }
  ASSERT_FALSE(member.isEmpty()) << "the demonstration school has lesson structures";
  int task_cards = 0;
  // The cards of the chosen structure are counted here and not assumed to be three, since the
  // structure need not be the task created above.
  for (const auto& [id, occurrence] : project().lesson_structure_occurrences) {
    task_cards += occurrence.structure_id == structure_id ? 1 : 0;
  }
  const QString start = fingerprint();
  // An empty action stands for a question that was dismissed without choosing a button.
  answers_.actions.push_back(std::nullopt);
  EXPECT_FALSE(window_->lesson_commands().delete_lesson(member));
  ASSERT_EQ(answers_.choices_shown.size(), 1);
  const WindowChoice& choice = answers_.choices_shown.front();
  EXPECT_EQ(choice.title, "Órakártya törlése");
  EXPECT_TRUE(choice.informative_text.contains(QStringLiteral("%1 órakártya törlődik").arg(task_cards)))
      << choice.informative_text.toStdString();
  EXPECT_EQ(choice.buttons.back().text, "Mégse");
  // The default is an index into the buttons. It has to point at the last one, "Mégse", so that
  // confirming without a choice deletes nothing.
  EXPECT_EQ(choice.default_button, static_cast<int>(choice.buttons.size()) - 1);
  EXPECT_EQ(fingerprint(), start);
}

}  // namespace
}  // namespace zorvek::testing

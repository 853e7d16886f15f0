// The printing center over two print contexts: the default selections, context filters and
// offers, another project's contexts, the search, the A3 estimate and readability badge, the
// two requests and their plans, the print key, a refused request and the pictures of both tabs.
#include "domain/errors.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/output/printing_center_page.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Class ids count from k1 and names from grade 9, so k1 is "9.A" and k3 is "11.A". Tests pass
// another count to change the offer or to reach a readability limit; classes from k4 on belong to
// neither context of two_contexts.
OutputEntityOptions school_entities(int classes = 3) {
  OutputEntityOptions options;
  for (int number = 1; number <= classes; ++number) {
    options[TimetableScope::Classes].emplace_back(QStringLiteral("k%1").arg(number), QStringLiteral("%1.A").arg(number + 8));
  }
  options[TimetableScope::Teachers] = {{"t1", "Kovács Anna"}, {"t2", "Nagy Béla"}};
  options[TimetableScope::Rooms] = {{"r1", "Terem 1"}};
  options[TimetableScope::Subjects] = {{"s1", "Matematika"}, {"s2", "Angol"}};
  return options;
}

// A grammar school of five days on its main site and an evening branch of six days.
std::vector<PrintContextOption> two_contexts() {
  // The two contexts share no members, which lets a test tell from the ids alone which one is in
  // force. Their 5 and 6 days add up to the 11 pages expected for the day overview. The second has
  // neither site nor rooms.
  return {{.id = "branch:b1:site:s1",
           .label = "Gimnázium · Székhely · Nappali",
           .branch_ids = {"b1"},
           .site_ids = {"s1"},
           .profile_ids = {"p1"},
           .day_count = 5,
           .class_ids = {"k1", "k2"},
           .teacher_ids = {"t1"},
           .room_ids = {"r1"},
           .subject_ids = {"s1"}},
          {.id = "branch:b2:site:-",
           .label = "Esti tagozat · Esti",
           .branch_ids = {"b2"},
           .profile_ids = {"p2"},
           .day_count = 6,
           .class_ids = {"k3"},
           .teacher_ids = {"t2"},
           .subject_ids = {"s2"}}};
}

// As the main window shows the page.
void show_as_window_does(PrintingCenterPage& page, OutputEntityOptions entities = school_entities(),
                         std::vector<PrintContextOption> contexts = two_contexts()) {
  // The offer has to be in place before the default selection runs, since that selects from what
  // is offered. Calling this helper again with the same arguments imitates returning to the page,
  // and several tests rely on the user's choice surviving it.
  page.refresh(std::move(entities), std::move(contexts));
  page.ensure_default_selection();
}

// Several contexts can be selected at once, so selecting a row only adds to the choice. Clearing
// first is what makes the row the sole one; on the way the page passes through the state with no
// context chosen.
void select_only_context(PrintingCenterPage& page, int row) {
  page.context_bar->list->clearSelection();
  page.context_bar->list->item(row)->setSelected(true);
}

// Reads all items of the list, including those the search has hidden.
QStringList shown_entities(const PrintingCenterPage& page) {
  QStringList names;
  for (int row = 0; row < page.entity_list->count(); ++row) names.append(page.entity_list->item(row)->text());
  return names;
}

// Records the requests the page sends out, in order of arrival. The connected lambda holds a
// pointer to this object, so it must stay alive and at the same address as long as the page can
// still emit.
struct Requests {
  std::vector<std::pair<ExportKind, PrintCenterRequest>> received;
  explicit Requests(PrintingCenterPage& page) {
    QObject::connect(&page, &PrintingCenterPage::outputRequested, &page,
                     [this](ExportKind kind, const PrintCenterRequest& request) { received.emplace_back(kind, request); });
  }
};

// Choosing the teachers (or rooms, or subjects) in the scope box selects all of them, as the
// classes were selected on the first show.
TEST(PrintingCenterPage, AnotherScopeStartsWithEveryTimetableOfItSelected) {
  PrintingCenterPage page;
  show_as_window_does(page);
  page.show();
  page.scope_box->setFocus();
  // The arrow key moves the box from the classes to the teachers through the widget's own key
  // handling, as a user would, not through setCurrentIndex.
  QTest::keyClick(page.scope_box, Qt::Key_Down);
  ASSERT_EQ(static_cast<TimetableScope>(page.scope_box->currentData().toInt()), TimetableScope::Teachers);
  EXPECT_EQ(page.selected_entity_ids(), QStringList({"t1", "t2"}));
  EXPECT_EQ(page.selection_badge->text(), "2 órarend kiválasztva");
  EXPECT_TRUE(page.a4_actions->preview_button->isEnabled());
}

TEST(PrintingCenterPage, OnFirstShowEverythingIsSelected) {
  PrintingCenterPage page;
  show_as_window_does(page);
  // Selecting all contexts is treated as the whole project. The picker then shows one general text
  // instead of the two labels, and the request below carries no branch, site or profile filter.
  EXPECT_EQ(page.context_bar->list->selectedItems().size(), 2);
  EXPECT_EQ(page.context_bar->picker->text(), "Teljes projekt");
  EXPECT_EQ(page.selected_entity_ids(), QStringList({"k1", "k2", "k3"}));
  EXPECT_EQ(page.selection_badge->text(), "3 órarend kiválasztva");
  EXPECT_EQ(page.entity_picker->text(), "Kiválasztva: 3");
  EXPECT_TRUE(page.a4_actions->preview_button->isEnabled());
  EXPECT_TRUE(page.a3_actions->pdf_button->isEnabled());
  const PrintCenterRequest request = page.individual_request();
  EXPECT_TRUE(request.branch_ids.isEmpty() && request.site_ids.isEmpty() && request.profile_ids.isEmpty())
      << "the whole project needs no filter";
  // These are the A4 defaults. The A3 request shares the margin and the repeated headers but turns
  // page numbers on.
  EXPECT_EQ(request.page, (PageSettings{.paper_size = "A4", .orientation = "landscape", .margin_mm = 6.0,
                                        .repeat_headers = true, .page_numbers = false}));
  EXPECT_EQ(request.layout.fit_mode, "fit_page");
  EXPECT_FALSE(request.layout.include_legend);
  EXPECT_EQ(request.layout.aggregate_mode, "entity_pages");
}

TEST(PrintingCenterPage, AClearedSelectionStaysClearedUntilTheOfferChanges) {
  PrintingCenterPage page;
  show_as_window_does(page);
  // Stands for a deliberate choice by the user. The second show offers the same timetables and
  // must not undo it.
  page.entity_list->clearSelection();
  EXPECT_FALSE(page.a4_actions->preview_button->isEnabled());
  show_as_window_does(page);
  EXPECT_TRUE(page.selected_entity_ids().isEmpty());
  EXPECT_EQ(page.selection_badge->text(), "Nincs kiválasztott órarend");

  // A fourth class makes this a different offer, so the earlier clearing no longer counts. Class
  // k4 is in neither context and is still selected: with all contexts chosen the offer is not cut
  // down to their members.
  show_as_window_does(page, school_entities(4), two_contexts());
  EXPECT_EQ(page.selected_entity_ids().size(), 4) << "a new offer is selected whole again";
}

TEST(PrintingCenterPage, OneContextNarrowsBothOffersAndFiltersTheRequests) {
  PrintingCenterPage page;
  show_as_window_does(page);
  // Row 1 is the evening branch, whose only class is k3, shown as "11.A". The offer shrinks from
  // three classes to that one.
  select_only_context(page, 1);
  EXPECT_EQ(page.context_bar->picker->text(), "Esti tagozat · Esti");
  EXPECT_EQ(shown_entities(page), QStringList{"11.A"});
  EXPECT_EQ(page.count_badge->text(), "1 órarend");
  // Selected explicitly, because this test makes no assumption about what stays selected once the
  // context has narrowed the list.
  page.entity_list->item(0)->setSelected(true);
  const PrintCenterRequest individual = page.individual_request();
  EXPECT_EQ(individual.branch_ids, QStringList{"b2"});
  EXPECT_TRUE(individual.site_ids.isEmpty());
  EXPECT_EQ(individual.profile_ids, QStringList{"p2"});
  // The A3 request takes the timetables offered by the contexts, not the selection in the entity
  // list.
  EXPECT_EQ(page.aggregate_request().selected_entity_ids, QStringList{"k3"});

  // The A3 tab has a scope box of its own. Index 1 is the teachers, and of the two only t2 belongs
  // to the evening branch.
  page.a3_scope_box->setCurrentIndex(1);
  EXPECT_EQ(page.aggregate_request().selected_entity_ids, QStringList{"t2"});

  // Row 1 is still selected, so adding row 0 completes the set. The filters disappear from the
  // request and both teachers are back.
  page.context_bar->list->item(0)->setSelected(true);
  EXPECT_EQ(page.context_bar->picker->text(), "Teljes projekt");
  EXPECT_TRUE(page.aggregate_request().branch_ids.isEmpty());
  EXPECT_EQ(page.aggregate_request().selected_entity_ids, QStringList({"t1", "t2"}));
}

TEST(PrintingCenterPage, WithoutAChosenContextNothingCanBePrinted) {
  PrintingCenterPage page;
  show_as_window_does(page);
  // Having no context is not the same as having all of them: the list goes empty and both previews
  // are disabled, whereas the full set means the whole project.
  page.context_bar->list->clearSelection();
  EXPECT_EQ(page.context_bar->picker->text(), "Nincs kiválasztva");
  EXPECT_EQ(page.entity_list->count(), 0);
  EXPECT_FALSE(page.a4_actions->preview_button->isEnabled());
  EXPECT_FALSE(page.a3_actions->preview_button->isEnabled());

  Requests requests(page);
  // The A3 tab is brought forward so that the print key is tried there. The shortcut's signal is
  // emitted directly, which needs no focus or real key event.
  page.mode_tabs->setCurrentIndex(1);
  emit page.print_shortcut->activated();
  EXPECT_TRUE(requests.received.empty()) << "the print key asks for nothing without an offer";
  // The same contexts again keep the user's empty choice.
  show_as_window_does(page);
  EXPECT_EQ(page.context_bar->picker->text(), "Nincs kiválasztva");
}

TEST(PrintingCenterPage, AnotherProjectsContextsAreAllSelectedAgain) {
  PrintingCenterPage page;
  show_as_window_does(page);
  select_only_context(page, 0);
  // The same context ids arrive again, so the single chosen row is kept.
  show_as_window_does(page);
  EXPECT_EQ(page.context_bar->picker->text(), "Gimnázium · Székhely · Nappali") << "the same project keeps the choice";

  // None of these ids occurs in the first project, so the old choice has nothing to refer to. The
  // page has to start over with both contexts selected, or it would be left with an empty offer.
  std::vector<PrintContextOption> other = {{.id = "branch:x1:site:-", .label = "Szakgimnázium", .class_ids = {"m1"}},
                                           {.id = "branch:x2:site:-", .label = "Technikum", .class_ids = {"m2"}}};
  OutputEntityOptions other_entities;
  other_entities[TimetableScope::Classes] = {{"m1", "9.M"}, {"m2", "10.M"}};
  show_as_window_does(page, other_entities, other);
  EXPECT_EQ(page.context_bar->picker->text(), "Teljes projekt");
  EXPECT_EQ(page.selected_entity_ids(), QStringList({"m1", "m2"}));
  EXPECT_TRUE(page.a4_actions->preview_button->isEnabled());
  EXPECT_TRUE(page.a3_actions->preview_button->isEnabled());
}

TEST(PrintingCenterPage, ProfileContextsWithoutMembershipOnlyFilterByProfile) {
  PrintingCenterPage page;
  // These contexts name a profile but list no classes. An empty member list must be read as no
  // restriction, not as a context without classes.
  show_as_window_does(page, school_entities(),
                      {{.id = "profile:p1", .label = "Nappali", .profile_ids = {"p1"}},
                       {.id = "profile:p2", .label = "Esti", .profile_ids = {"p2"}}});
  select_only_context(page, 1);
  // One class is selected for the individual request, while the A3 request still carries all three
  // offered classes.
  page.entity_list->item(0)->setSelected(true);
  EXPECT_EQ(page.entity_list->count(), 3);
  EXPECT_EQ(page.aggregate_request().selected_entity_ids.size(), 3);
  EXPECT_EQ(page.individual_request().profile_ids, QStringList{"p2"});
  EXPECT_TRUE(page.individual_request().branch_ids.isEmpty());
}

TEST(PrintingCenterPage, ScopeChangeSearchAndSelectAll) {
  PrintingCenterPage page;
  show_as_window_does(page);
  // Index 1 is the teachers. A scope visited for the first time starts fully selected, and the
  // search texts change along with it.
  page.scope_box->setCurrentIndex(1);
  EXPECT_EQ(page.selected_entity_ids(), QStringList({"t1", "t2"})) << "the teachers start as the classes did";
  EXPECT_TRUE(page.a4_actions->preview_button->isEnabled());
  // The visible hint ends in an ellipsis; the accessible name has the same words without it.
  EXPECT_EQ(page.search_field->placeholderText(), "Keresés a tanárok között…");
  EXPECT_EQ(page.search_field->accessibleName(), "Keresés a tanárok között");

  page.scope_box->setCurrentIndex(0);
  page.entity_list->selectAll();
  // The blanks around the text must be ignored. Item 0 is "9.A" and gets hidden, item 1 is "10.A"
  // and stays.
  page.search_field->setText("  10.A ");
  EXPECT_TRUE(page.entity_list->item(0)->isHidden());
  EXPECT_FALSE(page.entity_list->item(1)->isHidden());
  // Searching only hides rows and does not deselect them, so the badge still counts all three.
  EXPECT_EQ(page.selection_badge->text(), "3 órarend kiválasztva");
  page.entity_list->clearSelection();
  // Picked by position: the button that selects everything has to remain the first push button
  // among the panel's children for this click to reach it.
  page.entity_panel->findChildren<QPushButton*>().at(0)->click();  // "Összes kiválasztása"
  EXPECT_EQ(page.selected_entity_ids(), QStringList({"k1", "k2", "k3"})) << "hidden items are selected too";
}

TEST(PrintingCenterPage, TheA3EstimateAndReadabilityFollowLayoutAndContexts) {
  PrintingCenterPage page;
  show_as_window_does(page);
  // Layouts are found by their data key, so reordering the box does not affect the tests.
  page.layout_box->setCurrentIndex(page.layout_box->findData("day_overview"));
  // Entry 0 stands for all teaching days. The estimate adds up the days of the chosen contexts: 5
  // + 6 = 11 pages.
  page.day_box->setCurrentIndex(0);
  EXPECT_EQ(page.estimate_label->text(), "Várható oldalszám: 11 · Mindegyik tanítási nap");
  EXPECT_FALSE(page.day_box->isHidden());
  // A single day needs one page per context, so two contexts give 2. The request carries the day
  // as key 2, shown as Tuesday ("Kedd").
  page.day_box->setCurrentIndex(2);
  EXPECT_EQ(page.estimate_label->text(), "Várható oldalszám: 2 · Kedd");
  EXPECT_EQ(page.aggregate_request().layout.aggregate_day_key, 2);

  struct Case {
    const char* mode;
    int timetables;
    QString estimate;
    QString badge;
    QString state;
  };
  // With two contexts, the week overview gives 1 page per context (2), and the poster and the
  // multipage layout 4 per context (8). Enlarged timetables take a page per class, so 7 classes
  // give 7. The badge for the week overview depends on the number of timetables: 15 is a warning,
  // 14 is still compact, 10 reads well.
  const Case cases[] = {
      {"week_overview", 15, "Várható oldalszám: 2 · teljes hét, egy lapra sűrítve", "Áttekintő - apró feliratok",
       "warning"},
      {"week_overview", 14, "Várható oldalszám: 2 · teljes hét, egy lapra sűrítve", "Kompakt", "info"},
      {"week_overview", 10, "Várható oldalszám: 2 · teljes hét, egy lapra sűrítve", "Jól olvasható", "success"},
      {"poster_2x2", 3, "Várható oldalszám: 8 · négy összeilleszthető lap intézményegységenként", "Fali méret",
       "success"},
      {"multipage_overview", 3, "Várható oldalszám: 8 · legfeljebb négy részletes lap intézményegységenként",
       "Jól olvasható", "success"},
      {"entity_pages", 7, "Várható oldalszám: 7 · egy órarend egy nagyított oldalon", "Jól olvasható", "success"}};
  for (const Case& test_case : cases) {
    SCOPED_TRACE(std::string(test_case.mode) + " " + std::to_string(test_case.timetables));
    // A new page per row, so no layout or selection carries over from the previous one.
    PrintingCenterPage aggregate;
    show_as_window_does(aggregate, school_entities(test_case.timetables));
    aggregate.layout_box->setCurrentIndex(aggregate.layout_box->findData(test_case.mode));
    if (test_case.mode == QStringLiteral("entity_pages")) {
      EXPECT_EQ(aggregate.count_badge->text(), QStringLiteral("%1 órarend").arg(test_case.timetables));
    }
    EXPECT_EQ(aggregate.estimate_label->text(), test_case.estimate);
    EXPECT_EQ(aggregate.readability_badge->text(), test_case.badge);
    EXPECT_EQ(aggregate.readability_badge->property("state").toString(), test_case.state);
    // Only the warning explains itself with a tooltip; the other states must have none.
    EXPECT_EQ(aggregate.readability_badge->toolTip().isEmpty(), test_case.state != QStringLiteral("warning"));
  }
}

TEST(PrintingCenterPage, TheA3RequestCarriesTheGridBoxOnlyForEnlargedTimetables) {
  PrintingCenterPage page;
  show_as_window_does(page);
  // Entry 1 of the grid box means days as columns. It is set before the layouts change, to show
  // which of them take it into account.
  page.a3_settings->grid->setCurrentIndex(1);
  page.layout_box->setCurrentIndex(page.layout_box->findData("week_overview"));
  PrintCenterRequest request = page.aggregate_request();
  // The week overview ignores the box and keeps days as rows. The box's value is not lost: it
  // takes effect below as soon as the enlarged timetables are chosen.
  EXPECT_EQ(request.layout.grid_orientation, "days_rows");
  EXPECT_EQ(request.layout.aggregate_mode, "week_overview");
  EXPECT_EQ(request.page, (PageSettings{.paper_size = "A3", .orientation = "landscape", .margin_mm = 6.0,
                                        .repeat_headers = true, .page_numbers = true}));
  EXPECT_FALSE(request.layout.include_legend);
  // The request still carries a minimum font size, as a fixed value that no spin box on the page
  // sets.
  EXPECT_EQ(request.layout.minimum_font_size_pt, 7);
  // No layout offered here sizes its lettering by a minimum, so none is asked for.
  for (const QSpinBox* box : page.findChildren<QSpinBox*>()) {
    EXPECT_NE(box->accessibleName(), "Minimális betűméret");
  }
  page.layout_box->setCurrentIndex(page.layout_box->findData("entity_pages"));
  EXPECT_EQ(page.aggregate_request().layout.grid_orientation, "days_columns");
  page.layout_box->setCurrentIndex(page.layout_box->findData("poster_2x2"));
  // The spin box holds whole millimetres, while the request stores them as a floating-point
  // number.
  page.a3_settings->poster_overlap->setValue(9);
  EXPECT_EQ(page.aggregate_request().layout.poster_overlap_mm, 9.0);
}

TEST(PrintCenterRequest, ThePlanIsADraftExactlyForThePreview) {
  PrintingCenterPage page;
  show_as_window_does(page);
  const PrintCenterRequest request = page.individual_request();
  // The project revision and the fingerprint are handed over by the caller and must reach the plan
  // unchanged. The individual selection arrives as the plan's entity ids.
  const ExportPlan preview = request.to_plan(ExportKind::PrintPreview, "rev", "fp");
  EXPECT_TRUE(preview.draft());
  EXPECT_EQ(preview.selected_entity_ids(), QStringList({"k1", "k2", "k3"}));
  EXPECT_EQ(preview.expected_project_revision(), "rev");
  EXPECT_EQ(preview.snapshot_fingerprint(), "fp");
  EXPECT_FALSE(preview.validity_start().has_value());
  // Revision and fingerprint may be left out. The same request gives a final plan here, because
  // the kind of output alone decides whether it is a draft.
  EXPECT_FALSE(request.to_plan(ExportKind::Print).draft());
  EXPECT_THROW(request.to_plan(ExportKind::Pdf), ValidationError) << "a PDF needs its target file";
  // Returns a request with the path added and leaves the const original as it was.
  const PrintCenterRequest with_target = request.with_output_path("/tmp/orarend.pdf", OverwritePolicy::Replace);
  const ExportPlan pdf = with_target.to_plan(ExportKind::Pdf);
  EXPECT_FALSE(pdf.draft());
  EXPECT_EQ(pdf.output_path(), "/tmp/orarend.pdf");
  EXPECT_EQ(pdf.overwrite_policy(), OverwritePolicy::Replace);
  // Setting another path without naming a policy keeps the one chosen earlier, here Replace.
  EXPECT_EQ(with_target.with_output_path("/tmp/b.pdf").overwrite_policy, OverwritePolicy::Replace);
}

TEST(PrintingCenterPage, ButtonsAndThePrintKeyRequestTheCurrentTabsOutput) {
  PrintingCenterPage page;
  show_as_window_does(page);
  Requests requests(page);
  page.a4_actions->pdf_button->click();
  // The print key asks for a preview, not for immediate printing, and for the tab in front: A4
  // now, A3 after the switch. Only the print button sends ExportKind::Print.
  emit page.print_shortcut->activated();
  page.mode_tabs->setCurrentIndex(1);
  emit page.print_shortcut->activated();
  page.a3_actions->print_button->click();
  // The checks below index four entries, so a missing request must end the test here.
  ASSERT_EQ(requests.received.size(), 4U);
  EXPECT_EQ(requests.received[0].first, ExportKind::Pdf);
  EXPECT_EQ(requests.received[0].second.page.paper_size, "A4");
  EXPECT_EQ(requests.received[1].first, ExportKind::PrintPreview);
  EXPECT_EQ(requests.received[1].second.page.paper_size, "A4");
  EXPECT_EQ(requests.received[2].first, ExportKind::PrintPreview);
  EXPECT_EQ(requests.received[2].second.page.paper_size, "A3");
  EXPECT_EQ(requests.received[3].first, ExportKind::Print);

  // No new entities or contexts are passed. The false alone has to switch off the previews on both
  // tabs, although the selections made earlier would allow them.
  page.refresh(std::nullopt, std::nullopt, false);
  EXPECT_FALSE(page.a4_actions->preview_button->isEnabled());
  EXPECT_FALSE(page.a3_actions->preview_button->isEnabled());
}

TEST(PrintingCenterPage, ARequestRefusedByItsReceiverIsShownAndThePageStaysUsable) {
  PrintingCenterPage page;
  show_as_window_does(page);
  bool refuse = true;
  int accepted = 0;
  QObject::connect(&page, &PrintingCenterPage::outputRequested, &page, [&] {
    // The exception is thrown inside the receiver while the page is emitting its signal. The page
    // has to catch it there; otherwise it would pass out through the button click. Its message
    // becomes the banner text as it stands.
    if (refuse) throw ValidationError("A PDF-hez célfájl szükséges.");
    ++accepted;
  });
  CapturedMessages messages;
  page.a4_actions->preview_button->click();
  EXPECT_FALSE(page.request_failure_banner->isHidden());
  EXPECT_EQ(page.request_failure_banner->text(), "A PDF-hez célfájl szükséges.");
  // The receiver captured this flag by reference, so the same connection now accepts. A request
  // that goes through must also take the old message down.
  refuse = false;
  page.a4_actions->preview_button->click();
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(page.request_failure_banner->isHidden());
}

TEST(PrintingCenterPage, ASelectionMenuStaysOpenWhenTheUserReleasesOnItsPanel) {
  PrintingCenterPage page;
  show_as_window_does(page);
  auto* menu = qobject_cast<PersistentSelectionMenu*>(page.entity_picker->menu());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), "PrintingEntityMenu");
  // popup() returns at once, unlike exec(), so the test can go on sending events to the open menu.
  menu->popup(QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  // A point 4 pixels inside the panel's top left corner, meant to hit its margin and not one of
  // its controls.
  const QPoint margin = menu->panel()->geometry().topLeft() + QPoint(4, 4);
  QTest::mouseRelease(menu, Qt::LeftButton, {}, margin);
  EXPECT_TRUE(menu->isVisible());

  // Leaving it: it stays while the pointer comes back in time, and closes once it stays out.
  QEvent leave(QEvent::Leave);
  // The cursor is placed in the middle of the menu before the leave event is sent. When the
  // closing delay runs out, the pointer is found inside and the menu must stay.
  QCursor::setPos(menu->mapToGlobal(menu->rect().center()));
  QCoreApplication::sendEvent(menu, &leave);
  // Waits three times the closing delay, so a timer that was going to close the menu has had ample
  // time to fire.
  QTest::qWait(3 * PersistentSelectionMenu::LEAVE_CLOSE_MS);
  EXPECT_TRUE(menu->isVisible());
  QCursor::setPos(menu->mapToGlobal(menu->rect().bottomRight() + QPoint(40, 40)));
  QCoreApplication::sendEvent(menu, &leave);
  // Polls in steps of 20 ms for up to 5 seconds instead of waiting a fixed time, so a slow machine
  // does not fail the test and a fast one moves on quickly.
  for (int waited = 0; menu->isVisible() && waited < 5000; waited += 20) QTest::qWait(20);
  EXPECT_FALSE(menu->isVisible());
}

TEST(PrintingCenterPage, PicturesOfTheA4AndA3Tabs) {
  // Installed before the page is built, so that the pictures show it in the application's theme.
  install_application_theme();
  PrintingCenterPage page;
  show_as_window_does(page);
  page.resize(1600, 700);
  page.show();
  // The first picture must wait until the window is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  save_screenshot(page, "printing_center_a4");
  page.mode_tabs->setCurrentIndex(1);
  page.layout_box->setCurrentIndex(page.layout_box->findData("day_overview"));
  page.day_box->setCurrentIndex(0);
  save_screenshot(page, "printing_center_a3");
  // The same A3 tab again in a narrower window, to picture the tighter arrangement.
  page.resize(1366, 700);
  save_screenshot(page, "printing_center_a3_compact");

  // The popup panels, as the user opens them.
  const struct {
    QPushButton* button;
    const char* name;
  } panels[] = {{page.context_bar->picker, "printing_center_context_menu"},
                {page.a3_settings_button, "printing_center_a3_settings"}};
  // The A3 tab is still in front here. The poster layout is chosen before the settings panel
  // opens, so the panel is pictured in the state belonging to that layout.
  page.layout_box->setCurrentIndex(page.layout_box->findData("poster_2x2"));
  for (const auto& panel : panels) {
    QMenu* menu = panel.button->menu();
    // Opens the menu at the button's lower left corner, where it would drop down on a click.
    menu->popup(panel.button->mapToGlobal(QPoint(0, panel.button->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    save_screenshot(*menu, panel.name);
    // Closed before the next one opens, so two popups never overlap in a picture.
    menu->close();
  }
  // The timetable picker serves the individual A4 output, so the first tab has to be in front
  // again before the menu is positioned by that button.
  page.mode_tabs->setCurrentIndex(0);
  QMenu* entities = page.entity_picker->menu();
  entities->popup(page.entity_picker->mapToGlobal(QPoint(0, page.entity_picker->height())));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(entities));
  save_screenshot(*entities, "printing_center_timetable_menu");
  entities->close();
}

}  // namespace
}  // namespace zorvek::testing

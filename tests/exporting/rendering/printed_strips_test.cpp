// What the printed lessons of the demonstration schools say, read back from the written PDF in
// every layout, scope and paper: a lesson printed for a teacher, a room or a subject names its
// class, however narrow its strip, and a class page or a class poster keeps each lesson's room
// whole, however many lessons share its cell.
#include "application/project/demo_catalog.h"
#include "exporting/rendering/qt_timetable_renderer.h"
#include "exporting/snapshots.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include "tests/exporting/program_fonts.h"
#include "tests/exporting/snapshot_fixture.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace zorvek {
namespace {

using namespace zorvek::testing;
using namespace Qt::StringLiterals;

struct PrintedLayout {
  const char* name;
  LayoutSettings layout;
  bool whole_scope;  // an overview of every timetable of the scope, as the printing center prints it
};

const PrintedLayout PRINTED_LAYOUTS[] = {
    {"entity_pages readable", {.fit_mode = "readable", .aggregate_mode = "entity_pages"}, false},
    {"entity_pages fit_width", {.fit_mode = "fit_width", .aggregate_mode = "entity_pages"}, false},
    {"entity_pages days_columns",
     {.fit_mode = "readable", .aggregate_mode = "entity_pages", .grid_orientation = "days_columns"}, false},
    {"week_overview", {.aggregate_mode = "week_overview"}, true},
    {"day_overview", {.aggregate_mode = "day_overview", .aggregate_day_key = 1}, true},
    {"multipage_overview", {.aggregate_mode = "multipage_overview"}, true},
    {"poster_2x2", {.aggregate_mode = "poster_2x2"}, false},
    {"matrix", {.aggregate_mode = "matrix"}, true},
};

const TimetableScope PRINTED_SCOPES[] = {TimetableScope::Classes, TimetableScope::Teachers, TimetableScope::Rooms,
                                         TimetableScope::Subjects};

const PageSettings PRINTED_PAPERS[] = {{.paper_size = "A4", .orientation = "landscape"},
                                       {.paper_size = "A3", .orientation = "landscape"}};

const char* scope_name(TimetableScope scope) {
  switch (scope) {
    case TimetableScope::Classes: return "osztályok";
    case TimetableScope::Teachers: return "tanárok";
    case TimetableScope::Rooms: return "termek";
    case TimetableScope::Subjects: return "tantárgyak";
    case TimetableScope::CurrentView: break;
  }
  return "nézet";
}

// The lessons of a timetable box by box: a lesson of several slots is a box in each.
std::vector<PrintLesson> boxes_of(const TimetablePrintViewModel& model) {
  std::vector<PrintLesson> boxes;
  for (const PrintDay& day : model.days) {
    for (const PrintSlot& slot : model.lesson_slots) {
      for (PrintLesson& lesson : model.covering(day.id, slot.id)) boxes.push_back(std::move(lesson));
    }
  }
  return boxes;
}

int most_in_one_cell(const TimetablePrintViewModel& model) {
  int most = 0;
  for (const PrintDay& day : model.days) {
    for (const PrintSlot& slot : model.lesson_slots) {
      most = std::max(most, static_cast<int>(model.covering(day.id, slot.id).size()));
    }
  }
  return most;
}

// The timetables with the densest cells first: the two that a crowded page prints smallest.
std::vector<TimetablePrintViewModel> densest(std::vector<TimetablePrintViewModel> models) {
  std::stable_sort(models.begin(), models.end(), [](const auto& left, const auto& right) {
    return most_in_one_cell(left) > most_in_one_cell(right);
  });
  models.resize(std::min<std::size_t>(models.size(), 2));
  return models;
}

// The whole text of the document, lines joined by blanks.
QString document_text(const QString& path) {
  QPdfDocument document;
  if (document.load(path) != QPdfDocument::Error::None) return {};
  QString text;
  for (int page = 0; page < document.pageCount(); ++page) text += document.getAllText(page).text() + u' ';
  return text.simplified();
}

// The text of each page, lines joined by blanks.
std::vector<QString> page_texts(const QString& path) {
  QPdfDocument document;
  if (document.load(path) != QPdfDocument::Error::None) return {};
  std::vector<QString> pages;
  for (int page = 0; page < document.pageCount(); ++page) pages.push_back(document.getAllText(page).text().simplified());
  return pages;
}

// A class name or a list of them as a strip prints it: "9.A", "1.a", "9.A,9.B", "9.A, 9.B",
// "9.A–9.B", the classes of a grade as "11.ABC", a whole grade as "9. évf.".
int class_mentions(const QString& text) {
  static const QRegularExpression CLASS_LIST(
      uR"((?<![\w.])\d{1,2}\.(?:\p{L}{1,6}|\s?évf\.)(?:(?:, ?|–)\d{1,2}\.(?:\p{L}{1,6}|\s?évf\.))*(?!\w))"_s);
  int count = 0;
  for (auto match = CLASS_LIST.globalMatch(text); match.hasNext(); match.next()) ++count;
  return count;
}

// How often the room's name or code stands whole in the text.
int whole_mentions(const QString& text, const QString& name) {
  int count = 0;
  for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
    const qsizetype end = at + name.size();
    if (end < text.size() && text[end].isLetterOrNumber()) continue;
    if (at > 0 && text[at - 1].isLetterOrNumber()) continue;
    ++count;
  }
  return count;
}

TEST(PrintedStrips, EveryLayoutScopeAndPaperNamesTheClassOfALessonAndKeepsTheRoomOnClassPagesAndPosters) {
  use_program_fonts();
  QTemporaryDir folder;
  int file = 0;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    const ExportSnapshot snapshot = build_export_snapshot(demo::build_catalogue_demo(descriptor.key));
    for (const TimetableScope scope : PRINTED_SCOPES) {
      const std::vector<TimetablePrintViewModel> all = build_timetable_print_view_models(
          snapshot, plan_of({.kind = ExportKind::Pdf, .scope = scope, .output_path = "x.pdf"}));
      ASSERT_FALSE(all.empty());
      const std::vector<TimetablePrintViewModel> crowded = densest(all);
      for (const PrintedLayout& printed : PRINTED_LAYOUTS) {
        const std::vector<TimetablePrintViewModel>& models = printed.whole_scope ? all : crowded;
        for (const PageSettings& paper : PRINTED_PAPERS) {
          SCOPED_TRACE(descriptor.key.toStdString() + " · " + scope_name(scope) + " · " + printed.name + " · " +
                       paper.paper_size.toStdString());
          const QString path = folder.filePath(u"%1.pdf"_s.arg(++file));
          const bool poster = printed.layout.aggregate_mode == u"poster_2x2";
          PrintRenderStats stats;
          {
            QPdfWriter writer(path);
            writer.setResolution(300);
            stats = QtTimetableRenderer().render(writer, models, {.page = paper, .layout = printed.layout});
          }
          const QString text = document_text(path);
          ASSERT_FALSE(text.isEmpty());
          if (scope != TimetableScope::Classes) {
            // Every lesson that starts on the pages names at least one class (or list of classes).
            EXPECT_GE(class_mentions(text), stats.lessons);
            continue;
          }
          if (printed.layout.aggregate_mode != u"entity_pages" && !poster) continue;
          std::map<QString, int> boxes_by_room;
          std::map<QString, QString> code_of_room;
          for (const TimetablePrintViewModel& model : models) {
            for (const PrintLesson& lesson : boxes_of(model)) {
              if (lesson.room == u"—") continue;
              ++boxes_by_room[lesson.room];
              code_of_room[lesson.room] = lesson.room_code;
            }
          }
          // Each of a poster's sheets draws the whole poster under its own clip, so each sheet
          // holds every room of the poster as often as its boxes do. A poster's column may be
          // narrower than a room's name alone: there the room stands by its code.
          const std::vector<QString> texts = poster ? page_texts(path) : std::vector<QString>{text};
          for (std::size_t sheet = 0; sheet < texts.size(); ++sheet) {
            for (const auto& [room, boxes] : boxes_by_room) {
              const QString& code = code_of_room[room];
              const int by_code = poster && !code.isEmpty() ? whole_mentions(texts[sheet], code) : 0;
              EXPECT_GE(whole_mentions(texts[sheet], room) + by_code, boxes)
                  << room.toStdString() << " · " << sheet + 1 << ". lap";
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zorvek

/*
 * Turns timetable models into the data of matrix pages, with rows of timetables against columns of
 * weekday and lesson number, and into the short texts of their cells; nothing is painted here. The
 * page builders gather the columns of a group of models, size each row by its busiest cell, cut
 * the result into pages and number them once all are collected. A column holds no slot or day id,
 * so every cell lookup translates it into the ids of the model on that row. The text functions are
 * independent of paging and work from a single lesson and the scope of its row. No state is kept
 * between calls.
 */
#include "exporting/rendering/matrix_pages.h"

#include "domain/text_rules.h"
#include "exporting/layouts/page_numbers.h"
#include "exporting/rendering/page_frame.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <set>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

using ColumnKey = std::pair<int, int>;

// The distinct (weekday, lesson number) columns of the models, labelled by their first producer.
std::vector<MatrixColumn> columns_of(const std::vector<TimetablePrintViewModel>& models, std::optional<int> weekday,
                                     bool with_day_names) {
  // The map does two jobs: its key order sorts the columns by weekday and then lesson number,
  // whatever the order of the models, and try_emplace leaves an existing label alone, so a later
  // model with another name for the same lesson number adds no second column.
  std::map<ColumnKey, QString> labels;
  for (const TimetablePrintViewModel& model : models) {
    for (const PrintDay& day : model.days) {
      if (weekday && day.weekday_key != *weekday) continue;
      for (const PrintSlot& slot : model.lesson_slots) {
        labels.try_emplace({day.weekday_key, slot.lesson_number},
                           with_day_names ? day.name + u'\n' + slot.label : slot.label);
      }
    }
  }
  std::vector<MatrixColumn> columns;
  for (const auto& [key, label] : labels) columns.push_back({.weekday_key = key.first, .lesson_number = key.second, .label = label});
  return columns;
}

// Counts the lessons in the fullest single cell of the row, not their sum over the row: cells of
// 1, 3 and 2 lessons give 3. Without columns or lessons it is 0, which callers raise to 1 so that
// an empty row still has a height.
int busiest(const TimetablePrintViewModel& model, const std::vector<MatrixColumn>& columns) {
  int most = 0;
  for (const MatrixColumn& column : columns) most = std::max(most, static_cast<int>(matrix_cell(model, column).size()));
  return most;
}

// The first row's scope decides for the whole page. No rows, like the current view, leads to the
// neutral words after the switch.
QString scope_word(const std::vector<MatrixRow>& rows, bool title) {
  const TimetableScope scope = rows.empty() ? TimetableScope::CurrentView : rows.front().model.scope;
  switch (scope) {
    case TimetableScope::Classes: return title ? u"Összes osztály"_s : u"Osztály"_s;
    case TimetableScope::Teachers: return title ? u"Összes tanár"_s : u"Tanár"_s;
    case TimetableScope::Rooms: return title ? u"Összes terem"_s : u"Terem"_s;
    case TimetableScope::Subjects: return title ? u"Összes tantárgy"_s : u"Tantárgy"_s;
    case TimetableScope::CurrentView: break;
  }
  return title ? u"Órarendek"_s : u"Elem"_s;
}

// Drops both empty parts and the "—" placeholder before joining, so that no separator stands
// beside a missing teacher or room.
QString joined_parts(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.isEmpty() && part != u"—") kept << part;
  }
  return kept.join(u" · "_s);
}

// A group's own name as short as it reads: a name of several words by their initials, its
// numbers and its short capitals whole ("angol 2" → "A2", "lány testnevelés" → "LT", "VF (6)"
// → "VF6"), a single word as a short title.
QString compact_group_name(const QString& name) {
  // A hyphen counts as a word break, so "angol-haladó" has two words and becomes "AH".
  const QStringList words = QString(name).replace(u'-', u' ').split(u' ', Qt::SkipEmptyParts);
  if (words.size() < 2) return compact_lesson_title(name);
  QString initials;
  for (const QString& word : words) {
    // Punctuation goes first, so that "(6)" is recognised as the number 6 and kept whole; a word
    // of punctuation alone ends up empty and adds nothing.
    QString bare;
    for (const QChar character : word) {
      if (character.isLetterOrNumber()) bare += character;
    }
    bool number = false;
    bare.toInt(&number);
    const QString folded = case_folded(bare);
    // Numbers and short capitals are tested before the articles and "és" are dropped, so a group
    // letter "A" survives while the article "a" does not.
    if (number || (bare.size() <= 3 && bare == bare.toUpper())) {
      initials += bare;
    } else if (folded != u"a" && folded != u"az" && folded != u"és") {
      initials += bare.left(1).toUpper();
    }
  }
  return initials;
}

// Whom the lesson is for, shortened for a narrow cell: the classes in their short form
// ("11.ABC", "9. évf.") and the group each on its own, so that a group keeps its classes before
// it. A group whose name holds its classes ("9.A angol 1", "9.A–9.B lány testnevelés") is
// shortened without them ("9.A A1", "9.AB LT"): shortened with them, the class would become a
// bare digit ("9A1").
QString compact_audience(const PrintLesson& lesson, bool with_group) {
  // Without a class list there is nothing to separate the group from, so the whole name is
  // shortened as one and with_group has no effect.
  if (lesson.group_classes.isEmpty()) return compact_lesson_title(lesson.class_or_group);
  QStringList classes;
  // The group's own name is what remains of the full name once the classes are cut out. Each is
  // replaced by a space rather than by nothing, so that the words around it do not run together.
  QString rest = lesson.class_or_group;
  for (const QString& name : lesson.group_classes.split(u", "_s)) {
    classes << compact_lesson_title(name);
    rest.replace(name, u" "_s, Qt::CaseInsensitive);
  }
  if (!lesson.group_classes_short.isEmpty()) {
    // The ready short form replaces the whole list built above, not single entries of it.
    classes = QStringList{lesson.group_classes_short};
    // A group named by its grade ("10. évf. angol 1") says the grade once, in the classes.
    for (const QString& part : lesson.group_classes_short.split(u',')) {
      if (part.endsWith(u" évf."_s)) rest.replace(part, u" "_s, Qt::CaseInsensitive);
    }
  }
  // Cutting the classes out leaves their separators behind: "9.A–9.B lány testnevelés" is now "–
  // lány testnevelés". Both ends are stripped, while a hyphen inside the group's name stays.
  static const QString SEPARATORS = u" –-,/·"_s;
  rest = rest.simplified();
  while (!rest.isEmpty() && SEPARATORS.contains(rest.front())) rest = rest.mid(1).trimmed();
  while (!rest.isEmpty() && SEPARATORS.contains(rest.back())) rest.chop(1);
  // A group named only by its classes and its subject adds nothing to the strip's subject.
  const QString folded_rest = case_folded(rest.simplified());
  // An emptied rest gives an empty group name below, and the result is then the class list alone,
  // with no trailing space.
  if (folded_rest == case_folded(lesson.subject) || folded_rest == case_folded(lesson.title)) rest.clear();
  const QString group = compact_group_name(rest.simplified());
  // The classes stay one word ("9. évf."), so that a strip's line never breaks inside them.
  const QString class_list = classes.join(u',').replace(u' ', QChar::Nbsp);
  // With classes "9.A" and rest "angol 1" this gives "9.A A1", or "9.A" when the group is not
  // wanted. The space before the group is an ordinary one, so a line may break there but not
  // within the classes.
  return group.isEmpty() || !with_group ? class_list : class_list + u' ' + group;
}

}  // namespace

// Splits the models by the first key that is not empty: the print group, then the profile, then
// one shared group for models with neither. Groups come in the order of their first model, and
// models keep their order within a group.
std::vector<std::vector<TimetablePrintViewModel>> group_print_models(const std::vector<TimetablePrintViewModel>& models) {
  std::vector<std::vector<TimetablePrintViewModel>> groups;
  QHash<QString, std::size_t> index_of;
  for (const TimetablePrintViewModel& model : models) {
    const QString key = !model.print_group_key.isEmpty() ? model.print_group_key
                        : !model.profile_id.isEmpty() ? model.profile_id
                                                      : u"project"_s;
    auto found = index_of.constFind(key);
    if (found == index_of.constEnd()) {
      // The new group's index is the size before it is appended, so this insert must come before
      // emplace_back. The hash holds indexes because growing the vector may move the groups.
      found = index_of.insert(key, groups.size());
      groups.emplace_back();
    }
    groups[*found].push_back(model);
  }
  return groups;
}

// Finds the model's own slot for the column's lesson number; the first match wins, and an empty id
// means that this timetable has no such lesson.
QString matrix_slot_id(const TimetablePrintViewModel& model, const MatrixColumn& column) {
  const auto slot = std::find_if(model.lesson_slots.begin(), model.lesson_slots.end(), [&](const PrintSlot& candidate) {
    return candidate.lesson_number == column.lesson_number;
  });
  return slot == model.lesson_slots.end() ? QString() : slot->id;
}

std::vector<PrintLesson> matrix_cell(const TimetablePrintViewModel& model, const MatrixColumn& column) {
  const auto day = std::find_if(model.days.begin(), model.days.end(),
                                [&](const PrintDay& candidate) { return candidate.weekday_key == column.weekday_key; });
  const QString slot_id = matrix_slot_id(model, column);
  // A column comes from the group as a whole, so a single model may lack its day or slot; its cell
  // is then simply empty.
  if (day == model.days.end() || slot_id.isEmpty()) return {};
  return model.covering(day->id, slot_id);
}

QString overview_scope_title(const std::vector<MatrixRow>& rows) { return scope_word(rows, true); }
QString overview_entity_header(const std::vector<MatrixRow>& rows) { return scope_word(rows, false); }

MatrixPage build_overview_matrix(const std::vector<TimetablePrintViewModel>& group, const LayoutSettings& layout,
                                 std::optional<int> day_key) {
  // An unset day means the whole week. The argument goes before the layout's day, and both count
  // only in the day overview, so a day_key passed in another mode is ignored.
  std::optional<int> selected;
  if (layout.aggregate_mode == u"day_overview") {
    if (day_key) {
      selected = day_key;
    } else if (layout.aggregate_day_key > 0) {
      selected = layout.aggregate_day_key;
    }
  }
  MatrixPage page{.columns = columns_of(group, selected, false)};
  for (const TimetablePrintViewModel& model : group) {
    // The busiest cell is taken over this page's columns only, so on a one-day page a crowded cell
    // of another day does not make the row taller.
    page.rows.push_back({.model = model, .lesson_limit = std::max(1, busiest(model, page.columns))});
  }
  if (!selected) {
    page.title_suffix = u"teljes hét"_s;
  } else {
    // The number is a fallback, such as "6. nap", for a day that no model of the group has;
    // otherwise the first model with the day supplies its name.
    page.title_suffix = u"%1. nap"_s.arg(*selected);
    for (const TimetablePrintViewModel& model : group) {
      const auto day = std::find_if(model.days.begin(), model.days.end(),
                                    [&](const PrintDay& candidate) { return candidate.weekday_key == *selected; });
      if (day != model.days.end()) {
        page.title_suffix = day->name;
        break;
      }
    }
  }
  return page;
}

std::vector<MatrixPage> build_overview_pages(const std::vector<TimetablePrintViewModel>& models,
                                             const LayoutSettings& layout) {
  std::vector<MatrixPage> pages;
  for (const auto& group : group_print_models(models)) {
    if (layout.aggregate_mode != u"day_overview") {
      pages.push_back(build_overview_matrix(group, layout));
    } else if (layout.aggregate_day_key > 0) {
      pages.push_back(build_overview_matrix(group, layout, layout.aggregate_day_key));
    } else {
      // With no day fixed, each weekday found in any model of the group gets its own page, in
      // ascending order and without duplicates. A group without days yields no page here.
      std::set<int> weekdays;
      for (const TimetablePrintViewModel& model : group) {
        for (const PrintDay& day : model.days) weekdays.insert(day.weekday_key);
      }
      for (const int weekday : weekdays) pages.push_back(build_overview_matrix(group, layout, weekday));
    }
  }
  number_pages(pages);
  return pages;
}

std::vector<MatrixPage> build_multipage_overview_pages(const std::vector<TimetablePrintViewModel>& models,
                                                       const LayoutSettings& layout) {
  std::vector<MatrixPage> pages;
  for (const auto& group : group_print_models(models)) {
    const MatrixPage whole = build_overview_matrix(group, layout);
    // The columns are already sorted by weekday, so collecting each key on first sight keeps the
    // days in order.
    std::vector<int> weekdays;
    for (const MatrixColumn& column : whole.columns) {
      if (std::find(weekdays.begin(), weekdays.end(), column.weekday_key) == weekdays.end()) weekdays.push_back(column.weekday_key);
    }
    const auto halves = [](std::size_t count) {
      // The first half takes the odd one: 5 days split into 3 and 2. A count of 1 leaves the
      // second half empty, and 0 leaves both empty; the from < to tests skip such halves.
      const std::size_t first = std::max<std::size_t>(1, (count + 1) / 2);
      return std::pair(std::min(first, count), count);
    };
    std::vector<std::vector<int>> day_parts;
    const auto [day_cut, day_total] = halves(weekdays.size());
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>(0, day_cut), std::pair(day_cut, day_total)}) {
      if (from < to) day_parts.emplace_back(weekdays.begin() + static_cast<std::ptrdiff_t>(from),
                                            weekdays.begin() + static_cast<std::ptrdiff_t>(to));
    }
    // One empty part stands in when there are no days, so that the loops below still produce a
    // page for the group.
    if (day_parts.empty()) day_parts.emplace_back();
    std::vector<std::vector<MatrixRow>> row_parts;
    const auto [row_cut, row_total] = halves(whole.rows.size());
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>(0, row_cut), std::pair(row_cut, row_total)}) {
      if (from < to) row_parts.emplace_back(whole.rows.begin() + static_cast<std::ptrdiff_t>(from),
                                            whole.rows.begin() + static_cast<std::ptrdiff_t>(to));
    }
    if (row_parts.empty()) row_parts.emplace_back();
    // Sections are counted within one group and run through the days first: with 5 days and 9
    // rows, sections 1 and 2 show rows 1 to 5 and sections 3 and 4 the other four.
    const int sections = static_cast<int>(day_parts.size() * row_parts.size());
    int section = 0;
    for (const std::vector<MatrixRow>& rows : row_parts) {
      for (const std::vector<int>& days : day_parts) {
        MatrixPage page{.rows = rows, .title_suffix = u"részletes heti áttekintő"_s,
                        .section_number = ++section, .section_count = sections};
        for (const MatrixColumn& column : whole.columns) {
          if (std::find(days.begin(), days.end(), column.weekday_key) != days.end()) page.columns.push_back(column);
        }
        pages.push_back(std::move(page));
      }
    }
  }
  number_pages(pages);
  return pages;
}

std::vector<MatrixPage> paginate_matrix(const std::vector<TimetablePrintViewModel>& group, int max_columns,
                                        int max_row_units, int max_lessons_per_segment) {
  if (group.empty()) return {};
  // Each column is labelled with its day's name, since a page may begin in the middle of a day.
  const std::vector<MatrixColumn> columns = columns_of(group, std::nullopt, true);
  std::vector<std::vector<MatrixColumn>> column_groups;
  const auto step = static_cast<std::size_t>(std::max(1, max_columns));
  for (std::size_t first = 0; first < columns.size(); first += step) {
    column_groups.emplace_back(columns.begin() + static_cast<std::ptrdiff_t>(first),
                               columns.begin() + static_cast<std::ptrdiff_t>(std::min(columns.size(), first + step)));
  }
  if (column_groups.empty()) column_groups.emplace_back();
  std::vector<MatrixPage> pages;
  for (const std::vector<MatrixColumn>& page_columns : column_groups) {
    std::vector<MatrixRow> segments;
    for (const TimetablePrintViewModel& model : group) {
      // Measured anew for each set of columns, so the same timetable may need several segments on
      // one page and a single one on another.
      const int lessons = busiest(model, page_columns);
      // Rounds up: 7 lessons at 3 per segment make 3 parts, with offsets 0, 3, 6 and limits 3, 3,
      // 1. A timetable without lessons still gets one part of one unit, so its row is not lost.
      // The segment size is a divisor and must be at least 1.
      const int parts = std::max(1, (lessons + max_lessons_per_segment - 1) / max_lessons_per_segment);
      for (int part = 0; part < parts; ++part) {
        const int offset = part * max_lessons_per_segment;
        const int limit = std::max(1, std::min(max_lessons_per_segment, lessons - offset));
        segments.push_back({.model = model, .lesson_offset = offset, .lesson_limit = limit, .row_units = limit,
                            .continuation_index = part + 1, .continuation_count = parts});
      }
    }
    std::vector<MatrixRow> current;
    int units = 0;
    for (MatrixRow& segment : segments) {
      // Segments are never divided further, so with a limit of 10 units, heights of 4, 4 and 3 put
      // the third on a new page. The test for an empty page lets a segment taller than the limit
      // have a page to itself instead of pushing out an empty one first.
      if (!current.empty() && units + segment.row_units > max_row_units) {
        pages.push_back({.columns = page_columns, .rows = std::move(current)});
        // The vector was just moved from, so it is cleared to a known empty state before it is
        // filled again.
        current.clear();
        units = 0;
      }
      units += segment.row_units;
      current.push_back(std::move(segment));
    }
    if (!current.empty()) pages.push_back({.columns = page_columns, .rows = std::move(current)});
  }
  number_pages(pages);
  return pages;
}

QString overview_lesson_text(const PrintLesson& lesson, TimetableScope scope, OverviewDetailOrder order) {
  // The order matters only on rows of classes and subjects, where both details are shown; a
  // teacher's or room's row leaves out what the row itself already names.
  const QStringList teacher_and_room = order == OverviewDetailOrder::RoomFirst ? QStringList{lesson.room, lesson.teacher}
                                                                                 : QStringList{lesson.teacher, lesson.room};
  QStringList context;
  switch (scope) {
    case TimetableScope::Classes: context = teacher_and_room; break;
    case TimetableScope::Teachers: context = {lesson.room}; break;
    case TimetableScope::Rooms: context = {lesson.teacher}; break;
    case TimetableScope::Subjects: context = teacher_and_room; break;
    case TimetableScope::CurrentView: break;
  }
  context << week_marker(lesson.week_label);
  // Whom the lesson is for leads on a teacher's, room's or subject's row: a strip too low for
  // its second line still names the class.
  QStringList lines;
  if (scope == TimetableScope::Classes || scope == TimetableScope::CurrentView) {
    lines << lesson.title << joined_parts(context);
  } else {
    lines << joined_parts({lesson.audience(), lesson.title}) << joined_parts(context);
  }
  // An empty QString equals a null one, so this removes the second line whenever no detail was
  // left to join.
  lines.removeAll(QString());
  return lines.join(u'\n');
}

QStringList matrix_lesson_parts(const PrintLesson& lesson, TimetableScope scope) {
  // Nothing is filtered here: a missing teacher, room or week marker stays in the list as it is,
  // so the position of a part depends on the scope alone.
  QStringList parts{lesson.title};
  switch (scope) {
    case TimetableScope::Teachers: parts << lesson.audience() << lesson.room; break;
    case TimetableScope::Rooms: parts << lesson.audience() << lesson.teacher; break;
    case TimetableScope::Subjects: parts << lesson.audience() << lesson.teacher << lesson.room; break;
    case TimetableScope::Classes:
    case TimetableScope::CurrentView: parts << lesson.teacher << lesson.room; break;
  }
  parts << week_marker(lesson.week_label);
  return parts;
}

QString short_subject_name(const PrintLesson& lesson) {
  return lesson.subject_code.isEmpty() ? compact_lesson_title(lesson.title) : lesson.subject_code;
}

QString compact_overview_lesson_text(const PrintLesson& lesson, TimetableScope scope, SubjectForm form,
                                     bool with_group) {
  // The long form only tidies the spaces; the short one prefers the subject's code and falls back
  // on the shortened title.
  const QString title = form == SubjectForm::Long ? lesson.title.simplified() : short_subject_name(lesson);
  const QString target = compact_audience(lesson, with_group);
  QStringList lines;
  if (scope == TimetableScope::Subjects) {
    // A subject's row already names the subject, so the audience takes the title's place, and the
    // title returns only when there is no audience to show.
    lines << (target.isEmpty() ? title : target);
  } else {
    lines << title;
    if ((scope == TimetableScope::Teachers || scope == TimetableScope::Rooms) && !target.isEmpty()) lines << target;
  }
  // Only the first character of the week marker fits a narrow strip, and it gets a line of its
  // own.
  if (const QString marker = week_marker(lesson.week_label); !marker.isEmpty()) lines << marker.left(1);
  return lines.join(u'\n');
}

QString compact_lesson_title(const QString& text) {
  const QString collapsed = text.simplified();
  // Up to seven characters stay whole, which keeps short class names such as "11.ABC" readable.
  if (collapsed.size() <= 7) return collapsed;
  QStringList words;
  for (const QString& word : QString(collapsed).replace(u'-', u' ').split(u' ', Qt::SkipEmptyParts)) {
    const QString folded = case_folded(word);
    if (folded != u"a" && folded != u"az" && folded != u"és") words << word;
  }
  // Initials need at least two words after the articles and "és" are gone, and stop at five:
  // "Magyar nyelv és irodalom" becomes "MNI". A long single word is cut instead, "Matematika" to
  // "Matem.".
  if (words.size() >= 2) {
    QString initials;
    for (qsizetype index = 0; index < std::min<qsizetype>(5, words.size()); ++index) initials += words[index].left(1).toUpper();
    return initials;
  }
  return collapsed.left(5) + u'.';
}

}  // namespace zorvek

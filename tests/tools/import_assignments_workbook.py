# Writes a KRÉTA teaching-assignment matrix (class names merged over their group columns,
# group names below, one row per teacher and subject) from the lesson cards of a
# demonstration project, a copy of that project without its cards, placements, structures and
# rules, and the expected weekly half lessons per class and subject.
# Usage: python3 import_assignments_workbook.py DEMO WORK
import openpyxl, shutil, sqlite3, sys
from openpyxl.utils import get_column_letter
demo, work = sys.argv[1], sys.argv[2]
blank = f'{work}/blank.zorvek'
shutil.copyfile(demo, blank)
source = sqlite3.connect(demo)
q = lambda sql: source.execute(sql).fetchall()
classes = {i: (n, o) for i, n, o in q('select id, name, sort_order from classes')}
groups = {i: n for i, n in q('select id, name from groups')}
teachers = {i: n for i, n in q('select id, name from teachers')}
subjects = {i: n for i, n in q('select id, name from subjects')}
units, expected = {}, {}
for teacher, subject, school_class, group, weight in q('select teacher_id, subject_id, class_id, group_id, weekly_weight_half_units from lesson_cards'):
    key = (teachers[teacher], subjects[subject], school_class, group)
    units[key] = units.get(key, 0) + weight
    pair = (classes[school_class][0], subjects[subject])
    expected[pair] = expected.get(pair, 0) + weight
columns = sorted({(k[2], k[3]) for k in units}, key=lambda c: (classes[c[0]][1], classes[c[0]][0], '' if c[1] is None else groups[c[1]]))
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Tantárgyfelosztás'
first, total = 4, 4 + len(columns)
sheet.cell(3, 1, 'Tanár'); sheet.cell(3, 2, 'Tantárgy'); sheet.cell(3, total, 'Összesen')
sheet.cell(1, total, 'Osztály'); sheet.cell(2, total, 'Csoport')
start = 0
for index, (school_class, group) in enumerate(columns + [(None, None)]):
    if index == len(columns) or (index > 0 and school_class != columns[index - 1][0]):
        sheet.cell(1, first + start, classes[columns[start][0]][0])
        if index - 1 > start:
            sheet.merge_cells(start_row=1, start_column=first + start, end_row=1, end_column=first + index - 1)
        start = index
    if index < len(columns) and group is not None:
        sheet.cell(2, first + index, groups[group])
rows = sorted({(k[0], k[1]) for k in units})
for row, (teacher, subject) in enumerate(rows, start=4):
    sheet.cell(row, 1, teacher); sheet.cell(row, 2, subject)
    for index, column in enumerate(columns):
        weight = units.get((teacher, subject) + column)
        if weight:
            sheet.cell(row, first + index, weight // 2 if weight % 2 == 0 else weight / 2)
book.save(f'{work}/tantargyfelosztas.xlsx')
target = sqlite3.connect(blank)
for table in ['placements', 'lesson_structure_occurrences', 'lesson_structures', 'lesson_card_teachers', 'lesson_card_rooms',
              'lesson_card_classes', 'lesson_cards', 'rule_teachers', 'rule_classes', 'rule_groups', 'rule_subjects', 'rule_rooms',
              'rule_schedule_profiles', 'timetable_rules', 'check_issue_suppressions']:
    target.execute(f'delete from {table}')
target.commit()
with open(f'{work}/expected.txt', 'w') as out:
    for (school_class, subject), weight in sorted(expected.items()):
        out.write(f'{school_class}|{subject}|{weight}\n')

"""The weekly timetable of a project file as KRÉTA's Excel import page exports it, the
fingerprint of a project's placements by name, and a workbook without the custom properties
that the program's own export keeps, for the developer tool's timetable import test.

  kreta_weekly_timetable.py write PROJECT WORKBOOK   writes the "Órarend" workbook of PROJECT
  kreta_weekly_timetable.py placements PROJECT       prints the fingerprint of its placements
  kreta_weekly_timetable.py strip-custom-properties WORKBOOK OUT
                                                     copies the workbook without custom properties

KRÉTA lists one row per class and lesson slot: a lesson of several slots gives a row for
each slot, and a group lesson names the group together with each of its classes.
"""

import hashlib
import json
import re
import sqlite3
import sys
import zipfile

import openpyxl

HEADERS = ["Hetirend", "Nap", "Óra (adott napon belül)", "Osztály", "Csoport", "Tantárgy", "Tanár", "Helyiség"]
WEEKS = {"every": "Minden héten", "A": "Hét A", "B": "Hét B"}
DAYS = ["Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Vasárnap"]


def minutes(clock):
    hours, _, rest = clock.partition(":")
    return int(hours) * 60 + int(rest)


def ordered_lesson_slots(db):
    """The active lesson slots of each schedule profile in the order of their times."""
    slots = {}
    rows = db.execute(
        "SELECT schedule_profile_id, id, lesson_number, start_time, end_time, sort_order FROM bell_periods "
        "WHERE slot_type = 'lesson' AND active = 1")
    for profile, slot_id, number, start, end, order in rows:
        slots.setdefault(profile, []).append((minutes(start), order, minutes(end), slot_id, number))
    return {profile: [(slot_id, number) for *_, slot_id, number in sorted(found)] for profile, found in slots.items()}


def names(db, table):
    return dict(db.execute(f"SELECT id, name FROM {table}"))


def occupied_rows(path):
    """One (week, weekday, lesson number, class, group, subject, teacher, room) per class of
    every placed card and every slot it occupies."""
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    slots = ordered_lesson_slots(db)
    classes, groups, subjects, teachers, rooms = (
        names(db, table) for table in ("classes", "groups", "subjects", "teachers", "rooms"))
    card_classes = {}
    for card, class_id in db.execute("SELECT lesson_card_id, class_id FROM lesson_card_classes ORDER BY sort_order"):
        card_classes.setdefault(card, []).append(classes[class_id])
    days = {day: (weekday, profile)
            for day, weekday, profile in db.execute("SELECT id, weekday_key, schedule_profile_id FROM teaching_days")}
    rows = []
    placed = db.execute(
        "SELECT c.id, c.week_mode, c.duration_units, c.subject_id, c.teacher_id, c.group_id, c.room_id, "
        "p.teaching_day_id, p.bell_period_id FROM lesson_cards c JOIN placements p ON p.lesson_card_id = c.id")
    for card, week, duration, subject, teacher, group, room, day, start in placed:
        weekday, profile = days[day]
        ordered = slots[profile]
        first = [slot_id for slot_id, _ in ordered].index(start)
        for _, number in ordered[first:first + duration]:
            for class_name in card_classes[card]:
                rows.append((week, weekday, number, class_name, groups.get(group, ""), subjects[subject],
                             teachers[teacher], rooms.get(room, "")))
    db.close()
    return sorted(rows), sorted(classes.values())


def write(project, workbook_path):
    rows, class_names = occupied_rows(project)
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Órarend"
    sheet.append(HEADERS)
    for week, weekday, number, class_name, group, subject, teacher, room in rows:
        sheet.append([WEEKS[week], DAYS[weekday - 1], number, class_name, group, subject, teacher, room])
    # The lookup sheets of KRÉTA's export; the import reads only the classes.
    lookups = {"Hetirend": list(WEEKS.values()), "Nap": DAYS, "Osztály": class_names}
    for column, title in ((4, "Csoport"), (5, "Tantárgy"), (6, "Tanár"), (7, "Helyiség")):
        lookups[title] = sorted({row[column] for row in rows if row[column]})
    for title, values in lookups.items():
        lookup = book.create_sheet(title)
        for value in values:
            lookup.append([value])
    book.save(workbook_path)
    print(f"rows: {len(rows)}")


def placements(project):
    rows, class_names = occupied_rows(project)
    groups = {}
    for row in rows:
        if row[4]:
            groups.setdefault(row[4], set()).add(row[3])
    digest = hashlib.sha256(json.dumps({
        "rows": rows,
        "classes": class_names,
        "groups": sorted((group, sorted(members)) for group, members in groups.items()),
    }, ensure_ascii=False).encode("utf-8")).hexdigest()
    print(f"placements: {len(rows)} {digest}")


def strip_custom_properties(workbook_path, stripped_path):
    """Copies the workbook without its custom document properties, as a workbook that another
    program wrote comes: the part, its relationship and its content type are left out."""
    with zipfile.ZipFile(workbook_path) as source, zipfile.ZipFile(stripped_path, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            if item.filename == "docProps/custom.xml":
                continue
            data = source.read(item.filename)
            if item.filename == "_rels/.rels":
                data = re.sub(rb'<Relationship [^>]*Target="docProps/custom.xml"/>', b"", data)
            elif item.filename == "[Content_Types].xml":
                data = re.sub(rb'<Override PartName="/docProps/custom.xml"[^>]*/>', b"", data)
            target.writestr(item, data)
    print("stripped")


if __name__ == "__main__":
    {"write": write, "placements": placements, "strip-custom-properties": strip_custom_properties}[sys.argv[1]](
        *sys.argv[2:])

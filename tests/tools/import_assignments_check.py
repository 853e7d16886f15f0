# Compares the weekly half lessons per class and subject of an imported project with the
# expected ones, and checks that every card is owned by the import batch.
# Usage: python3 import_assignments_check.py PROJECT EXPECTED
import sqlite3, sys
imported, expected_file = sys.argv[1], sys.argv[2]
db = sqlite3.connect(imported)
actual = {}
for school_class, subject, weight, kind in db.execute('select c.name, s.name, l.weekly_weight_half_units, l.import_contract_kind from lesson_cards l join classes c on c.id = l.class_id join subjects s on s.id = l.subject_id'):
    if not kind or not kind.startswith('KRETA_TEACHING_ASSIGNMENTS@'):
        sys.exit('a card without the batch ownership')
    actual[f'{school_class}|{subject}'] = actual.get(f'{school_class}|{subject}', 0) + weight
expected = {}
for line in open(expected_file, encoding='utf-8'):
    school_class, subject, weight = line.rstrip('\n').split('|')
    expected[f'{school_class}|{subject}'] = int(weight)
if actual != expected:
    missing = sorted(set(expected.items()) ^ set(actual.items()))[:10]
    sys.exit(f'weekly hours differ: {missing}')
print(f'weekly hours equal for {len(expected)} class and subject pairs')

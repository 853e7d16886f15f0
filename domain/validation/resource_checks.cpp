// Stages 5 to 9 and 11: sites, travel times, branches, colours, classes, groups, rooms and
// teachers.
#include "domain/colors.h"
#include "domain/hungarian_article.h"
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"
#include "domain/validation/stages.h"
#include "domain/validation/validation_support.h"

#include <algorithm>

namespace zorvek::validation {
namespace {

// Every branch–site link as a searchable pair.
TextSet branch_site_links(const ProjectAggregate& project) {
  // Repeated links merge into one key, which check_sites_and_branches uses to detect them by size.
  TextSet links;
  for (const EducationBranchSite& link : project.education_branch_sites) {
    links.insert(joined_key({link.education_branch_id, link.site_id}));
  }
  return links;
}

// Folded names and codes of active records per scope; a repeat of either is refused.
class ScopedNamesAndCodes {
 public:
  // Both keys are tested before either is stored, so a refused record leaves the sets as they
  // were. Within one scope "5A" and "5a" collide, and a new name does not excuse a repeated code.
  bool add(const QString& scope, const QString& name, const QString& code) {
    QString name_key = joined_key({scope, case_folded(name)});
    QString code_key = joined_key({scope, case_folded(code)});
    if (names_.contains(name_key) || codes_.contains(code_key)) return false;
    names_.insert(std::move(name_key));
    codes_.insert(std::move(code_key));
    return true;
  }

 private:
  TextSet names_;
  TextSet codes_;
};

// Tells two failures apart: a mode or value that cannot be read, and one that can be read but is
// not stored in its normal form.
void check_entity_colour(const QString& mode, const QString& value, const char* label) {
  const std::optional<QString> normal_mode = parse_color_mode(mode);
  const std::optional<QString> normal_value = parse_hex_color(value);
  if (!normal_mode || !normal_value) {
    const QString name = QString::fromUtf8(label);
    // When both mode and value are unreadable, the message gives the reason for the mode.
    throw ValidationError(QStringLiteral("%1 %2 színe érvénytelen: %3")
                              .arg(hungarian_article(name, true), name,
                                   normal_mode ? HEX_COLOR_REFUSED : COLOR_MODE_REFUSED));
  }
  // The parsers return the normal form, so any difference means the stored text was written
  // without passing through them. It is refused here, not corrected.
  if (*normal_mode != mode || *normal_value != value) {
    const QString name = QString::fromUtf8(label);
    throw ValidationError(QStringLiteral("%1 %2 színe nem normalizált #RRGGBB érték.").arg(hungarian_article(name, true), name));
  }
}

}  // namespace

// Each group of records is compared with the ones checked before it. The institution must be
// present, as its id is read without a test.
void check_sites_and_branches(const ProjectAggregate& project) {
  const QString& institution_id = project.institution->id;

  TextSet site_names;
  for (const auto& [key, site] : project.sites) {
    check_institution_record(key, site, institution_id, "A feladatellátási hely azonosítója sérült.",
                             "A feladatellátási hely más intézményhez tartozik.");
    check_nocase_unique_name(site_names, site.name, QStringLiteral("Feladatellátási hely neve"),
                             "A feladatellátási helyek neve legyen egyedi.");
  }

  // Direction counts: the way from one site to another and the way back are two records and may
  // have different times. Only the same direction given twice is refused.
  TextSet directed_pairs;
  for (const auto& [key, travel] : project.site_travel_times) {
    if (key != travel.id) fail("Az utazási idő azonosítója sérült.");
    if (!project.sites.contains(travel.from_site_id) || !project.sites.contains(travel.to_site_id)) {
      fail("Az utazási idő ismeretlen helyszínre hivatkozik.");
    }
    if (travel.from_site_id == travel.to_site_id) {
      fail("Azonos helyszínhez nem kell explicit utazási időt megadni.");
    }
    if (travel.travel_minutes < 0 || travel.travel_minutes > 480) {
      fail("Az utazási idő 0 és 480 perc közötti egész szám legyen.");
    }
    const QString pair = joined_key({travel.from_site_id, travel.to_site_id});
    if (!directed_pairs.insert(pair).second) fail("Ismétlődő irányított helyszínpár.");
  }

  const TextSet links = branch_site_links(project);
  // With three links of which two are equal, the set holds 2 and the list 3, which reveals the
  // repeat.
  if (links.size() != project.education_branch_sites.size()) {
    fail("Ismétlődő intézménytípus–helyszín kapcsolat.");
  }

  TextSet linked_branches;
  // Collected in advance so each branch can be asked for a link with one lookup. Ids of unknown
  // branches may get in here; the last loop refuses those links.
  for (const EducationBranchSite& link : project.education_branch_sites) {
    linked_branches.insert(link.education_branch_id);
  }
  TextSet branch_names;
  for (const auto& [key, branch] : project.education_branches) {
    check_institution_record(key, branch, institution_id, "Az intézménytípus azonosítója sérült.",
                             "Az intézménytípus más intézményhez tartozik.");
    if (!project.schedule_profiles.contains(branch.schedule_profile_id)) {
      fail("Az intézménytípushoz nem tartozik órarendi profil.");
    }
    if (!linked_branches.contains(branch.id)) {
      fail("Minden intézménytípushoz legalább egy helyszín szükséges.");
    }
    check_nocase_unique_name(branch_names, branch.name, QStringLiteral("Intézménytípus neve"),
                             "Az intézménytípusok neve legyen egyedi.");
    // An open end is allowed: the grades are compared only when both are given, and equal grades
    // make a branch of one grade.
    if (branch.grade_from && branch.grade_to && *branch.grade_from > *branch.grade_to) {
      fail("Az intézménytípus kezdő évfolyama nem lehet nagyobb a záró évfolyamánál.");
    }
  }

  for (const EducationBranchSite& link : project.education_branch_sites) {
    if (!project.education_branches.contains(link.education_branch_id) ||
        !project.sites.contains(link.site_id)) {
      fail("Érvénytelen intézménytípus–helyszín kapcsolat.");
    }
  }
}

// The key of a subject is checked here as well, while classes and teachers have theirs checked in
// check_classes and check_teachers.
void check_colours(const ProjectAggregate& project) {
  for (const auto& [key, subject] : project.subjects) {
    if (key != subject.id) fail("A tantárgy azonosítója sérült.");
    check_entity_colour(subject.color_mode, subject.color_value, "tantárgy");
  }
  for (const auto& entry : project.classes) {
    check_entity_colour(entry.second.color_mode, entry.second.color_value, "osztály");
  }
  for (const auto& entry : project.teachers) {
    check_entity_colour(entry.second.color_mode, entry.second.color_value, "tanár");
  }
}

// Two passes: the first checks every class alone and proves it has a branch, the second compares
// active names and codes within each branch and relies on that proof.
void check_classes(const ProjectAggregate& project) {
  const TextSet links = branch_site_links(project);
  for (const auto& [key, school_class] : project.classes) {
    if (key != school_class.id) fail("Az osztály azonosítója sérült.");
    const QString* branch_id = project.class_branch_assignments.find(school_class.id);
    // The null test must precede the dereference, and the site test further down uses the same
    // pointer.
    if (!branch_id || !project.education_branches.contains(*branch_id)) {
      fail("Minden osztályt intézménytípushoz kell rendelni.");
    }
    check_stored_required_text(school_class.name, QStringLiteral("Osztály neve"), 200);
    check_stored_required_text(school_class.code, QStringLiteral("Osztály rövidítése"), 40);
    const bool known_site = project.sites.contains(school_class.site_id);
    // An active class needs a known site. An inactive one may have none, but a site it does name
    // must exist and be linked to the class's branch.
    if (school_class.active && !known_site) {
      fail("Minden aktív osztályt feladatellátási helyhez kell rendelni.");
    }
    if (!school_class.site_id.isEmpty() && !known_site) {
      fail("Az osztály feladatellátási helye nem található.");
    }
    if (!school_class.site_id.isEmpty() && !links.contains(joined_key({*branch_id, school_class.site_id}))) {
      fail("Az osztály helyszíne nem tartozik a kiválasztott intézménytípushoz.");
    }
    if (names_missing(school_class.homeroom_teacher_id, project.teachers)) {
      fail("Az osztályfőnök nem található.");
    }
    if (school_class.student_count && *school_class.student_count < 0) {
      fail("Az osztálylétszám nem lehet negatív.");
    }
  }

  ScopedNamesAndCodes active_classes;  // scoped by branch
  for (const auto& entry : project.classes) {
    const NamedEntity& school_class = entry.second;
    // Inactive classes are never added, so an active class may reuse the name of a retired one.
    // Reactivating a class can therefore bring up a collision.
    if (school_class.active &&
        !active_classes.add(project.class_branch_assignments.at(school_class.id), school_class.name,
                            school_class.code)) {
      fail("Az aktív osztályok neve és rövidítése intézményegységen belül egyedi.");
    }
  }
}

// The scope for unique names is not one branch but the set of branches the group's classes come
// from.
void check_groups(const ProjectAggregate& project) {
  ScopedNamesAndCodes active_groups;  // scoped by the sorted branches of the group's classes
  for (const auto& [key, group] : project.groups) {
    if (key != group.id) fail("A csoport azonosítója sérült.");
    check_stored_required_text(group.name, QStringLiteral("Csoport neve"), 200);
    check_stored_required_text(group.code, QStringLiteral("Csoport rövidítése"), 40);
    if (!contains_text(group.group_type, GROUP_TYPES)) fail("Érvénytelen csoporttípus.");
    const QStringList class_ids = group.class_ids();
    if (has_repeats(class_ids)) fail("Egy forrásosztály csak egyszer választható.");
    for (const QString& class_id : class_ids) {
      if (!project.classes.contains(class_id)) fail("A csoport egyik forrásosztálya nem található.");
    }
    // The primary class is compared only when a source list is present; a group without one passes
    // this test.
    if (!group.source_class_ids.isEmpty() && group.class_id != group.source_class_ids.first()) {
      fail("A csoport első forrásosztálya és elsődleges osztálya eltér.");
    }
    // A group may leave its subject or teacher empty; the file stores that as none.
    if (names_missing(null_if_empty(group.subject_id), project.subjects)) {
      fail("A csoport tantárgya nem található.");
    }
    if (names_missing(null_if_empty(group.teacher_id), project.teachers)) fail("A csoport tanára nem található.");
    if (group.student_count && *group.student_count < 0) fail("A csoportlétszám nem lehet negatív.");
    // What follows is only about uniqueness among active groups, so an inactive one is done after
    // its own fields are checked.
    if (!group.active) continue;

    QStringList branches;
    for (const QString& class_id : class_ids) {
      const QString* branch_id = project.class_branch_assignments.find(class_id);
      // Two classes of the same branch add it once, so the scope does not depend on how many
      // classes were chosen.
      if (branch_id && !branches.contains(*branch_id)) branches.append(*branch_id);
    }
    // Sorting makes the scope independent of the order in which classes were picked: branches X, Y
    // and Y, X give the same text. A group from X alone has another scope and may reuse the name.
    std::sort(branches.begin(), branches.end(), code_point_less);
    // The separator keeps neighbouring ids apart; without it "a" with "bc" and "ab" with "c" would
    // join into the same scope.
    if (!active_groups.add(branches.join(QChar(u'\x1f')), group.name, group.code)) {
      fail("Az aktív csoportok neve és rövidítése intézményegység-hatókörön belül egyedi.");
    }
  }
}

// Rooms are counted per home class before the main loop, because the first of two rooms could not
// yet know about the second. Inactive rooms count too.
void check_rooms(const ProjectAggregate& project) {
  TextMap<int> rooms_per_home_class;
  for (const auto& entry : project.rooms) {
    if (entry.second.home_class_id) ++rooms_per_home_class[*entry.second.home_class_id];
  }
  for (const auto& [key, room] : project.rooms) {
    if (key != room.id) fail("A terem azonosítója sérült.");
    check_stored_required_text(room.name, QStringLiteral("Terem neve"), 200);
    check_stored_required_text(room.code, QStringLiteral("Terem rövidítése"), 40);
    const std::optional<QString> site_id = project.room_site_id(room.id);
    if (room.active && (!site_id || site_id->isEmpty())) {
      fail("Minden aktív teremhez feladatellátási hely szükséges.");
    }
    // An empty site of an inactive room would be stored as a reference to no site.
    const Site* site = site_id ? project.sites.find(*site_id) : nullptr;
    // A room without a site id passes if it is inactive, but an empty id is looked up like any
    // other.
    if (site_id && !site) fail("A tanteremhez tartozó helyszín nem található.");
    // The pointer is set for every active room at this point, because the two tests above refused
    // a missing and an unknown site.
    if (room.active && !site->active) fail("Aktív terem nem tartozhat inaktív helyszínhez.");
    if (room.capacity && *room.capacity < 0) fail("A terem kapacitása nem lehet negatív.");
    if (!room.home_class_id) continue;
    const NamedEntity* home_class = project.classes.find(*room.home_class_id);
    if (!home_class) fail("Az osztályteremhez tartozó osztály nem található.");
    // The optional is compared with a plain text, so a room with no site also differs. An inactive
    // home room without a site is thus refused once its class has one.
    if (!home_class->site_id.isEmpty() && site_id != home_class->site_id) {
      fail("Az osztályterem és az osztály nem ugyanahhoz a feladatellátási helyhez tartozik.");
    }
    // The lookup always finds an entry, since this room was itself counted above.
    if (rooms_per_home_class.at(*room.home_class_id) > 1) {
      fail("Egy osztályhoz csak egy alapértelmezett osztályterem tartozhat.");
    }
  }
}

// Names need not be unique here, so two teachers may share one and are told apart by id.
void check_teachers(const ProjectAggregate& project) {
  for (const auto& [key, teacher] : project.teachers) {
    if (key != teacher.id) fail("A tanár azonosítója sérült.");
    check_stored_required_text(teacher.name, QStringLiteral("Tanár neve"), 200);
  }
}

}  // namespace zorvek::validation

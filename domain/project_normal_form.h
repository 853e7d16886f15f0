#pragma once

#include "domain/project_aggregate.h"

namespace zorvek {

// One project can be held in memory in several ways that mean the same and that the project
// file stores alike. The normal form is the one way the file reader returns it; the saved
// state is compared and fingerprinted in it, so that saving and reopening a project never
// looks like a change:
// - every room has an entry in the room-to-site map holding its effective site (null for
//   none, never empty), and its own site_id equals that site (empty for none); entries for
//   ids that are not rooms are dropped, as are branch entries for ids that are not classes;
// - an empty optional reference (a group's subject or teacher, a card's group or room) is
//   null; a group without source classes lists its primary class;
// - the institution's OM identifier is trimmed;
// - branch–site links are sorted by branch, primary first, then site.
// Rule targets need no step here: validation refuses them unless they are sorted already.
ProjectAggregate normal_form(ProjectAggregate project);

// The room part of the normal form alone: the reader builds the room-to-site map with it.
void normalize_room_sites(ProjectAggregate& project);

}  // namespace zorvek

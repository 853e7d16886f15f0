/*
 * Maps an entity kind to its fixed Hungarian label, icon key and chip word, and gives the target
 * search the folded form in which it compares texts.
 */
#include "ui/timetable/timetable_entity_presentation.h"

#include "domain/folded_text.h"

namespace zorvek {

// The four presentations are built on the first call and live until the program ends, so callers
// may hold the returned reference.
const EntityPresentation& entity_presentation(const QString& kind) {
  static const EntityPresentation CLASS{QStringLiteral("Osztály"), QStringLiteral("classes"), QStringLiteral("osztály")};
  static const EntityPresentation TEACHER{QStringLiteral("Tanár"), QStringLiteral("teachers"), QStringLiteral("tanár")};
  static const EntityPresentation SUBJECT{QStringLiteral("Tantárgy"), QStringLiteral("subjects"),
                                          QStringLiteral("tantárgy")};
  static const EntityPresentation ROOM{QStringLiteral("Terem"), QStringLiteral("rooms"), QStringLiteral("terem")};
  if (kind == u"teacher") return TEACHER;
  if (kind == u"subject") return SUBJECT;
  if (kind == u"room") return ROOM;
  return CLASS;
}

QString target_search_key(const QString& text) { return accent_folded_text(text); }

}  // namespace zorvek

#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// How the control row names an entity kind: its label, the semantic key of its icon and the
// count word of the full-view chip.
struct EntityPresentation {
  QString label;
  QString icon;
  QString chip_word;
};

// The kinds in the order in which they are listed everywhere.
inline const QStringList ENTITY_KINDS{QStringLiteral("class"), QStringLiteral("teacher"), QStringLiteral("subject"),
                                      QStringLiteral("room")};

// The presentation of a kind; an unknown kind is presented as a class.
const EntityPresentation& entity_presentation(const QString& kind);

// The key by which the target search compares texts: case and accents ignored, so that
// "eva" finds "Éva".
QString target_search_key(const QString& text);

}  // namespace zorvek

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// One topic of the built-in help. The keywords are extra search words and are never shown.
struct HelpTopic {
  QString key;
  QString title;
  QString summary;
  QStringList steps;
  QString note;
  QString keywords{};

  bool operator==(const HelpTopic&) const = default;
};

// The nine topics, in the order of the help window's list and of every search result. The
// catalogue works without a project, a file or a network.
const std::vector<HelpTopic>& help_topics();

// The topic of a page, by the context name that the main window reports for it, matched
// exactly as given; any name the catalogue does not know gives the getting-started topic.
const HelpTopic& topic_for_context(const QString& context);

// The topics in which every word of the query occurs, anywhere and in any field, ignoring
// case and accents; a query without words gives every topic.
std::vector<HelpTopic> search_topics(const QString& query);

}  // namespace zorvek

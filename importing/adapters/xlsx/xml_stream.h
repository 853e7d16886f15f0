#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zorvek {

// One XML part parsed as a stream with namespaces. A document type declaration or an entity
// declaration anywhere in the part stops the parse, and no entity is ever expanded or loaded:
// a workbook part has no use for either.
class XmlStream {
 public:
  struct Attribute {
    QString name;  // "namespace-uri local-name", or the local name without a namespace
    QString value;
  };
  struct Handlers {
    std::function<void(const QString& name, const std::vector<Attribute>& attributes)> start;
    std::function<void(const QString& name)> end;
    std::function<void(const QChar* text, qsizetype length)> text;
  };
  enum class Outcome { Going, Done, Stopped, Malformed, DoctypeRefused };

  explicit XmlStream(Handlers handlers);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Feeds the next bytes; `last` for the final piece. A failure raised by a handler is raised
  // here again, after the parser has returned. After Stopped, Malformed or
  // DoctypeRefused the stream takes nothing more.
  Outcome feed(const char* bytes, qsizetype size, bool last);
  // Asks the parse to end after the current callback; the outcome becomes Stopped.
  void stop();

  struct State;  // the parser and its callbacks' state, defined beside them

 private:
  std::unique_ptr<State> state_{};
};

// The local name of an expanded name ("…/main sheet" gives "sheet").
QString local_name(const QString& expanded);

// The value of the attribute with that expanded or local name, or empty text.
QString attribute_value(const std::vector<XmlStream::Attribute>& attributes, const QString& name);

}  // namespace zorvek

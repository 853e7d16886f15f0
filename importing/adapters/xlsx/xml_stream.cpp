/*
 * Wraps the expat parser so that XML arrives in pieces and leaves as calls to the caller's
 * handlers with Qt strings. Each feed runs the parser, whose C callbacks find the shared State
 * through the user data pointer, convert the text and call the handler. Callbacks can't return a
 * result, so they leave a failure or an outcome in State, and feed reads it once the parser has
 * returned. Any outcome but Going is final.
 */
#include "importing/adapters/xlsx/xml_stream.h"

#include <expat.h>

#include <exception>

namespace zorvek {

struct XmlStream::State {
  Handlers handlers;
  XML_Parser parser = nullptr;
  Outcome outcome = Outcome::Going;
  std::vector<Attribute> attributes;
  // A failure raised by a handler: it must not unwind through the parser's C frames, so it
  // stops the parse and is raised again once the parser has returned.
  std::exception_ptr failure;
};

namespace {

template <class Call>
void guarded(XmlStream::State* state, Call&& call) {
  // Expat may still deliver a callback after a stop, such as the end of an empty element; the
  // first failure must not be replaced.
  if (state->failure) return;
  try {
    call();
  } catch (...) {
    state->failure = std::current_exception();
    XML_StopParser(state->parser, XML_FALSE);
  }
}

QString utf8(const XML_Char* text) { return QString::fromUtf8(text); }

void refuse_declaration(void* data) {
  auto* state = static_cast<XmlStream::State*>(data);
  // Set here because the parser itself would report only an aborted parse; feed returns this
  // outcome before it looks at the status.
  state->outcome = XmlStream::Outcome::DoctypeRefused;
  XML_StopParser(state->parser, XML_FALSE);
}

void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) { refuse_declaration(data); }

void on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*,
               const XML_Char*) {
  refuse_declaration(data);
}

// An external entity is never fetched; answering 0 makes the parse fail at once.
int on_external_entity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) { return 0; }

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* state = static_cast<XmlStream::State*>(data);
  if (!state->handlers.start) return;
  guarded(state, [&] {
    // The vector is reused for each element, so a handler must copy what it keeps.
    state->attributes.clear();
    // Expat passes names and values alternately, ended by a null name.
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
      state->attributes.push_back({utf8(attribute[0]), utf8(attribute[1])});
    }
    state->handlers.start(utf8(name), state->attributes);
  });
}

void on_end(void* data, const XML_Char* name) {
  auto* state = static_cast<XmlStream::State*>(data);
  if (state->handlers.end) guarded(state, [&] { state->handlers.end(utf8(name)); });
}

void on_text(void* data, const XML_Char* text, int length) {
  auto* state = static_cast<XmlStream::State*>(data);
  if (!state->handlers.text) return;
  guarded(state, [&] {
    // The text is not null-terminated, and one run of text may come in several calls, so a handler
    // has to join them.
    const QString decoded = QString::fromUtf8(text, length);
    state->handlers.text(decoded.constData(), decoded.size());
  });
}

}  // namespace

XmlStream::XmlStream(Handlers handlers) : state_(std::make_unique<State>()) {
  state_->handlers = std::move(handlers);
  state_->parser = XML_ParserCreateNS(nullptr, ' ');
  XML_SetUserData(state_->parser, state_.get());
  XML_SetParamEntityParsing(state_->parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetStartDoctypeDeclHandler(state_->parser, on_doctype);
  XML_SetEntityDeclHandler(state_->parser, on_entity);
  XML_SetExternalEntityRefHandler(state_->parser, on_external_entity);
  XML_SetElementHandler(state_->parser, on_start, on_end);
  XML_SetCharacterDataHandler(state_->parser, on_text);
}

XmlStream::~XmlStream() { XML_ParserFree(state_->parser); }

XmlStream::Outcome XmlStream::feed(const char* bytes, qsizetype size, bool last) {
  if (state_->outcome != Outcome::Going) return state_->outcome;
  const XML_Status status = XML_Parse(state_->parser, bytes, static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
  // A failure comes first, since the stop it caused also shows as a parse error.
  if (state_->failure) {
    state_->outcome = Outcome::Stopped;
    std::rethrow_exception(state_->failure);
  }
  if (state_->outcome != Outcome::Going) return state_->outcome;
  if (status == XML_STATUS_ERROR) {
    state_->outcome = XML_GetErrorCode(state_->parser) == XML_ERROR_ABORTED ? Outcome::Stopped : Outcome::Malformed;
  } else if (last) {
    state_->outcome = Outcome::Done;
  }
  return state_->outcome;
}

void XmlStream::stop() {
  if (state_->outcome == Outcome::Going) {
    XML_StopParser(state_->parser, XML_FALSE);
    state_->outcome = Outcome::Stopped;
  }
}

QString local_name(const QString& expanded) {
  // A namespace URI comes before the last space: "urn:x row" has it at 5, so the name starts at 6,
  // "row".
  const qsizetype space = expanded.lastIndexOf(u' ');
  return space < 0 ? expanded : expanded.mid(space + 1);
}

QString attribute_value(const std::vector<XmlStream::Attribute>& attributes, const QString& name) {
  // An exact match wins wherever it stands: "id" is preferred to an earlier "urn:r id".
  for (const auto& attribute : attributes) {
    if (attribute.name == name) return attribute.value;
  }
  for (const auto& attribute : attributes) {
    if (local_name(attribute.name) == name) return attribute.value;
  }
  return QString();
}

}  // namespace zorvek

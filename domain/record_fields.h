#pragma once

#include <tuple>

namespace zorvek {

// A record's fields described once: a tuple of fields, each a name, the record's member (or a
// member of a member, where a written form flattens a nested value) and the form its value is
// written in. Every written form of the record walks the same description, so that a name
// cannot differ between them and a new field is one more line:
//
//   constexpr auto PLACEMENT_FIELDS = std::tuple{record_field("id", &Placement::id), …};
//
// The canonical form (fingerprints/canonical_record.h) and the JSON form
// (application/planning/process/json_record_description.h) read the same tuple.

// The form of a field that needs none of its own: each written form writes the value as it
// writes a value of that type.
struct PlainForm {};

// A nested record written by its own description, and, where `make` is given, accepted only
// as `make` (the record's validating factory) accepts it.
template <class Record, class Fields, class Make>
struct DescribedForm {
  Fields fields;
  Make make;
};

struct KeepAsRead {
  template <class Record>
  Record operator()(Record record) const {
    return record;
  }
};

template <class Record, class Value, class Form>
struct RecordField {
  const char* key;
  Value Record::*member;
  Form form;

  const Value& of(const Record& record) const { return record.*member; }
  Value& of(Record& record) const { return record.*member; }
};

template <class Record, class Inner, class Value, class Form>
struct NestedRecordField {
  const char* key;
  Inner Record::*outer;
  Value Inner::*member;
  Form form;

  const Value& of(const Record& record) const { return (record.*outer).*member; }
  Value& of(Record& record) const { return (record.*outer).*member; }
};

template <class Record, class Value>
constexpr auto record_field(const char* key, Value Record::*member) {
  return RecordField<Record, Value, PlainForm>{key, member, {}};
}

template <class Record, class Value, class Form>
constexpr auto record_field(const char* key, Value Record::*member, Form form) {
  return RecordField<Record, Value, Form>{key, member, form};
}

template <class Record, class Inner, class Value>
constexpr auto record_field(const char* key, Inner Record::*outer, Value Inner::*member) {
  return NestedRecordField<Record, Inner, Value, PlainForm>{key, outer, member, {}};
}

template <class Record, class... Fields>
constexpr auto described_form(const std::tuple<Fields...>& fields) {
  return DescribedForm<Record, std::tuple<Fields...>, KeepAsRead>{fields, {}};
}

template <class Record, class... Fields, class Make>
constexpr auto described_form(const std::tuple<Fields...>& fields, Make make) {
  return DescribedForm<Record, std::tuple<Fields...>, Make>{fields, make};
}

}  // namespace zorvek

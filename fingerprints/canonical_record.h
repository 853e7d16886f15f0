#pragma once

#include "domain/record_fields.h"
#include "fingerprints/canonical_data.h"

#include <QString>

#include <tuple>
#include <type_traits>

namespace zorvek {

namespace canonical_record_detail {

template <class Form>
struct is_described_form : std::false_type {};
template <class Record, class Fields, class Make>
struct is_described_form<DescribedForm<Record, Fields, Make>> : std::true_type {};

}  // namespace canonical_record_detail

// The canonical record of a described record (domain/record_fields.h): one member per field,
// named by the field. Each value takes its canonical form whatever the field's written form
// elsewhere, so that dates, reals and byte strings stay exact; a nested described record is a
// canonical record of its own description.
template <class Record, class... Fields>
CanonicalData canonical_record(const Record& record, const std::tuple<Fields...>& fields) {
  CanonicalObjectBuilder builder = CanonicalObjectBuilder::record(sizeof...(Fields));
  const auto add = [&](const auto& field) {
    const auto& value = field.of(record);
    if constexpr (canonical_record_detail::is_described_form<std::remove_cvref_t<decltype(field.form)>>::value) {
      builder.add(QString::fromLatin1(field.key), canonical_record(value, field.form.fields));
    } else {
      builder.add(QString::fromLatin1(field.key), CanonicalData(value));
    }
  };
  std::apply([&](const auto&... field) { (add(field), ...); }, fields);
  return std::move(builder).build();
}

}  // namespace zorvek

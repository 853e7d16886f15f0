#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvek {

// The few protocol-buffer wire-format primitives that the solver messages need. The solver
// library carries its own protobuf runtime; loading a second one into the process would clash,
// so the messages are written and read here by hand.
enum class WireType : std::uint8_t { Varint = 0, Fixed64 = 1, LengthDelimited = 2, Fixed32 = 5 };

// Appends fields to one message body. A nested message is written into its own writer and
// then added whole, because its length has to precede it.
class WireWriter {
 public:
  void add_varint(int field, std::uint64_t value);
  // int32 and int64 fields: a negative value is sign-extended to ten bytes, as the format demands.
  void add_int(int field, std::int64_t value) {
    add_varint(field, static_cast<std::uint64_t>(value));
  }
  void add_bool(int field, bool value) { add_varint(field, value ? 1 : 0); }
  void add_double(int field, double value);
  void add_bytes(int field, std::string_view bytes);
  void add_message(int field, const WireWriter& message) { add_bytes(field, message.bytes_); }
  // A packed repeated int32/int64 field; nothing is written for an empty list.
  void add_packed(int field, std::span<const std::int64_t> values);
  void add_packed(int field, std::span<const int> values);

  void append(const WireWriter& other) { bytes_ += other.bytes_; }
  void clear() { bytes_.clear(); }
  std::size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

 private:
  void put_tag(int field, WireType type);
  void put_varint(std::uint64_t value);
  template <typename Int>
  void put_packed(int field, std::span<const Int> values);

  std::string bytes_;
};

// The error for a solver response that cannot be read: SolverError with `reason` as its cause.
[[noreturn]] void fail_unreadable_response(const std::string& reason);

// Walks the fields of one message body in order. Malformed input raises SolverError.
class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : bytes_(bytes) {}

  // Moves to the next field; false at the end of the message.
  bool next();
  int field() const { return field_; }

  std::uint64_t varint();
  std::int64_t int64() { return static_cast<std::int64_t>(varint()); }
  double double_value();
  std::string_view bytes();
  // A repeated int32/int64 field, packed or not: appends this occurrence's values.
  void append_repeated(std::vector<std::int64_t>& out);
  void append_repeated(std::vector<int>& out);
  // Skips the value of the current field, whatever its type.
  void skip();

 private:
  std::uint64_t read_varint();
  template <typename Int>
  void read_repeated(std::vector<Int>& out);
  [[noreturn]] void fail(const char* what) const;
  void expect(WireType type) const;

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int field_ = 0;
  WireType type_ = WireType::Varint;
};

}  // namespace zorvek

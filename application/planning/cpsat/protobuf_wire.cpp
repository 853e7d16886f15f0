/*
 * Writes and reads protocol-buffer messages as raw bytes. The writer puts a tag, made of field
 * number and wire type, before each value and builds everything on one varint routine. The reader
 * mirrors it: next() decodes a tag, then exactly one value call must consume what follows, because
 * both share a single position. Each read checks the remaining bytes first, and a failure is
 * raised as an error that carries the position reached.
 */
#include "application/planning/cpsat/protobuf_wire.h"

#include "application/planning/cpsat/solver_error.h"

#include <bit>
#include <stdexcept>

namespace zorvek {

namespace {

// Counts the bytes put_varint would write, so the two loops must stay in step: 127 takes one byte,
// 128 and 300 take two.
int varint_size(std::uint64_t value) {
  int size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

}  // namespace

void WireWriter::put_varint(std::uint64_t value) {
  // Seven bits go out at a time, lowest first, with the top bit set while more follow. 300 becomes
  // AC 02 in hexadecimal.
  while (value >= 0x80) {
    bytes_.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  bytes_.push_back(static_cast<char>(value));
}

void WireWriter::put_tag(int field, WireType type) {
  // The low three bits hold the wire type. Field 31 as a varint gives 248, written as the two
  // bytes F8 01.
  put_varint((static_cast<std::uint64_t>(field) << 3) | static_cast<std::uint64_t>(type));
}

void WireWriter::add_varint(int field, std::uint64_t value) {
  put_tag(field, WireType::Varint);
  put_varint(value);
}

void WireWriter::add_double(int field, double value) {
  put_tag(field, WireType::Fixed64);
  auto bits = std::bit_cast<std::uint64_t>(value);
  // Shifting sends the lowest byte first whatever the byte order of the machine.
  for (int i = 0; i < 8; ++i) {
    bytes_.push_back(static_cast<char>(bits & 0xff));
    bits >>= 8;
  }
}

void WireWriter::add_bytes(int field, std::string_view bytes) {
  put_tag(field, WireType::LengthDelimited);
  put_varint(bytes.size());
  bytes_.append(bytes);
}

template <typename Int>
void WireWriter::put_packed(int field, std::span<const Int> values) {
  if (values.empty()) {
    return;
  }
  // int32 values are sign-extended like int64 ones.
  std::uint64_t length = 0;
  // The length precedes the values, so a first pass measures them: 1 and 300 need three bytes
  // together, while a single -1 needs ten.
  for (Int value : values) {
    length += varint_size(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
  }
  put_tag(field, WireType::LengthDelimited);
  put_varint(length);
  for (Int value : values) {
    put_varint(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
  }
}

void WireWriter::add_packed(int field, std::span<const std::int64_t> values) {
  put_packed(field, values);
}

void WireWriter::add_packed(int field, std::span<const int> values) { put_packed(field, values); }

void fail_unreadable_response(const std::string& reason) {
  throw SolverError(QStringLiteral("A CP-SAT megoldó válasza nem értelmezhető."),
                    std::make_exception_ptr(std::runtime_error(reason)));
}

void WireReader::fail(const char* what) const {
  fail_unreadable_response(std::string(what) + " at byte " + std::to_string(pos_) + " of " +
                           std::to_string(bytes_.size()));
}

std::uint64_t WireReader::read_varint() {
  std::uint64_t value = 0;
  // The shift runs from 0 to 63, which allows ten bytes. Going on would shift by more than the
  // value's width, which is undefined.
  for (int shift = 0; shift < 64; shift += 7) {
    if (pos_ >= bytes_.size()) {
      fail("truncated varint");
    }
    const auto byte = static_cast<std::uint8_t>(bytes_[pos_++]);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      return value;
    }
  }
  fail("varint longer than ten bytes");
}

bool WireReader::next() {
  if (pos_ >= bytes_.size()) {
    return false;
  }
  const std::uint64_t tag = read_varint();
  const std::uint64_t type = tag & 7;
  // Field numbers run from 1 to 2^29 - 1, so the cast to int below fits. Only the four types that
  // skip() handles get through.
  if (tag >> 3 == 0 || tag >> 3 > 0x1fffffff ||
      (type != 0 && type != 1 && type != 2 && type != 5)) {
    fail("invalid field tag");
  }
  field_ = static_cast<int>(tag >> 3);
  type_ = static_cast<WireType>(type);
  return true;
}

void WireReader::expect(WireType type) const {
  if (type_ != type) {
    fail("unexpected wire type");
  }
}

std::uint64_t WireReader::varint() {
  expect(WireType::Varint);
  return read_varint();
}

double WireReader::double_value() {
  expect(WireType::Fixed64);
  // The position never passes the end, so this subtraction cannot wrap.
  if (bytes_.size() - pos_ < 8) {
    fail("truncated double");
  }
  std::uint64_t bits = 0;
  // The last byte is the most significant, so it is taken first and moved up by the later ones.
  for (int i = 7; i >= 0; --i) {
    bits = (bits << 8) | static_cast<std::uint8_t>(bytes_[pos_ + static_cast<std::size_t>(i)]);
  }
  pos_ += 8;
  return std::bit_cast<double>(bits);
}

std::string_view WireReader::bytes() {
  expect(WireType::LengthDelimited);
  const std::uint64_t length = read_varint();
  // Compared with what is left, because adding a huge length to the position could wrap around and
  // pass.
  if (length > bytes_.size() - pos_) {
    fail("truncated length-delimited field");
  }
  // The view points into the reader's input and is valid only as long as that buffer.
  const std::string_view value = bytes_.substr(pos_, length);
  pos_ += length;
  return value;
}

template <typename Int>
void WireReader::read_repeated(std::vector<Int>& out) {
  // An int32 arrives sign-extended to 64 bits; the cast keeps its low half.
  if (type_ == WireType::Varint) {
    out.push_back(static_cast<Int>(read_varint()));
    return;
  }
  // The payload holds bare varints without tags. A reader of its own stops a damaged one at the
  // payload's end instead of letting it run into the next field.
  WireReader packed(bytes());
  while (packed.pos_ < packed.bytes_.size()) {
    out.push_back(static_cast<Int>(packed.read_varint()));
  }
}

void WireReader::append_repeated(std::vector<std::int64_t>& out) { read_repeated(out); }

void WireReader::append_repeated(std::vector<int>& out) { read_repeated(out); }

void WireReader::skip() {
  switch (type_) {
    case WireType::Varint:
      read_varint();
      return;
    case WireType::Fixed64:
    case WireType::Fixed32: {
      const std::size_t width = type_ == WireType::Fixed64 ? 8 : 4;
      if (bytes_.size() - pos_ < width) {
        fail("truncated fixed-width field");
      }
      pos_ += width;
      return;
    }
    case WireType::LengthDelimited:
      // Called for its length check and the move past the payload; the view is dropped.
      bytes();
      return;
  }
}

}  // namespace zorvek

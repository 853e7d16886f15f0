// Writes the C++ source that defines current_schema_reference(): the schema that the schema
// steps build, read from the in-memory database they run on, with every definition byte for
// byte. The build runs this whenever a step changes, so the program never runs the steps to
// learn what a current file must look like.
//   zorvek_schema_reference_dump <output .cpp>
#include "persistence/new_schema.h"
#include "persistence/schema_reference.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

using zorvek::SchemaObject;
using zorvek::SchemaReference;

// A C++ string literal of the bytes: printable ASCII as it is, a line break ends one literal
// and the next line continues it, every other byte as a three-digit octal escape (which no
// following digit can lengthen).
QByteArray literal(const QByteArray& bytes, const QByteArray& indent) {
  QByteArray out("\"");
  for (qsizetype at = 0; at < bytes.size(); ++at) {
    const auto c = static_cast<unsigned char>(bytes.at(at));
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
      if (at + 1 < bytes.size()) out += "\"\n" + indent + "\"";
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  out += '"';
  return out;
}

QByteArray byte_array(const QByteArray& bytes, const QByteArray& indent) {
  return "QByteArray(" + literal(bytes, indent) + ", " + QByteArray::number(bytes.size()) + ")";
}

QByteArray source_of(const SchemaReference& reference) {
  QByteArray out(
      "// Generated from the schema steps by zorvek_schema_reference_dump when the program is built.\n"
      "#include \"persistence/schema_reference.h\"\n\n"
      "namespace zorvek {\n\n"
      "const SchemaReference& current_schema_reference() {\n"
      "  static const SchemaReference reference{\n"
      "      .objects = {\n");
  const QByteArray indent("               ");
  for (const SchemaObject& object : reference.objects) {
    out += "          {" + byte_array(object.type, indent) + ", " + byte_array(object.name, indent) + ", " +
           byte_array(object.table, indent) + ",\n           ";
    out += object.sql ? byte_array(*object.sql, indent) : QByteArray("std::nullopt");
    out += "},\n";
  }
  out += "      },\n      .encoding = " + byte_array(reference.encoding, indent) + "};\n";
  out += "  return reference;\n}\n\n}  // namespace zorvek\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output .cpp>\n", argv[0]);
    return 2;
  }
  try {
    SchemaReference reference;
    zorvek::read_new_schema_template(
        [&](zorvek::Connection& connection) { reference = zorvek::read_schema_reference(connection); });
    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source_of(reference)) < 0 || !output.commit()) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "the schema steps failed: %s\n", failure.what());
    return 1;
  }
}

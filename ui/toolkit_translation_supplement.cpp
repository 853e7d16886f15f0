/*
 * Looks a text up in a small fixed table and answers with its Hungarian form when context and
 * source both match byte for byte.
 */
#include "ui/toolkit_translation_supplement.h"

#include <array>
#include <cstring>

namespace zorvek {

namespace {

struct SupplementedText {
  const char* context;
  const char* source;
  const char* hungarian;
};

// The size must equal the number of rows: a larger one would add rows of null pointers, which
// strcmp may not be given.
const std::array<SupplementedText, 6> SUPPLEMENTED{{
    {"QAbstractFileIconProvider", "Drive", "Meghajtó"},
    {"QAbstractFileIconProvider", "Folder", "Mappa"},
    {"QAbstractFileIconProvider", "File Folder", "Fájlmappa"},
    {"QAbstractFileIconProvider", "Shortcut", "Parancsikon"},
    {"QAbstractFileIconProvider", "Alias", "Álnév"},
    {"QAbstractFileIconProvider", "Unknown", "Ismeretlen"},
}};

}  // namespace

QString ToolkitTranslationSupplement::translate(const char* context, const char* source_text, const char*,
                                                int) const {
  if (context == nullptr || source_text == nullptr) return {};
  for (const SupplementedText& text : SUPPLEMENTED) {
    if (std::strcmp(context, text.context) == 0 && std::strcmp(source_text, text.source) == 0) {
      return QString::fromUtf8(text.hungarian);
    }
  }
  // A null string tells Qt that this translator has no answer, so the next one is asked.
  return {};
}

}  // namespace zorvek

#pragma once

#include <QTranslator>

namespace zorvek {

// The toolkit's texts that its own Hungarian translation leaves in English: the kinds that the
// file dialog's list names ("Folder", "Drive"). Installed after that translation, it answers
// only these and leaves every other text to it.
class ToolkitTranslationSupplement : public QTranslator {
  Q_OBJECT

 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source_text, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace zorvek

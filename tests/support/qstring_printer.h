#pragma once

#include <QString>

#include <ostream>

// Failed comparisons of Qt texts show the texts, in every suite that includes this.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

#pragma once

#include "ui_system/tokens.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace zorvek {

// Desktop Window Manager attributes that colour the native title bar.
inline constexpr unsigned DWMWA_BORDER_COLOR = 34;
inline constexpr unsigned DWMWA_CAPTION_COLOR = 35;
inline constexpr unsigned DWMWA_TEXT_COLOR = 36;

// A colour text as a Windows COLORREF (0x00BBGGRR); alpha is ignored and a text the colour
// parser does not understand gives 0 (black).
quint32 colorref(const QString& value);

// Colours the native Windows title bar of a top-level window and writes its title. Never
// throws; returns true when Windows accepted at least one colour. Off Windows it touches
// nothing and returns false.
bool apply_native_title_bar(QWidget* window, const QString& caption = QString(TITLEBAR_BACKGROUND_TOKEN),
                            const QString& border = QString(TITLEBAR_BACKGROUND_TOKEN),
                            const QString& text = QStringLiteral("#FFFFFF"));

}  // namespace zorvek

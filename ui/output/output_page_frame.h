#pragma once

#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace zorvek {

// The frame the export and printing pages share: a frameless vertical scroll fills the page,
// and the body it will hold stands its sections 14 pixels apart. Returns the body's column;
// the caller puts the body into the scroll once the column is filled.
QVBoxLayout* lay_out_output_page(QWidget& page, QScrollArea& scroll, const QString& scroll_name, QWidget& body,
                                 const QString& body_name);

}  // namespace zorvek

#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zorvek {

// The object names of a metric card's icon tile, title and value, which its style sheet reads.
struct MetricCardNames {
  const char* icon;
  const char* title;
  const char* value;
};

inline constexpr MetricCardNames METRIC_SUMMARY_NAMES{"ZorvekMetricSummaryIcon", "ZorvekMetricSummaryTitle",
                                                      "ZorvekMetricSummaryValue"};

// Lays a metric card out: at the left the icon in its foreground colour on a rounded tile of
// the background colour, at the right the title over the value, "0" at first. Returns the
// value's label, which the card's owner keeps up to date.
QLabel* lay_out_metric_card(QWidget& card, const QString& title, const QString& icon_kind, const QString& foreground,
                            const QString& background, const MetricCardNames& names = METRIC_SUMMARY_NAMES);

}  // namespace zorvek

/*
 * Pins the exact text that recolor_svg returns, comparing whole strings so that attribute order
 * and untouched parts count as well. The last argument switches the treatment of the opacity layer
 * on or off; the primary colour is applied either way.
 */
#include "ui_system/svg_recolor.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Both patterns occur twice, so a replacement that ran past the first match would show in the
// result.
const QString DUOTONE = QStringLiteral(
    R"(<svg fill="currentColor"><path d="M1" fill="currentColor"/><path d="M2" opacity="0.2"/><path d="M3" opacity="0.2"/></svg>)");

TEST(SvgRecolor, DuotoneChangesOnlyTheFirstMatches) {
  EXPECT_EQ(recolor_svg(DUOTONE, "#061A33", "#078B80", 0.24, true),
            QStringLiteral(R"(<svg fill="#061A33"><path d="M1" fill="currentColor"/>)"
                           R"(<path d="M2" fill="#078B80" opacity="0.24"/><path d="M3" opacity="0.2"/></svg>)"));
}

TEST(SvgRecolor, RegularFileKeepsItsOpacityLayer) {
  EXPECT_EQ(recolor_svg(DUOTONE, "#061A33", "#078B80", 0.24, false),
            QStringLiteral(R"(<svg fill="#061A33"><path d="M1" fill="currentColor"/>)"
                           R"(<path d="M2" opacity="0.2"/><path d="M3" opacity="0.2"/></svg>)"));
}

TEST(SvgRecolor, OpacityIsWrittenWithTwoDecimals) {
  // With no currentColor here, the primary colour leaves no trace in the output.
  const QString svg = QStringLiteral(R"(<svg><path opacity="0.2" d="M"/></svg>)");
  EXPECT_EQ(recolor_svg(svg, "#000000", "#111111", 0.3, true),
            QStringLiteral(R"(<svg><path fill="#111111" opacity="0.30" d="M"/></svg>)"));
}

TEST(SvgRecolor, DuotoneWithoutBackgroundPathChangesOnlyThePrimary) {
  // Two near misses: fill-opacity on a path, and opacity on an element other than a path.
  const QString svg = QStringLiteral(R"(<svg fill="currentColor"><path fill-opacity="0.2" d="M"/><g opacity="0.2"/></svg>)");
  EXPECT_EQ(recolor_svg(svg, "#123456", "#111111", 0.24, true),
            QStringLiteral(R"(<svg fill="#123456"><path fill-opacity="0.2" d="M"/><g opacity="0.2"/></svg>)"));
}

}  // namespace
}  // namespace zorvek

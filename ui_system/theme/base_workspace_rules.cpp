// Base rules of the lesson-card panel and the lesson-card manager.
#include "ui_system/theme/base_rule_groups.h"

namespace zorvek {

// The hint label's look is picked by Qt property selectors: the plain rule gives the default, and
// the property rules swap only the colours, so padding, border width and radius still come from
// the plain rule.
QString base_card_panel_rules(const StyleValues& values) {
  // The three property rules have equal specificity, so when two match one label the later one
  // wins; reordering them changes that result.
  return fill_style_template(uR"(
QToolButton#PanelReopenButton { background: ${page}; border: 1px solid ${border_default}; border-radius: 7px; padding: 4px 2px; color: ${text_primary}; font-weight: 800; }
QToolButton#PanelReopenButton:hover { background: #EAF5F3; }
QLabel#LessonPlacementHint { background: #EAF7F5; border: 1px solid #C9E5E0; border-radius: 7px; color: #155E58; padding: 7px 9px; font-size: 11px; font-weight: 600; }
QLabel#LessonPlacementHint[blocked="true"] { background: #FFF1F0; border-color: #F2B8B5; color: #9F2D28; }
QLabel#LessonPlacementHint[placementState="warning"] { background: #FFF7E6; border-color: #F3D59A; color: #8A5600; }
QLabel#LessonPlacementHint[placementState="neutral"] { background: #EEF5FF; border-color: #BFD5F5; color: #1D4F91; }
)",
                             values);
}

// White card fills and several shades are literals, so a change in values restyles only the ${...}
// parts.
QString base_lesson_card_manager_rules(const StyleValues& values) {
  // A selected item trades 9px of left padding for a 3px bar plus 6px of padding, so its text does
  // not shift. The selected rule must follow hover, its equal in specificity, to keep its fill
  // under the pointer.
  return fill_style_template(uR"(
QWidget#LessonCardManagerPage { background: ${app}; }
QFrame#LessonCardManagerSummary, QFrame#LessonCardManagerFilters { background: white; border: 1px solid ${border_default}; border-radius: 9px; }
QFrame#LessonCardTeacherListCard, QFrame#LessonCardManagerTableCard { background: white; border: 1px solid ${border_default}; border-radius: 10px; }
QListWidget#LessonCardTeacherList { background: transparent; border: none; outline: 0; padding: 2px; }
QListWidget#LessonCardTeacherList::item { color: ${text_primary}; min-height: 40px; border: none; border-bottom: 1px solid #E8EEF3; border-radius: 7px; padding: 2px 9px; }
QListWidget#LessonCardTeacherList::item:hover { background: #F2F8F8; }
QListWidget#LessonCardTeacherList::item:selected { color: ${navy_950}; background: #E2F4F1; border-left: 3px solid ${teal_600}; padding-left: 6px; }
QLabel#LessonCardManagerMetric { color: #405A73; padding: 2px 8px; font-size: 13px; font-weight: 650; }
)",
                             values);
}

}  // namespace zorvek

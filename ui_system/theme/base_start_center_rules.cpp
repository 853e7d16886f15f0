// Base rules of the start center: action cards, recent projects, quick overview, recovery
// card and footer.
#include "ui_system/theme/base_rule_groups.h"

namespace zorvek {

// Builds the start center's part of the stylesheet by passing one raw string and the style values
// to fill_style_template, whose result is returned as it is. The sheet leans on the cascade:
// QuickOverviewCard first shares page colour, border and radius with StartMainSurface, then the
// next rule replaces only its background. OpenProjectCard's id outranks QFrame[startCard="true"],
// so a card matching both gets the blue gradient and border-color but keeps the 1px solid border
// and 12px radius. States such as statusKind, metricKind and selectedRow are Qt properties, and Qt
// needs the widget repolished before a changed value shows.
QString base_start_center_rules(const StyleValues& values) {
  return fill_style_template(uR"(
QWidget#StartCenter { background: ${app}; }
QFrame#StartMainSurface, QFrame#QuickOverviewCard { background: ${page}; border: 1px solid #D7E0EA; border-radius: 12px; }
QFrame#QuickOverviewCard { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #FBFCFE); }
QFrame[startCard="true"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #F9FEFD, stop:1 #EFF9F7); border: 1px solid #BFE3DE; border-radius: 12px; }
QFrame#OpenProjectCard { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #FAFCFF, stop:1 #EEF5FF); border-color: #BFD8FA; }
QLabel#StartActionIcon { background: rgba(255,255,255,220); border: 2px solid #CFE8E4; border-radius: 47px; }
QFrame#OpenProjectCard QLabel#StartActionIcon { background: rgba(255,255,255,225); border-color: #C8DCF8; }
QLabel#StartActionIcon[compact="true"] { border-radius: 31px; }
QLabel#StartCardTitle { color: ${text_primary}; font-size: 22px; font-weight: 750; }
QLabel#StartCardDescription { color: ${text_muted}; font-size: 14px; }
QLabel#StartSectionTitle { color: ${text_primary}; font-size: 19px; font-weight: 750; }
QListWidget#RecentProjectList { background: white; border: 1px solid #D7E0EA; border-radius: 10px; outline: 0; }
QListWidget#RecentProjectList::item { border-bottom: 1px solid #E2E8EF; background: white; }
QListWidget#RecentProjectList::item:hover { background: #F7FAFC; }
QListWidget#RecentProjectList::item:selected { background: #F3F9FA; }
QWidget#RecentProjectRow { background: transparent; }
QWidget#RecentProjectRow[selectedRow="true"] { background: #EFF8F7; border-left: 4px solid ${teal_600}; }
QLabel#RecentProjectIcon { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2C7EE6, stop:1 #2266C3); border-radius: 8px; }
QLabel#RecentProjectTitle { font-size: 14px; font-weight: 750; }
QLabel#RecentProjectMeta, QLabel#RecentProjectTime, QLabel#RecentProjectTimeCaption { color: ${text_muted}; font-size: 11px; }
QLabel#RecentProjectTimeCaption { color: ${text_faint}; }
QLabel#RecentStatus { padding: 5px 8px; border-radius: 5px; color: #31506C; background: #F1F4F7; }
QLabel#RecentStatus[statusKind="active"] { color: #08796F; background: #E5F5F2; font-weight: 700; }
QLabel#RecentStatus[statusKind="dirty"] { color: #8A5900; background: #FFF2D9; font-weight: 700; }
QLabel#RecentStatus[statusKind="missing"], QLabel#RecentStatus[statusKind="error"] { color: #A53A35; background: #FDE9E7; font-weight: 700; }
QToolButton#RecentRowButton { background: white; border: 1px solid #C9D6E3; border-radius: 7px; min-width: 36px; max-width: 36px; min-height: 36px; max-height: 36px; }
QToolButton#RecentRowButton:hover { background: #EAF3FC; border-color: #8FB8E8; }
QToolButton#RecentRowButton:pressed { background: #DDECF9; }
QToolButton#RecentRowButton:focus { border: 2px solid ${border_focus}; }
QPushButton#LinkButton { background: transparent; border: none; color: ${blue_500}; padding: 4px 12px; font-weight: 650; }
QPushButton#LinkButton:hover { text-decoration: underline; }
QFrame#RecentEmptyState { background: #FBFCFD; border: 1px dashed ${border_strong}; border-radius: 9px; }
QLabel#RecentEmptyTitle { font-size: 16px; font-weight: 750; }
QFrame#StartGettingStarted { background: white; border: 1px solid #DCE5EE; border-radius: 12px; }
QLabel#StartStepNumber { background: #E7F3F1; color: #08796F; border-radius: 13px; font-weight: 750; }
QLabel#StartStepText { color: ${text_muted}; font-size: 13px; }
QLabel#QuickProjectName { font-size: 15px; font-weight: 700; }
QLabel#QuickOverviewMessage { color: ${text_muted}; }
QFrame#QuickReadinessBlock { background: #F3F7FB; border: 1px solid #D8E2EC; border-radius: 8px; }
QFrame#QuickReadinessBlock[state="attention"] { background: #FFF9ED; border-color: #ECD6A8; }
QFrame#QuickReadinessBlock[state="progress"] { background: #F1F7FF; border-color: #C9DCF4; }
QFrame#QuickReadinessBlock[state="ready"] { background: #EFFAF7; border-color: #BFE3D8; }
QLabel#QuickReadinessStatus { color: ${text_primary}; font-weight: 750; }
QLabel#QuickNextStep { color: ${text_muted}; font-size: 11px; }
QFrame#QuickMetrics { background: transparent; border: none; }
QFrame#QuickProgressBlock { background: #F7FAFC; border: 1px solid #DDE6EF; border-radius: 8px; }
QLabel#QuickProgressTotal { color: ${text_primary}; font-size: 12px; font-weight: 700; }
QLabel#QuickProgressPercent { color: #08796F; font-size: 12px; font-weight: 700; }
QLabel#QuickUpdatedAt { color: ${text_muted}; font-size: 10px; }
QProgressBar#QuickProgressBar { min-height: 7px; max-height: 7px; background: #E3EAF1; border: none; border-radius: 3px; }
QProgressBar#QuickProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #12A497, stop:1 #2C7EE6); border-radius: 3px; }
QFrame#QuickMetricTile { background: white; border: 1px solid #DCE5EE; border-radius: 9px; }
QFrame#QuickMetricTile[metricKind="placed"] { background: #F4FBF9; border-color: #CEE8E3; }
QFrame#QuickMetricTile[metricKind="unplaced"] { background: #F5F9FF; border-color: #D5E3F7; }
QFrame#QuickMetricTile[metricKind="teachers"] { background: #FAF7FE; border-color: #E2D9F5; }
QLabel#QuickMetricIcon { border-radius: 7px; background: #EEF5F8; }
QLabel#QuickMetricIcon[metricKind="placed"] { background: #E8F6F3; }
QLabel#QuickMetricIcon[metricKind="unplaced"] { background: #EDF4FE; }
QLabel#QuickMetricIcon[metricKind="teachers"] { background: #F2EDFC; }
QLabel#QuickMetricValue { font-size: 25px; font-weight: 750; }
QLabel#QuickMetricLabel { color: ${text_secondary}; font-size: 11px; font-weight: 650; }
QFrame#RecoveryCard { background: #FFFBF4; border: 1px solid #F2D39E; border-radius: 11px; }
QLabel#RecoveryDescription, QLabel#RecoveryMeta { color: ${text_muted}; }
QLabel#RecoveryProjectName { font-size: 14px; font-weight: 750; }
QFrame#StartFooter { background: ${page}; border: 1px solid ${border_default}; border-radius: 8px; }
QLabel#StartFooterInfo, QLabel#ProjectFolderPath { color: ${text_muted}; }
QLabel#ProjectFolderPath { background: #F6F8FA; border: 1px solid ${border_default}; border-radius: 5px; padding: 5px 9px; }
)",
                             values);
}

}  // namespace zorvek

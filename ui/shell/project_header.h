#pragma once

#include <QString>

class QMainWindow;

namespace zorvek {

class AppHeader;
class ProjectService;
class SessionGrid;
class WindowCommands;

// The program's name, the title of a window without a project.
QString program_title();

// The header and the window's title follow the open project: its school year, name and state,
// and the schedule profiles; saving is offered with a project only (`commands`, once they
// exist). Without a project the header says so.
void show_project_in_header(QMainWindow& window, AppHeader& header, const ProjectService& project_service,
                            const SessionGrid& grid, WindowCommands* commands);

}  // namespace zorvek

#pragma once

#include "ui/import/import_wizard_page_host.h"

namespace zorvek {

class ProjectService;

// The program's own review pages for the wizard's first steps; the choices they offer come
// from the open project of `projects`.
ImportWizardPages import_wizard_program_pages(const ProjectService& projects);

}  // namespace zorvek

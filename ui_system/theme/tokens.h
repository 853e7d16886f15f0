#pragma once

// The stylesheets read the colour tokens and their short aliases from here.
#include "ui_system/tokens.h"  // IWYU pragma: export

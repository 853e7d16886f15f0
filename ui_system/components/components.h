#pragma once

// The widget kit in one place: badges, banners, role and icon buttons, the split button, the
// segmented control, cards, the empty state, the message box with the Hungarian dialog
// buttons and the busy overlay. The action toolbar and the application header have their own
// headers.
#include "ui_system/components/badges.h"             // IWYU pragma: export
#include "ui_system/components/banners.h"            // IWYU pragma: export
#include "ui_system/components/busy_overlay.h"       // IWYU pragma: export
#include "ui_system/components/buttons.h"            // IWYU pragma: export
#include "ui_system/components/cards.h"              // IWYU pragma: export
#include "ui_system/components/dialog_localizer.h"   // IWYU pragma: export
#include "ui_system/components/empty_state.h"        // IWYU pragma: export
#include "ui_system/components/message_box.h"        // IWYU pragma: export
#include "ui_system/components/message_box_layout.h" // IWYU pragma: export
#include "ui_system/components/segmented_control.h"  // IWYU pragma: export

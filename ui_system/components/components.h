#pragma once

// The widget kit in one place: badges, banners, role and icon buttons, the split button, the
// segmented control, cards, the empty state, the message box with the Hungarian dialog
// buttons, the busy overlay, input fields, data tables, the details panel and drawer, page
// headers and the wizard parts. The action toolbar and the application header have their own
// headers.
#include "ui_system/components/badges.h"             // IWYU pragma: export
#include "ui_system/components/banners.h"            // IWYU pragma: export
#include "ui_system/components/busy_overlay.h"       // IWYU pragma: export
#include "ui_system/components/buttons.h"            // IWYU pragma: export
#include "ui_system/components/cards.h"              // IWYU pragma: export
#include "ui_system/components/combo_fields.h"       // IWYU pragma: export
#include "ui_system/components/data_table.h"         // IWYU pragma: export
#include "ui_system/components/details_drawer.h"     // IWYU pragma: export
#include "ui_system/components/details_panel.h"      // IWYU pragma: export
#include "ui_system/components/dialog_localizer.h"   // IWYU pragma: export
#include "ui_system/components/empty_state.h"        // IWYU pragma: export
#include "ui_system/components/filter_controls.h"    // IWYU pragma: export
#include "ui_system/components/linked_entity_list.h" // IWYU pragma: export
#include "ui_system/components/message_box.h"        // IWYU pragma: export
#include "ui_system/components/message_box_layout.h" // IWYU pragma: export
#include "ui_system/components/page_headers.h"       // IWYU pragma: export
#include "ui_system/components/row_overflow_menu.h"  // IWYU pragma: export
#include "ui_system/components/segmented_control.h"  // IWYU pragma: export
#include "ui_system/components/table_delegates.h"    // IWYU pragma: export
#include "ui_system/components/table_footer.h"       // IWYU pragma: export
#include "ui_system/components/text_fields.h"        // IWYU pragma: export
#include "ui_system/components/wizard_bars.h"        // IWYU pragma: export
#include "ui_system/components/wizard_cards.h"       // IWYU pragma: export
#include "ui_system/components/wizard_steps.h"       // IWYU pragma: export
#include "ui_system/components/wizard_summary.h"     // IWYU pragma: export

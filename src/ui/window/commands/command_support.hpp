#pragma once

#include "settings/app_state.hpp"

namespace folionix::engine {
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// Small lookups every command family makes.
namespace folionix::ui::commands {

// The active tab's document, none on Home or when the session no longer has it.
const engine::OpenDocument* shown_document(const App& app);

// Shows the right-hand panel on one of its tabs.
void show_side_panel(App& app, settings::SidePanel panel);

}  // namespace folionix::ui::commands

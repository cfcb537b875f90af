#pragma once

namespace folionix::ui {
struct AppCore;
}

// The link commands on the active document: every web address in its text made a link, and
// every link removed. Each says what it did, or why there was nothing to do.
namespace folionix::ui::links {

// `edit.links_from_urls`
void create_from_text(AppCore& app);
// `edit.remove_links`
void remove_all(AppCore& app);

}  // namespace folionix::ui::links

#pragma once

namespace folionix::ui {
struct App;
}

namespace folionix::ui::files {

// "Remove hidden information…": counts each kind of hidden information of the shown document,
// checks the kinds it holds, and opens the review; nothing without a shown document, and no rows
// for a document the session has not loaded.
void open_remove_hidden(App& app);

}  // namespace folionix::ui::files

#pragma once

namespace folionix::ui {

struct App;

// The offer's two answers. Recovering opens each snapshot in a tab as an unsaved document; a
// protected one stops at the password prompt, the rest staying on offer.
void recover_offered(App& app);
void discard_offered(App& app);

}  // namespace folionix::ui

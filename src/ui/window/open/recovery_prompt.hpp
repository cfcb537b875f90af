#pragma once

namespace folionix::ui {

struct AppCore;

// The offer's two answers. Recovering opens each snapshot in a tab as an unsaved document; a
// protected one stops at the password prompt, the rest staying on offer.
void recover_offered(AppCore& app);
void discard_offered(AppCore& app);

}  // namespace folionix::ui

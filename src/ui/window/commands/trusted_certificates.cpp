/*
 * Stores the trusted list in the engine first, then invalidates the renders of every tab in the
 * app, active or not.
 */
#include "ui/window/commands/trusted_certificates.hpp"

#include <utility>

#include "ui/window/app_core.hpp"

namespace folionix::ui::sign_ui {

void apply_trusted_certificates(AppCore& app, std::vector<engine::TrustedCertificate> trusted) {
    app.engine.set_trusted_certificates(std::move(trusted));
    for (settings::DocumentTab& tab : app.tabs)
        tab.invalidate_renders();
}

}  // namespace folionix::ui::sign_ui

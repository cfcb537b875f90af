#pragma once

#include <vector>

#include "engine/session/open_options.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::sign_ui {

// Hands the session this trusted list, which validates every open document's signatures again,
// and draws every tab anew so their pages and signature marks show the new judgement.
void apply_trusted_certificates(AppCore& app, std::vector<engine::TrustedCertificate> trusted);

}  // namespace folionix::ui::sign_ui

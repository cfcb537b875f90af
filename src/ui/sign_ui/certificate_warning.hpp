#pragma once

#include <optional>
#include <string>

#include "sign/der/time.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::ui::sign_ui {

// Why a signature made now with this certificate would not validate, in the interface language:
// its key usage leaves out signing, or it is outside its validity. Nothing when it
// may sign. The user is told before signing and may sign anyway.
std::optional<std::string> certificate_warning(const sign::x509::Certificate& certificate,
                                               const sign::der::Time& now);

}  // namespace folionix::ui::sign_ui

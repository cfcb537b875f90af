#pragma once

#include <cstdint>

#include "sign/x509/certificate.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// What the Certificate Viewer and the Signatures panel do with a certificate.
namespace folionix::ui::sign_ui {

// Adds the certificate to the trusted list (once), validates every open document's signatures
// again and draws every tab anew.
void trust_certificate(AppCore& app, const sign::x509::Certificate& certificate);

// Asks where to save the certificate and writes it there as PEM text.
void export_certificate(AppCore& app, const sign::x509::Certificate& certificate);

}  // namespace folionix::ui::sign_ui

#pragma once

#include <cstdint>

#include "sign/x509/certificate.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// What the Certificate Viewer and the Signatures panel do with a certificate or a signature.
namespace folionix::ui::dialogs {

// Adds the certificate to the trusted list (once), validates every open document's signatures
// again and draws every tab anew.
void trust_certificate(App& app, const sign::x509::Certificate& certificate);

// Asks where to save the certificate and writes it there as PEM text.
void export_certificate(App& app, const sign::x509::Certificate& certificate);

// Opens the first `signed_length` bytes of the current document's file, what a signature
// covers, as a document of its own in a new tab (or shows the tab that already holds them).
void open_signed_version(App& app, std::uint64_t signed_length);

// "contract.pdf" gives "contract (signed version).pdf".
std::string signed_version_name(std::string_view document_name);

}  // namespace folionix::ui::dialogs

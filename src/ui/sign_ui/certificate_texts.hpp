#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "i18n/lookup.hpp"
#include "sign/signature_report.hpp"
#include "sign/x509/certificate.hpp"
#include "ui/dialogs/certificate_view.hpp"

// What the Certificate Viewer and the Signatures panel say about certificates, and the chain and
// trust facts behind it.
namespace folionix::ui::sign_ui {

// The chain the viewer shows: the signer first, then the certificates above it, each once.
struct CertificateViewerState {
    std::vector<sign::x509::Certificate> chain;
    std::size_t selected = 0;
    std::uint8_t tab = 0;  // 0 Summary, 1 Details, 2 Trust
};

enum class CertificateTrust : std::uint8_t { Direct, ThroughChain, None };

// The English key-usage names of the set bits 0 to 8, joined by ", "; "None" without a bit.
std::string key_usage_text(std::uint16_t bits, const i18n::Translate& translate);

// Upper-case hexadecimal pairs separated by single spaces.
std::string hex_bytes(sign::ByteView bytes);

// Same issuer and subject encodings, and the signature verifies under its own key.
bool is_self_signed(const sign::x509::Certificate& certificate);

// The viewer's two lists of one certificate, values translated where they are words.
dialogs::CertificateView certificate_view(const sign::x509::Certificate& certificate,
                                          const i18n::Translate& translate);

// Whether the chain's certificate `selected` is trusted itself, through one above it, or not.
CertificateTrust trust_of(std::span<const sign::x509::Certificate> chain, std::size_t selected,
                          std::span<const sign::x509::Certificate> trusted);

// The signer's certificate followed by its chain, the signer's own certificate left out of it.
std::vector<sign::x509::Certificate> viewer_chain(const sign::SignatureReport& report);

// The suggested export name: the subject's display name made safe for a file name and ".cer";
// "certificate.cer" when nothing of the name is left.
std::string export_file_name(const sign::x509::Certificate& certificate);

// Adds the certificate's PEM text to the trusted list unless a certificate with the same bytes
// is in it; true when it was added.
bool add_trusted(std::vector<std::string>& trusted_pem, const sign::x509::Certificate& certificate);

}  // namespace folionix::ui::sign_ui

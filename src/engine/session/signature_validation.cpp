// The open document's part of signature validation: the trusted certificates as the library
// takes them, and the validation cache tied to the bytes it was filled from.
#include <algorithm>

#include "engine/session/open_document.hpp"
#include "sign/pdf/validate_signatures.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/x509/pem.hpp"

namespace folionix::engine {
namespace {

std::vector<sign::x509::Certificate> parsed_certificates(const TrustedCertificates& trusted) {
    std::vector<sign::x509::Certificate> certificates;
    if (!trusted)
        return certificates;
    for (const TrustedCertificate& certificate : *trusted) {
        // One the library cannot read vouches for nothing.
        if (auto parsed = sign::x509::parse_certificate(certificate.der)) {
            certificates.push_back(std::move(*parsed));
        }
    }
    return certificates;
}

}  // namespace

std::vector<TrustedCertificate> trusted_from_pem(const std::vector<std::string>& pem_texts) {
    std::vector<TrustedCertificate> trusted;
    for (const std::string& text : pem_texts) {
        const auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        if (auto certificates = sign::x509::parse_certificates(bytes)) {
            for (sign::x509::Certificate& certificate : *certificates) {
                trusted.push_back(TrustedCertificate{std::move(certificate.der)});
            }
        }
    }
    return trusted;
}

void OpenDocument::validate_signatures() {
    if (!document) {
        forget_validation();
        return;
    }
    if (!validation_cache || document->file_bytes != validated_bytes) {
        validation_cache = std::make_shared<sign::pdf::ValidationCache>();
        validated_bytes = document->file_bytes;
    }
    signature_reports = sign::pdf::validate_signatures(
        *document, document->file_bytes->bytes(), parsed_certificates(trusted), *validation_cache);
}

bool OpenDocument::signed_as_opened() const {
    if (!document || !document->file_bytes || !has_signatures_to_validate()) return false;
    // Whether a signature is signed does not depend on whom the session trusts.
    const std::vector<sign::SignatureReport> reports =
        sign::pdf::validate_signatures_once(*document, document->file_bytes->bytes(), {});
    return std::ranges::any_of(reports, &sign::SignatureReport::is_signed);
}

const sign::SignatureReport* OpenDocument::signature_report(std::string_view field_name) const {
    const auto found =
        std::ranges::find(signature_reports, field_name, &sign::SignatureReport::field_name);
    return found == signature_reports.end() ? nullptr : &*found;
}

void OpenDocument::forget_validation() {
    signature_reports.clear();
    validation_cache.reset();
    validated_bytes.reset();
}

}  // namespace folionix::engine

/*
 * Turns certificates into the texts and facts the viewer shows: key usage, digests, trust, the
 * chain and an export name. The viewer's values are looked up by English label, and words pass
 * through the given translator. Trust and duplicate checks share one notion of sameness, equal DER
 * bytes, so two certificates with the same subject but different encodings count as different. The
 * trusted list itself is kept as PEM texts, which are parsed again whenever a certificate is
 * added.
 */
#include "ui/sign_ui/certificate_texts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/white_space.hpp"
#include "sign/digest.hpp"
#include "sign/x509/pem.hpp"
#include "ui/files/file_names.hpp"
#include "ui/sign_ui/new_digital_id.hpp"

namespace folionix::ui::sign_ui {

namespace {

// The position in this array is the bit number, counted from the lowest bit, so the order must not
// change.
constexpr std::array<std::string_view, 9> kKeyUsageNames = {
    "Digital Signature", "Non-Repudiation", "Key Encipherment",
    "Data Encipherment", "Key Agreement",   "Certificate Signing",
    "CRL Signing",       "Encipher Only",   "Decipher Only"};

bool same_bytes(const sign::x509::Certificate& a, const sign::x509::Certificate& b) {
    return a.der == b.der;
}

bool listed(std::span<const sign::x509::Certificate> list, const sign::x509::Certificate& c) {
    return std::ranges::any_of(list, [&](const auto& item) { return same_bytes(item, c); });
}

}  // namespace

// Tests the bits from lowest to highest: 0x60 has bits 5 and 6 set and gives "Certificate Signing,
// CRL Signing". Bits above 8 are ignored, so a value with only those set also gives "None".
std::string key_usage_text(std::uint16_t bits, const i18n::Translate& translate) {
    std::string text;
    for (std::size_t bit = 0; bit < kKeyUsageNames.size(); ++bit) {
        if ((bits & (1u << bit)) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += translate(kKeyUsageNames[bit]);
    }
    return text.empty() ? std::string(translate("None")) : text;
}

std::string hex_bytes(sign::ByteView bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += fmt::format("{:02X}", b);
    }
    return text;
}

// Equal names alone don't prove a self-signature, since an issuer can share its subject's name
// while using another key; the signature check settles it. The cheap comparison runs first and
// spares the check for most certificates issued by others.
bool is_self_signed(const sign::x509::Certificate& certificate) {
    return certificate.issuer.der == certificate.subject.der &&
           certificate.is_signed_by(certificate.public_key);
}

dialogs::CertificateView certificate_view(const sign::x509::Certificate& c,
                                          const i18n::Translate& translate) {
    const auto word = [&](std::string_view english) { return std::string(translate(english)); };
    const std::string usage = c.key_usage ? key_usage_text(*c.key_usage, translate) : std::string();
    // The callback gets each label in English and answers with its value, so the strings compared
    // here must match the labels certificate_view_of asks for exactly; a label not listed gets an
    // empty value.
    return dialogs::certificate_view_of(c.subject.display_name(), [&](std::string_view label) {
        if (label == "Issued to" || label == "Subject")
            return c.subject.to_string();
        if (label == "Issued by" || label == "Issuer")
            return c.issuer.to_string();
        if (label == "Valid from" || label == "Validity starts")
            return c.not_before.to_string();
        if (label == "Valid to" || label == "Validity ends")
            return c.not_after.to_string();
        // Without the key usage extension the summary reads "Any", as nothing restricts the key,
        // while the details read "Not present". An extension with no named bit set reads "None" in
        // both.
        if (label == "Intended usage")
            return c.key_usage ? usage : word("Any");
        if (label == "Key usage")
            return c.key_usage ? usage : word("Not present");
        if (label == "Version")
            return std::string("3");
        if (label == "Serial number")
            return c.serial_hex();
        if (label == "Public key")
            return c.public_key.name();
        if (label == "Basic constraints")
            return word(c.is_ca ? "Certificate authority" : "End entity");
        if (label == "Self-signed")
            return word(is_self_signed(c) ? "Yes" : "No");
        if (label == "SHA-1 digest")
            return hex_bytes(sign::digest(sign::DigestAlgorithm::Sha1, c.der));
        if (label == "SHA-256 digest")
            return hex_bytes(sign::digest(sign::DigestAlgorithm::Sha256, c.der));
        return std::string();
    });
}

// Relies on the chain running from the signer upwards. With three certificates and only the last
// one trusted, selecting 0 or 1 gives ThroughChain and selecting 2 gives Direct. Trust never
// passes down the list's other way: a trusted signer says nothing about the certificates above it.
CertificateTrust trust_of(std::span<const sign::x509::Certificate> chain, std::size_t selected,
                          std::span<const sign::x509::Certificate> trusted) {
    if (selected >= chain.size())
        return CertificateTrust::None;
    if (listed(trusted, chain[selected]))
        return CertificateTrust::Direct;
    for (std::size_t i = selected + 1; i < chain.size(); ++i)
        if (listed(trusted, chain[i]))
            return CertificateTrust::ThroughChain;
    return CertificateTrust::None;
}

// The report's chain may hold the signer's certificate again, so copies of it are skipped; the
// other certificates keep their order. A report without a signer certificate gives an empty chain,
// for which trust_of answers None.
std::vector<sign::x509::Certificate> viewer_chain(const sign::SignatureReport& report) {
    std::vector<sign::x509::Certificate> chain;
    if (!report.signer_certificate)
        return chain;
    chain.push_back(*report.signer_certificate);
    for (const sign::x509::Certificate& c : report.certificate_chain)
        if (!same_bytes(c, *report.signer_certificate))
            chain.push_back(c);
    return chain;
}

std::string export_file_name(const sign::x509::Certificate& certificate) {
    const std::string name = certificate.subject.display_name();
    // A subject without a name would otherwise be saved as the attachment saver's "attachment".
    if (base::trim_white_space(name).empty())
        return "certificate.cer";
    return files::sanitize_file_name(name) + ".cer";
}

bool add_trusted(std::vector<std::string>& trusted_pem,
                 const sign::x509::Certificate& certificate) {
    // One text may hold several certificates, so each is parsed and searched whole. Comparing
    // parsed bytes rather than text finds a certificate even when its PEM lines are wrapped
    // differently. A text that doesn't parse is passed over and stays in the list.
    for (const std::string& pem : trusted_pem) {
        const auto parsed = sign::x509::parse_certificates(
            sign::ByteView(reinterpret_cast<const std::uint8_t*>(pem.data()), pem.size()));
        if (parsed && listed(*parsed, certificate))
            return false;
    }
    trusted_pem.push_back(certificate.to_pem());
    return true;
}

}  // namespace folionix::ui::sign_ui

/*
 * Checks a certificate before signing and gives at most one warning, the first that applies. Key
 * usage is tested before the validity period, so an expired certificate that is also not meant for
 * signing gets the key usage text.
 */
#include "ui/sign_ui/certificate_warning.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::sign_ui {

std::optional<std::string> certificate_warning(const sign::x509::Certificate& certificate,
                                               const sign::der::Time& now) {
    namespace x509 = sign::x509;
    const std::string name = certificate.subject.display_name();
    // Either of the two bits is enough to pass. A certificate without the key usage extension sets
    // no limit and goes straight on to the date check.
    if (certificate.key_usage &&
        (*certificate.key_usage & (x509::kDigitalSignature | x509::kNonRepudiation)) == 0) {
        return i18n::fill_placeholders(
            i18n::tr("The certificate of “{name}” is not meant for signing: its key usage does "
                     "not allow digital signatures, so the signature will not validate. Choose "
                     "Sign again to sign anyway."),
            {{"name", name}});
    }
    // The message names both ends of the period, so it serves a certificate that has expired as
    // well as one not yet valid.
    if (!certificate.valid_at(now)) {
        return i18n::fill_placeholders(
            i18n::tr("The certificate of “{name}” is valid only from {from} to {to}: a signature "
                     "made now will not validate. Choose Sign again to sign anyway."),
            {{"name", name},
             {"from", certificate.not_before.to_string()},
             {"to", certificate.not_after.to_string()}});
    }
    return std::nullopt;
}

}  // namespace folionix::ui::sign_ui

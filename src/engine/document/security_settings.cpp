/*
 * Checks password choices before encryption, turns the chosen permissions into bits, and wipes a
 * request's secrets when it is destroyed. check_security_settings goes from cheap tests on the
 * passwords as typed to tests on their prepared forms, and the first failed test decides the
 * message. Success is an empty result.
 */
#include "engine/document/security_settings.hpp"

#include <algorithm>

#include "crypt/password.hpp"
#include "crypt/secret_bytes.hpp"
#include "engine/document/encryption_level.hpp"
#include "engine/document/permissions.hpp"

namespace folionix::engine {
namespace {

Error refusal(std::string_view text) { return Error::message(std::string(text)); }

// Accepts space to tilde (32 to 126), so control characters and the bytes of multi-byte UTF-8
// characters fail. Empty text passes, which is why emptiness is tested separately.
bool plain_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 32 && b <= 126;
    });
}

// Passing both ends of both ranges makes a difference in length count as unequal, and neither view
// is read past its end.
bool same(const crypt::SecretBytes& a, const crypt::SecretBytes& b) {
    const auto av = a.view(), bv = b.view();
    return std::equal(av.begin(), av.end(), bv.begin(), bv.end());
}

}  // namespace

// The body runs before the members release their memory, so the buffers are still there to wipe.
// The passwords are wiped over their capacity, not just their size, to cover characters left
// behind by a longer earlier value.
EncryptionRequest::~EncryptionRequest() {
    crypt::cleanse(seed.data(), seed.size());
    crypt::cleanse(open_password.data(), open_password.capacity());
    crypt::cleanse(permissions_password.data(), permissions_password.capacity());
}

std::uint32_t SecuritySettings::permission_bits() const {
    // Only the presence of a permissions password is passed on, not its text.
    return protection_permissions(PermissionChoices{permissions_password.has_value(), printing,
                                                    changes, allow_copy, allow_screen_readers});
}

Result<void> check_security_settings(const SecuritySettings& s) {
    const auto open = view_of(s.open_password);
    const auto owner = view_of(s.permissions_password);
    if (!open && !owner) {
        return std::unexpected(
            refusal("enter a password to open the document, a permissions password, or both"));
    }
    if (open && owner && *open == *owner) {
        return std::unexpected(
            refusal("the open password and the permissions password must be different"));
    }
    if ((open && open->empty()) || (owner && owner->empty())) {
        return std::unexpected(refusal("passwords can't be empty"));
    }
    // Level 3 is exempt from the ASCII rule, and its passwords go on to the checks of the prepared
    // forms.
    if (s.level != 3 && ((open && !plain_ascii(*open)) || (owner && !plain_ascii(*owner)))) {
        return std::unexpected(
            refusal("this compatibility level supports only plain ASCII passwords; use AES-256 "
                    "(Acrobat X and later)"));
    }
    // Compared as the security handler will use them: characters that the preparation drops
    // (soft hyphens for AES-256) can leave nothing, or make two passwords one.
    const crypt::Algorithm algorithm = encryption_algorithm(s.level);
    // The prepared form of an empty password is the yardstick, so the test below holds whatever
    // preparation makes of empty text.
    const crypt::SecretBytes empty = crypt::prepare_password(algorithm, "");
    std::optional<crypt::SecretBytes> open_prepared, owner_prepared;
    if (open) open_prepared = crypt::prepare_password(algorithm, *open);
    if (owner) owner_prepared = crypt::prepare_password(algorithm, *owner);
    if ((open_prepared && same(*open_prepared, empty)) ||
        (owner_prepared && same(*owner_prepared, empty))) {
        return std::unexpected(
            refusal("passwords can't be empty or made only of characters that passwords ignore, "
                    "such as soft hyphens"));
    }
    // Catches passwords that differ as typed but not once prepared, for example two that differ
    // only by a soft hyphen under AES-256.
    if (open_prepared && owner_prepared && same(*open_prepared, *owner_prepared)) {
        return std::unexpected(
            refusal("the open password and the permissions password must be different (PDF "
                    "readers treat these two as the same password)"));
    }
    return {};
}

}  // namespace folionix::engine

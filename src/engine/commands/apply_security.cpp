// Password protection and its removal. The document only records the new security; its next
// save writes the file encrypted (or in the clear).
#include <fmt/format.h>

#include "base/try.hpp"
#include "cos/save_options.hpp"
#include "crypt/secret_bytes.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/document/encryption_level.hpp"

namespace folionix::engine {
namespace {

// Zero padding gives every byte two digits, so 32 bytes always make 64 characters: 0x0a becomes
// "0a", not "a".
std::string lower_hex(const std::array<std::uint8_t, 32>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) fmt::format_to(std::back_inserter(out), "{:02x}", b);
    return out;
}

void set_encryption(cos::Document& document, const EncryptionRequest& request) {
    crypt::EncryptionSettings settings;
    settings.seed = request.seed;
    settings.user_password = request.open_password;
    settings.owner_password = request.permissions_password;
    // PDF holds the permission flags as a signed 32-bit number, so a set top bit makes the value
    // negative while the bits stay the same.
    settings.permissions = static_cast<std::int32_t>(request.permissions);
    settings.algorithm = encryption_algorithm(request.level);
    settings.encrypt_metadata = request.encrypt_metadata;
    document.set_encryption(settings);
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::ProtectWithPassword& op,
                        ChangeContext& context) {
    const SecuritySettings& s = op.settings;
    // Runs before any random bytes are drawn or the document is touched, so refused settings leave
    // the id counter and the document as they were.
    FOLIONIX_TRY_VOID(check_security_settings(s));
    EncryptionRequest request;
    request.seed = random_bytes(context);
    // Drawn even when the user gave a permissions password, so the id counter advances by 8 either
    // way and later comment names don't depend on that choice.
    auto second = random_bytes(context);
    if (s.open_password) request.open_password = std::string(s.open_password->view());
    // Without a permissions password of the user's, a random one nobody knows keeps the
    // restrictions in force.
    request.permissions_password = s.permissions_password
                                       ? std::string(s.permissions_password->view())
                                       : lower_hex(second);
    // Has to follow the hex conversion above, which still reads these bytes.
    crypt::cleanse(second.data(), second.size());
    request.permissions = s.permission_bits();
    request.level = s.level;
    request.encrypt_metadata = s.encrypt_metadata;
    set_encryption(document, request);
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::RemoveSecurity&, ChangeContext&) {
    // With no encryption handler there is nothing to remove, and the command fails instead of
    // committing a change that does nothing.
    if (!cos::writing_encryption(document).handler) {
        return std::unexpected(Error::message("the document isn't protected"));
    }
    document.remove_encryption();
    return {};
}

}  // namespace folionix::engine

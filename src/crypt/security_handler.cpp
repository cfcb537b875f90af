/*
 * Opens an encrypted document from its encryption dictionary and a password, and afterwards
 * answers what the opener may do and how each kind of data is encrypted. The static make checks
 * the filter and the revision, then hands over to open_r4 or open_r6, which try the password as
 * the owner's before the user's. The resulting handler holds the dictionary, the file key and a
 * flag telling that only user rights were gained. The const queries read these: permissions
 * decrypts with the file key, and authenticate_owner runs make again to compare keys.
 */
#include "crypt/security_handler.hpp"

#include <fmt/format.h>

#include "crypt/aes.hpp"
#include "crypt/key_r4.hpp"
#include "crypt/key_r6.hpp"
#include "crypt/password.hpp"
#include "crypt/utf8.hpp"

namespace folionix::crypt {
namespace {

constexpr std::string_view kStandard = "Standard";
constexpr std::string_view kIdentity = "Identity";
// One AES block; permissions() skips a shorter value and decrypts only the first 16 bytes of a
// longer one.
constexpr std::size_t kPermsBlock = 16;

// Each check has three outcomes: an error, which is passed on at once, an empty optional, which
// means that the password did not match, and a file key. Owner comes first so that a password
// valid in both roles gives full rights. The dictionary is moved only on success, because the
// second check still needs it.
Result<SecurityHandler> open_r6(EncryptionDict dict, std::string_view password) {
    const SecretBytes prepared = password_saslprep(password);
    auto owner_key = check_password_r6(dict, prepared, PasswordRole::Owner);
    if (!owner_key) {
        return std::unexpected(owner_key.error());
    }
    if (*owner_key) {
        return SecurityHandler{std::move(dict), std::move(**owner_key), std::nullopt, false};
    }
    auto user_key = check_password_r6(dict, prepared, PasswordRole::User);
    if (!user_key) {
        return std::unexpected(user_key.error());
    }
    if (*user_key) {
        return SecurityHandler{std::move(dict), std::move(**user_key), std::nullopt, true};
    }
    return std::unexpected(Error::wrong_password());
}

// Each candidate is tried in both roles before the next one, so the PDFDocEncoding form takes
// precedence over the bytes as typed. An owner match also recovers the user password, which the
// handler keeps; a user match has none to add.
Result<SecurityHandler> open_r4(EncryptionDict dict, ByteView id0, std::string_view password) {
    for (const SecretBytes& candidate : password_candidates_r4(password)) {
        if (auto owner = check_owner_r4(dict, candidate, id0)) {
            return SecurityHandler{std::move(dict), std::move(owner->file_key),
                                   std::move(owner->user_password), false};
        }
        if (auto key = check_user_r4_lenient(dict, candidate, id0)) {
            return SecurityHandler{std::move(dict), std::move(*key), std::nullopt, true};
        }
    }
    return std::unexpected(Error::wrong_password());
}

// Revision 2 has no bits 9 to 12 (writers leave them set): filling forms follows commenting,
// extraction for accessibility follows copying, assembly follows changing and high-quality
// printing follows printing. Reading the reserved bits as granted let a file that forbids changes
// be reassembled.
std::int32_t revision_2_bits(std::int64_t r, std::int32_t p) {
    if (r >= 3) {
        return p;
    }
    struct Follows {
        std::uint32_t bit, from;
    };
    // The first column is the bit to set or clear, the second the bit that decides it.
    static constexpr Follows kFollows[] = {{0x100, 0x20}, {0x200, 0x10}, {0x400, 0x8}, {0x800, 0x4}};
    auto bits = static_cast<std::uint32_t>(p);
    for (const Follows& f : kFollows) {
        // With p = -44 (0xFFFFFFD4), 0x4 and 0x10 are set while 0x8 and 0x20 are clear: 0x800 and
        // 0x200 stay set, 0x400 and 0x100 are cleared, and the result is 0xFFFFFAD4.
        bits = (bits & f.from) != 0 ? bits | f.bit : bits & ~f.bit;
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

Result<SecurityHandler> SecurityHandler::make(EncryptionDict dict, ByteView id0,
                                              std::optional<std::string_view> password) {
    // An absent filter name is accepted as the standard handler; another name is reported as
    // unsupported before the password is tried.
    if (!dict.filter.empty() && dict.filter != kStandard) {
        return std::unexpected(Error::unsupported(fmt::format("/Filter /{}", utf8_lossy(dict.filter))));
    }
    // A missing password is tried as the empty one, so a file with an empty user password opens
    // without asking. Callers get the same wrong-password error in both cases.
    const std::string_view text = password.value_or(std::string_view());
    switch (dict.r) {
        case 2:
        case 3:
        case 4:
            // Only these revisions mix the first file identifier into the key, so open_r6 does not
            // take it.
            return open_r4(std::move(dict), id0, text);
        case 5:
        case 6:
            return open_r6(std::move(dict), text);
        default:
            return std::unexpected(Error::unsupported(fmt::format("revision {}", dict.r)));
    }
}

// Checks a password for owner rights on a document that is already open, leaving this handler
// unchanged. It returns a separate handler, built from a clone because make takes over the
// dictionary it is given.
Result<SecurityHandler> SecurityHandler::authenticate_owner(
    ByteView id0, std::optional<std::string_view> password) const {
    auto handler = make(dict.clone(), id0, password);
    if (!handler) {
        return std::unexpected(handler.error());
    }
    // Opening is not enough: a user password leaves user_only set and is refused. The key must
    // also equal the one in use, so that the new handler can read the same data.
    if (handler->user_only || !(handler->file_key == file_key)) {
        return std::unexpected(Error::wrong_password());
    }
    return handler;
}

Permissions SecurityHandler::permissions() const {
    // Starts from the bits in the dictionary, adjusted for revision 2; the second value is true
    // for an owner. These bits stand unless the encrypted copy below can be read.
    Permissions result{revision_2_bits(dict.r, dict.p), !user_only};
    if ((dict.r == 5 || dict.r == 6) && dict.perms.size() >= kPermsBlock) {
        const Bytes plain =
            aes_cbc_decrypt(file_key, {}, ByteView(dict.perms).first(kPermsBlock), false);
        // The letters "adb" at bytes 9 to 11 are the marker that the PDF format puts in this
        // block, and they show that the key decrypted it properly. The length is tested first
        // because it guards the reads up to index 11.
        if (plain.size() >= 12 && plain[9] == 'a' && plain[10] == 'd' && plain[11] == 'b') {
            // The bits are stored with the lowest byte first: FC FF FF FF gives 0xFFFFFFFC, which
            // is -4. The bytes are widened to unsigned before shifting, so the top byte cannot
            // overflow a signed int.
            const std::uint32_t inner = std::uint32_t{plain[0]} | (std::uint32_t{plain[1]} << 8) |
                                        (std::uint32_t{plain[2]} << 16) |
                                        (std::uint32_t{plain[3]} << 24);
            // The AND keeps only what both copies grant, so editing the unencrypted value can take
            // rights away but not add them. With -4 inside and -44 outside the result is -44.
            result.bits = static_cast<std::int32_t>(inner) & dict.p;
        }
    }
    return result;
}

CryptMethod SecurityHandler::method_for(const CryptTarget& target) const {
    // Crypt filters begin with version 4; below it one method covers the whole file and the target
    // is not looked at.
    if (dict.v < 4) {
        return CryptMethod::V2;
    }
    std::string_view name;
    switch (target.kind) {
        case CryptTarget::Kind::String:
            name = dict.str_f;
            break;
        case CryptTarget::Kind::Stream:
            name = dict.stm_f;
            break;
        case CryptTarget::Kind::EmbeddedFile:
            // Embedded files fall back to the stream filter when the dictionary names none for
            // them.
            name = dict.eff.empty() ? dict.stm_f : dict.eff;
            break;
        case CryptTarget::Kind::Named:
            name = target.name;
            break;
    }
    // An empty name means the same as Identity: the data is stored unencrypted. This is tested
    // before the search, so a filter listed under the name Identity has no effect.
    if (name.empty() || name == kIdentity) {
        return CryptMethod::None;
    }
    // The first filter with the name wins if it is listed twice.
    for (const CryptFilter& filter : dict.crypt_filters) {
        if (filter.name == name) {
            return filter.method;
        }
    }
    // A name that no filter defines also gives None, so the caller gets a method in every case and
    // not an error.
    return CryptMethod::None;
}

}  // namespace folionix::crypt

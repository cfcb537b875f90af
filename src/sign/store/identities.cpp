/*
 * Lists and finds signing identities in a certificate database, under ids made from the
 * certificate's SHA-256. The setting is first turned into an "sql:" location, which listing and
 * finding then take. Both open the database anew, scan it and turn its entries into DigitalIds;
 * finding also matches the id, hands on the prompt and fills in the chain.
 */
#include "sign/store/identities.hpp"

#include <filesystem>
#include <utility>

#include "base/try.hpp"
#include "platform/folders.hpp"

namespace folionix::sign::store {
namespace {

constexpr std::string_view kSqlPrefix = "sql:";

std::string lower_hex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

DigitalId to_digital_id(StoreIdentity identity) {
    // Taken first, because the next statement moves the certificate away.
    std::string name = identity.certificate.subject.display_name();
    return {std::move(identity.key), std::move(identity.certificate), {}, std::move(name)};
}

// An id of "nss:Office" is compared with the fingerprint id first and then, as "Office", with the
// common name.
bool names(const DigitalId& identity, std::string_view id) {
    if (identity_id(identity.certificate) == id) {
        return true;
    }
    const auto common_name = identity.certificate.subject.common_name();
    const std::string_view wanted = id.starts_with(kIdPrefix) ? id.substr(kIdPrefix.size()) : id;
    return common_name && *common_name == wanted;
}

}  // namespace

std::string identity_id(const x509::Certificate& certificate) {
    return std::string(kIdPrefix) + lower_hex(digest(DigestAlgorithm::Sha256, certificate.der));
}

std::string database_location(const std::optional<std::string>& setting) {
    const auto home = platform::home_folder();
    if (!setting || setting->empty()) {
        // Without a home folder the default is relative to the current folder.
        const std::filesystem::path folder =
            home ? *home / ".pki" / "nssdb" : std::filesystem::path(".pki/nssdb");
        return std::string(kSqlPrefix) + folder.string();
    }
    // The prefix comes off before "~/" is looked for, so "sql:~/certs" and "~/certs" give the same
    // location. With no home folder the "~/" stays as written.
    std::string folder =
        setting->starts_with(kSqlPrefix) ? setting->substr(kSqlPrefix.size()) : *setting;
    if (folder.starts_with("~/") && home) {
        folder = (*home / folder.substr(2)).string();
    }
    return std::string(kSqlPrefix) + folder;
}

Result<IdentityListing> list_identities(std::string_view location) {
    IdentityListing out;
    // No database yet is the common case of a user who never made one, not a failure.
    const std::string_view folder =
        location.starts_with(kSqlPrefix) ? location.substr(kSqlPrefix.size()) : location;
    // With an error code the check does not throw on a file system error; a folder that cannot be
    // examined is listed as empty too.
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::path(folder), error)) {
        return out;
    }
    const auto database = FOLIONIX_TRY(Database::open(location));
    StoreListing listing = database->scan();
    for (StoreIdentity& identity : listing.usable) {
        out.usable.push_back(to_digital_id(std::move(identity)));
    }
    out.unusable = std::move(listing.unusable);
    return out;
}

Result<DigitalId> find_identity(std::string_view location, std::string_view id, PinPrompt prompt) {
    const auto database = FOLIONIX_TRY(Database::open(location));
    for (StoreIdentity& identity : database->scan(std::move(prompt)).usable) {
        DigitalId found = to_digital_id(std::move(identity));
        if (names(found, id)) {
            // Only the match gets its issuers looked up, while the database is still open.
            found.chain = database->issuers_of(found.certificate);
            return found;
        }
    }
    return std::unexpected(Error::crypto(fmt::format("no certificate database identity {}", id)));
}

}  // namespace folionix::sign::store

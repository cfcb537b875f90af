#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sign/pkcs12/digital_id.hpp"
#include "sign/store/nss_database.hpp"

namespace folionix::sign::store {

// Ids of database identities: this prefix and the certificate's SHA-256 in lower-case hex.
inline constexpr std::string_view kIdPrefix = "nss:";

std::string identity_id(const x509::Certificate& certificate);

// The database that the setting names ("sql:" and a folder; a plain folder gets "sql:", a
// leading "~/" the home folder), or the user's own ~/.pki/nssdb when it names none.
std::string database_location(const std::optional<std::string>& setting);

struct IdentityListing {
    std::vector<DigitalId> usable;  // chains left empty
    std::vector<UnusableCertificate> unusable;
};

// The identities of the database and the certificates that cannot sign, in the database's
// order. A database folder that does not exist lists nothing. Never asks for a password.
Result<IdentityListing> list_identities(std::string_view location);

// The first identity whose id is `id` exactly or, failing that, whose subject's common name is
// `id` (a leading "nss:" removed), with the issuers the database holds for it. Its key asks
// `prompt` for the token's password when it signs.
Result<DigitalId> find_identity(std::string_view location, std::string_view id, PinPrompt prompt);

}  // namespace folionix::sign::store

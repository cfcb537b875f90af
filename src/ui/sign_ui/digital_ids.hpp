#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_record.hpp"
#include "sign/pkcs12/digital_id.hpp"
#include "sign/store/identities.hpp"
#include "sign/x509/certificate.hpp"
#include "ui/sign_ui/sign_dialog_state.hpp"

// The application's digital-ID list: file entries the user added, then the identities of the
// certificate database, rebuilt at every opening of the Sign dialog.
namespace folionix::ui::sign_ui {

using DigitalIds = std::vector<settings::DigitalIdEntry>;

// An entry of a certificate database ("nss:") or of a system store another platform has
// ("keychain:", "windows:"); every other path names a file.
bool is_store_path(std::string_view path);

// The second line's source prefix: "Certificate database  ·  " for a database entry, the
// keychain's for a keychain entry, nothing for a file.
std::string_view source_prefix(std::string_view path);

// The list row of an ID: name, issuer, e-mail and expiry taken from the certificate.
settings::DigitalIdEntry digital_id_entry(std::string key, const sign::x509::Certificate& cert);

// "2027.05.03": the year with at least four digits.
std::string expiry_text(const sign::der::Time& time);

// The first entry without an unusable reason.
std::optional<std::size_t> first_usable(const DigitalIds& ids);

// Drops the store entries and appends the database's, identities first, then the certificates
// that cannot sign (those without a private key left out).
void replace_store_entries(DigitalIds& ids, const sign::store::IdentityListing& listing);

// Records an ID kept in a file: an entry with exactly this path is replaced in place, else the
// entry is appended. The entry's index.
std::size_t remember_digital_id(DigitalIds& ids, std::string path, const sign::DigitalId& id);

// Removes a file entry from the list (the file stays on disk) and repairs the open dialog's
// selection and page. False for an index out of the list or a store entry.
bool remove_digital_id(DigitalIds& ids, SignDialogState* dialog, std::size_t index);

// The dialog's record as an opener asks for it, over the refreshed list: the first usable entry
// selected, the configuration page when the list is empty, the remembered graphic (a Fill & Sign
// choice without a saved signature reads as the signer's name).
SignDialogState open_state(const DigitalIds& ids, std::uint64_t page_index, SignTarget target,
                           std::optional<std::string> field_name,
                           std::optional<std::uint8_t> certify, const GraphicChoice& remembered,
                           bool has_saved_signature);

}  // namespace folionix::ui::sign_ui

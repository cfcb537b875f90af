/*
 * Keeps the list of digital IDs and prepares the Sign dialog's state from it. The prefix of an
 * entry's path tells store entries from files, and that decides which entries a refresh replaces
 * and which the user can remove. The dialog refers to an entry by its index, so removal has to
 * repair the selection. Refresh the store entries before calling open_state, because its selection
 * is an index into the list as it then stands.
 */
#include "ui/sign_ui/digital_ids.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace folionix::ui::sign_ui {

namespace {

constexpr std::string_view kEmailOid = "1.2.840.113549.1.9.1";
constexpr std::string_view kCommonNameOid = "2.5.4.3";

std::optional<std::string> first_attribute(const sign::DistinguishedName& name,
                                           std::string_view oid) {
    for (const auto& attribute : name.attributes)
        if (attribute.oid == oid)
            return attribute.value;
    return std::nullopt;
}

}  // namespace

bool is_store_path(std::string_view path) {
    return path.starts_with(sign::store::kIdPrefix) || path.starts_with("keychain:") ||
           path.starts_with("windows:");
}

// The keychain is tested first because is_store_path accepts its prefix too and would give it the
// database's text.
std::string_view source_prefix(std::string_view path) {
    if (path.starts_with("keychain:"))
        return "Keychain  \u00b7  ";
    if (is_store_path(path))
        return "Certificate database  \u00b7  ";
    return {};
}

std::string expiry_text(const sign::der::Time& time) {
    return fmt::format("{:04}.{:02}.{:02}", time.year, time.month, time.day);
}

settings::DigitalIdEntry digital_id_entry(std::string key, const sign::x509::Certificate& cert) {
    settings::DigitalIdEntry entry;
    entry.path = std::move(key);
    entry.name = cert.subject.display_name();
    // An issuer without a common name is shown by its whole distinguished name instead.
    entry.issuer = first_attribute(cert.issuer, kCommonNameOid).value_or(cert.issuer.to_string());
    entry.email = first_attribute(cert.subject, kEmailOid).value_or(std::string());
    entry.expires = expiry_text(cert.not_after);
    return entry;
}

std::optional<std::size_t> first_usable(const DigitalIds& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (!ids[i].unusable)
            return i;
    return std::nullopt;
}

void replace_store_entries(DigitalIds& ids, const sign::store::IdentityListing& listing) {
    // The old store entries go first, so repeated refreshes don't pile up duplicates; file entries
    // keep their order and end up ahead of the new ones. Indexes held from before the call may
    // then point to other entries.
    std::erase_if(ids, [](const settings::DigitalIdEntry& e) { return is_store_path(e.path); });
    for (const sign::DigitalId& identity : listing.usable)
        ids.push_back(
            digital_id_entry(sign::store::identity_id(identity.certificate), identity.certificate));
    for (const sign::store::UnusableCertificate& cert : listing.unusable) {
        if (cert.no_private_key)
            continue;
        // No certificate is at hand here, so issuer, e-mail and expiry are left unset. The path is
        // the store prefix and the fingerprint in lower case without spaces: "AB 0F" becomes
        // "ab0f".
        settings::DigitalIdEntry entry;
        entry.path = std::string(sign::store::kIdPrefix);
        for (const char c : cert.fingerprint) {
            if (c == ' ')
                continue;
            entry.path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        entry.name = cert.name;
        entry.unusable = cert.reason;
        ids.push_back(std::move(entry));
    }
}

std::size_t remember_digital_id(DigitalIds& ids, std::string path, const sign::DigitalId& id) {
    settings::DigitalIdEntry entry = digital_id_entry(std::move(path), id.certificate);
    // Replacing in place keeps the index of every entry, so a selection held elsewhere still fits;
    // a new path goes to the end for the same reason.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].path == entry.path) {
            ids[i] = std::move(entry);
            return i;
        }
    }
    ids.push_back(std::move(entry));
    return ids.size() - 1;
}

bool remove_digital_id(DigitalIds& ids, SignDialogState* dialog, std::size_t index) {
    // A refused call returns before it touches the list or the dialog.
    if (index >= ids.size() || is_store_path(ids[index].path))
        return false;
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
    if (dialog != nullptr) {
        dialog->pending_removal.reset();
        if (dialog->selection) {
            // Entries after the removed one move down by one: with 2 selected, removing 0 makes
            // the selection 1. Removing the selected entry picks the first usable one, or none
            // when all that remain are unusable, and a selection before the removed entry stays.
            if (index < *dialog->selection) {
                --*dialog->selection;
            } else if (index == *dialog->selection) {
                dialog->selection = ids.empty() ? std::nullopt : first_usable(ids);
            }
        }
        if (ids.empty())
            dialog->page = SignPage::Configure;
    }
    return true;
}

SignDialogState open_state(const DigitalIds& ids, std::uint64_t page_index, SignTarget target,
                           std::optional<std::string> field_name,
                           std::optional<std::uint8_t> certify, const GraphicChoice& remembered,
                           bool has_saved_signature) {
    SignDialogState state;
    state.target = std::move(target);
    state.field_name = std::move(field_name);
    state.certify = certify;
    state.page_index = page_index;
    // A list with only unusable entries opens the Choose page with nothing selected.
    state.selection = first_usable(ids);
    state.page = ids.empty() ? SignPage::Configure : SignPage::Choose;
    state.graphic = remembered;
    // The fallback comes before the picture is copied, so the picture always follows the graphic
    // finally chosen.
    if (state.graphic.kind == GraphicChoice::Kind::FillSign && !has_saved_signature)
        state.graphic = GraphicChoice{};
    if (state.graphic.kind == GraphicChoice::Kind::Image)
        state.picture = state.graphic.picture;
    return state;
}

}  // namespace folionix::ui::sign_ui

#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "sign/pkcs12/digital_id.hpp"
#include "ui/sign_ui/sign_dialog_state.hpp"

// A new self-signed digital ID: the checks of the configuration form, the key and certificate,
// and the password-protected file in the user's "Digital IDs" folder.
namespace folionix::ui::sign_ui {

// A key choice: the label its choice box shows, as written in every language, and the name of
// the key it makes.
struct KeyChoice {
    std::string_view label;
    std::string_view key;
};
inline constexpr KeyChoice KEY_ALGORITHMS[] = {{"2048-bit RSA", "rsa2048"},
                                                  {"3072-bit RSA", "rsa3072"},
                                                  {"4096-bit RSA", "rsa4096"},
                                                  {"256-bit ECDSA (P-256)", "p256"}};

// The key name of a choice; an index past the list reads as the last row.
std::string_view key_name(std::uint64_t choice);
inline constexpr std::size_t kMinPasswordChars = 8;
inline constexpr std::uint32_t kNewIdYears = 5;
inline constexpr unsigned kMaxFileNameTries = 10000;

// The first refusal of the form ("Enter a name." …), in English; none when it may be made.
std::optional<std::string_view> new_id_refusal(const SignForm& form);

// The certificate's serial: the first 8 bytes of SHA-256 over the name as typed and the
// creation time as 8 big-endian bytes.
sign::Bytes new_id_serial(std::string_view name, std::int64_t created);

// The key of the choice (an index past the list reads as the last), a self-signed certificate
// for the form's name valid for five years from `created` (seconds since 1970), named after the
// trimmed name.
sign::Result<sign::DigitalId> make_self_signed_id(const SignForm& form, std::int64_t created);

// The trimmed name with every character but letters and digits (of any script), hyphens and
// spaces replaced by "_".
std::string file_name_stem(std::string_view name);

// "Digital IDs" beside the recovery folder; none without one.
std::optional<std::filesystem::path> digital_ids_folder(
    const std::optional<std::filesystem::path>& recovery_dir);

// Writes the bytes to "<stem>.p12", else "<stem> 2.p12" … "<stem> 10000.p12", whichever is free
// first, readable by the owner alone (0600) in a folder made for the owner alone (0700) when it
// is created here. A partly written file is removed.
std::expected<std::filesystem::path, std::string> save_new_digital_id(
    const std::filesystem::path& folder, std::string_view stem, sign::ByteView bytes);

}  // namespace folionix::ui::sign_ui

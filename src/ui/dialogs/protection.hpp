#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "engine/document/security_settings.hpp"

// Protect Using Password: the form, the password rules and the edit it confirms.
namespace folionix::ui::dialogs {

// The compatibility of the encryption, oldest first; only AES-256 takes passwords beyond
// printable ASCII.
enum class EncryptionLevel : std::uint8_t { Rc4_40 = 0, Rc4_128 = 1, Aes128 = 2, Aes256 = 3 };

// Fresh at every opening and after a protection was applied; never stored.
struct ProtectForm {
    std::string password;
    std::string confirmation;
    bool allow_copy = false;
    bool allow_screen_reader = true;
    bool encrypt_metadata = true;  // false: everything but the metadata
    std::uint8_t printing = 2;     // 0 none, 1 low resolution, 2 high resolution
    EncryptionLevel level = EncryptionLevel::Aes256;
    std::uint8_t changes = 0;      // 0 none ... 4 any except extracting pages
    bool for_viewing = true;       // the password opens the document (else: lifts restrictions)
    bool advanced_open = false;

    // Wipes the typed passwords before the texts are released.
    void reset();
};

enum class PasswordStrength : std::uint8_t { Weak, Medium, Strong };
// Counts code points and the classes lower case, upper case, ASCII digit and neither
// alphabetic nor numeric: Strong from 3 classes and 12 characters, Medium from 2 and 8.
PasswordStrength password_strength(std::string_view utf8);
std::string_view strength_label(PasswordStrength strength);  // English
std::uint32_t strength_colour(PasswordStrength strength);    // 0xRRGGBBAA

// None when the form's password may be used, else the English reason.
std::optional<std::string_view> check_new_password(const ProtectForm& form);

// Whether the saved file encrypts its metadata: the RC4 levels cannot leave it in the clear, so
// they always do, while the form keeps the user's choice for a later AES level.
bool encrypts_metadata(const ProtectForm& form);

// The edit of the form: the password opens the document or lifts its restrictions. Without a
// permissions password of the user's, the session makes one nobody knows, so an opened file is
// never one whose owner password is empty.
engine::SecuritySettings protect_edit_settings(const ProtectForm& form);
engine::EditOp security_edit_from_prompt(const ProtectForm& form);

// A choice of an advanced row: the value it stores and its English label.
struct ProtectChoice {
    std::uint8_t value;
    std::string_view label;
};
// The lists of the advanced rows, each in the order it is shown (compatibility newest first).
inline constexpr std::array<ProtectChoice, 4> compatibility_choices = {
    {{3, "Acrobat X and later (256-bit AES)"},
     {2, "Acrobat 7.0 and later (128-bit AES)"},
     {1, "Acrobat 5.0 and later (128-bit RC4)"},
     {0, "Acrobat 3.0 and later (40-bit RC4)"}}};
inline constexpr std::array<ProtectChoice, 3> printing_choices = {
    {{0, "None"}, {1, "Low Resolution (150 dpi)"}, {2, "High Resolution"}}};
inline constexpr std::array<ProtectChoice, 5> changes_choices = {
    {{0, "None"},
     {1, "Inserting, deleting, and rotating pages"},
     {2, "Filling in form fields and signing existing signature fields"},
     {3, "Commenting, filling in form fields, and signing existing signature fields"},
     {4, "Any except extracting pages"}}};
// The label of `value` in the list; a value the list lacks shows as its last choice.
std::string_view choice_label(std::span<const ProtectChoice> choices, std::uint8_t value);

}  // namespace folionix::ui::dialogs

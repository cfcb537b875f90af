#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "engine/document/security_settings.hpp"

// Protect Using Password: the form, the password rules and the edit it confirms.
namespace folionix::ui::dialogs {

// Fresh at every opening and after a protection was applied; never stored.
struct ProtectForm {
    std::string password;
    std::string confirmation;
    bool allow_copy = false;
    bool allow_screen_reader = true;
    bool encrypt_metadata = true;  // false: everything but the metadata
    std::uint8_t printing = 2;     // 0 none, 1 low resolution, 2 high resolution
    std::uint8_t level = 3;        // 3 AES-256, 2 AES-128, 1 RC4-128, 0 RC4-40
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
engine::EditOp protect_edit(const ProtectForm& form);

// Labels of the advanced rows; the compatibility list is newest first, its value in `levels`.
inline constexpr std::array<std::string_view, 4> compatibility_labels = {
    "Acrobat X and later (256-bit AES)", "Acrobat 7.0 and later (128-bit AES)",
    "Acrobat 5.0 and later (128-bit RC4)", "Acrobat 3.0 and later (40-bit RC4)"};
inline constexpr std::array<std::uint8_t, 4> compatibility_levels = {3, 2, 1, 0};
std::string_view compatibility_label(std::uint8_t level);
inline constexpr std::array<std::string_view, 3> printing_labels = {
    "None", "Low Resolution (150 dpi)", "High Resolution"};
inline constexpr std::array<std::string_view, 5> changes_labels = {
    "None", "Inserting, deleting, and rotating pages",
    "Filling in form fields and signing existing signature fields",
    "Commenting, filling in form fields, and signing existing signature fields",
    "Any except extracting pages"};

}  // namespace folionix::ui::dialogs

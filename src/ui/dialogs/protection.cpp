/*
 * Rates and checks the password typed into the protection form, and turns the form into the
 * engine's security settings. check_new_password builds its settings with the same function as
 * security_edit_from_prompt, so the engine's check sees exactly what the edit will carry. The
 * strength rating takes no part in that check: a weak password can still be accepted.
 */
#include "ui/dialogs/protection.hpp"

#include <utility>

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "crypt/secret_bytes.hpp"
#include "engine/document/security_settings.hpp"

namespace folionix::ui::dialogs {

namespace {

void props_wipe_text(std::string& text) {
    // The bytes are cleansed before clear(), which only sets the length to zero and would leave
    // the characters in the buffer.
    if (!text.empty())
        crypt::cleanse(text.data(), text.size());
    text.clear();
}

// Passwords of the older levels go through a Latin-1 style padding: only printable ASCII
// survives it unchanged.
bool props_printable_ascii(std::string_view text) {
    // In UTF-8 each byte of a non-ASCII character is 128 or more, so testing bytes is enough. An
    // empty text passes; check_new_password rejects it earlier.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126)
            return false;
    }
    return true;
}

}  // namespace

void ProtectForm::reset() {
    // Must come before the assignment below, which replaces both strings and may release their old
    // buffers with the passwords still in them.
    props_wipe_text(password);
    props_wipe_text(confirmation);
    *this = ProtectForm{};
}

PasswordStrength password_strength(std::string_view utf8) {
    std::size_t characters = 0;
    bool lower = false, upper = false, digit = false, symbol = false;
    // Steps by code point, not by byte, so "é" as one code point counts once although it takes two
    // bytes.
    for (std::size_t at = 0; at < utf8.size();) {
        const base::Utf8Step step = base::next_utf8(utf8, at);
        at += step.length;
        ++characters;
        const auto c = static_cast<UChar32>(step.code_point);
        // Unicode properties let letters such as "é" or "Ж" count as lower or upper case. The
        // branches exclude each other, so one character adds at most one class.
        if (u_hasBinaryProperty(c, UCHAR_LOWERCASE)) {
            lower = true;
        } else if (u_hasBinaryProperty(c, UCHAR_UPPERCASE)) {
            upper = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else if (!u_hasBinaryProperty(c, UCHAR_ALPHABETIC) && !u_isdigit(c) &&
                   u_charType(c) != U_LETTER_NUMBER && u_charType(c) != U_OTHER_NUMBER) {
            // Neither alphabetic nor numeric: spaces, punctuation, symbols. Digits of other
            // scripts and caseless letters count in no class.
            symbol = true;
        }
    }
    // "Password1" has 3 classes but 9 characters, so it is Medium; "Password1234" reaches 12 and
    // is Strong. A single class stays Weak at any length.
    const int classes = int{lower} + int{upper} + int{digit} + int{symbol};
    if (classes >= 3 && characters >= 12)
        return PasswordStrength::Strong;
    if (classes >= 2 && characters >= 8)
        return PasswordStrength::Medium;
    return PasswordStrength::Weak;
}

std::string_view strength_label(PasswordStrength strength) {
    switch (strength) {
    case PasswordStrength::Strong: return "Strong";
    case PasswordStrength::Medium: return "Medium";
    case PasswordStrength::Weak: break;
    }
    return "Weak";
}

std::uint32_t strength_colour(PasswordStrength strength) {
    switch (strength) {
    case PasswordStrength::Strong: return 0x2d9d5bff;
    case PasswordStrength::Medium: return 0xe88a1aff;
    case PasswordStrength::Weak: break;
    }
    return 0xd32f2fff;
}

// The first failing test gives the message, so an empty password is reported before a mismatch.
std::optional<std::string_view> check_new_password(const ProtectForm& form) {
    if (form.password.empty())
        return "Type a password.";
    if (form.password != form.confirmation)
        return "The passwords don't match.";
    if (form.level != EncryptionLevel::Aes256 && !props_printable_ascii(form.password))
        return "This compatibility level supports only plain ASCII passwords.";
    // A password made only of characters that the security handler drops (soft hyphens at
    // 256-bit AES) would protect nothing; the session refuses it, so the dialog does too.
    if (!engine::check_security_settings(protect_edit_settings(form)))
        return "Passwords can't be made only of characters that passwords ignore.";
    return std::nullopt;
}

bool encrypts_metadata(const ProtectForm& form) {
    // Relies on the enum running oldest to newest: both RC4 levels compare below Aes128.
    return form.encrypt_metadata || form.level < EncryptionLevel::Aes128;
}

engine::SecuritySettings protect_edit_settings(const ProtectForm& form) {
    engine::SecuritySettings settings;
    // Just one of the two passwords is set, depending on what the user wants the password to do.
    if (form.for_viewing) {
        settings.open_password = engine::SecretText(form.password);
    } else {
        settings.permissions_password = engine::SecretText(form.password);
    }
    settings.allow_copy = form.allow_copy;
    settings.allow_screen_readers = form.allow_screen_reader;
    // Takes the effective value, not the form's own: with 128-bit RC4 and the option off, this is
    // still true.
    settings.encrypt_metadata = encrypts_metadata(form);
    settings.printing = form.printing;
    settings.level = std::to_underlying(form.level);
    settings.changes = form.changes;
    return settings;
}

engine::EditOp security_edit_from_prompt(const ProtectForm& form) {
    return engine::EditOp{engine::EditOp::ProtectWithPassword{protect_edit_settings(form)}};
}

std::string_view choice_label(std::span<const ProtectChoice> choices, std::uint8_t value) {
    for (const ProtectChoice& choice : choices)
        if (choice.value == value)
            return choice.label;
    // The list must not be empty, since back() needs an element. In printing_choices an unknown
    // value such as 7 shows "High Resolution".
    return choices.back().label;
}

}  // namespace folionix::ui::dialogs

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "crypt/bytes.hpp"
#include "crypt/encryption_settings.hpp"
#include "crypt/secret_bytes.hpp"

namespace folionix::crypt {

// The fixed filler that pads every password of revisions 2 to 4 to 32 bytes.
inline constexpr std::array<std::uint8_t, 32> kPasswordPad = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// The first min(len, 32) bytes of the password, then the start of the filler: 32 bytes.
SecretBytes pad_password(ByteView password);

// The PDFDocEncoding code of a character, or none.
std::optional<std::uint8_t> pdfdoc_code(char32_t c);

// Revisions 2 to 4: the codes of the first 32 characters that have one; the others are skipped.
SecretBytes password_pdfdoc(std::string_view text);

// Revisions 5 and 6: the text after SASLprep (its typed UTF-8 bytes when SASLprep rejects it),
// cut to 127 bytes.
SecretBytes password_saslprep(std::string_view text);

// The bytes a new password turns into: the revision-6 form for Aes256, else the PDFDocEncoding
// form padded to 32 bytes.
SecretBytes prepare_password(Algorithm algorithm, std::string_view text);

// Revisions 2 to 4, when opening: the PDFDocEncoding form, then, only when some character has no
// code, the first 32 bytes of the UTF-8 text (so that files made by writers that used the bytes
// as typed still open).
std::vector<SecretBytes> password_candidates_r4(std::string_view text);

}  // namespace folionix::crypt

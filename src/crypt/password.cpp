/*
 * Turns the text of a password into the bytes that the key derivation works on, by one of two
 * routes. The older revisions map characters to PDFDocEncoding codes, at most 32 of them, and fill
 * up to 32 bytes; the newer ones run SASLprep through ICU and keep at most 127 bytes of UTF-8. A
 * new password goes through prepare_password, which picks the route by algorithm and pads where
 * needed. Opening a file uses the unpadded forms instead, and for the older revisions there can be
 * two of them to try. Intermediate copies of the text sit in small holders that wipe themselves,
 * so an early return leaves none behind.
 */
#include "crypt/password.hpp"

#include <unicode/urename.h>
#include <unicode/usprep.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>

#include "crypt/utf8.hpp"

namespace folionix::crypt {
namespace {

// Counts codes written, not characters read, so characters without a code do not use up the limit.
constexpr std::size_t kPdfdocMaxChars = 32;
// Applied after SASLprep, whose mappings can change the length of the text.
constexpr std::size_t kSaslprepMaxBytes = 127;

// The characters that PDFDocEncoding places at 0x18-0x1F and 0x80-0xA0 instead of the
// Latin-1 ones (0x9F is undefined).
constexpr char32_t kLow[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
// Index i stands for code 0x80 + i. The zero at index 31 holds the place of the undefined 0x9F, so
// that the euro sign at index 32 comes out as 0xA0; removing it would shift that code.
constexpr char32_t kHigh[33] = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000, 0x20AC};

// Holds decoded password characters and wipes them on destruction. Only the current size()
// characters are wiped, so the string must not be shortened or grown while it is held here.
struct Chars {
    std::u32string chars;
    ~Chars() { cleanse(chars.data(), chars.size() * sizeof(char32_t)); }
};

// True for empty text too. Bytes of 0x80 and above fail whether char is signed or not: as signed
// values they are negative and below 0x20, as unsigned ones they are above 0x7E.
bool printable_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A UTF-16 scratch buffer that is wiped when released.
struct Utf16 {
    std::vector<UChar> units;
    // The size is fixed here and the vector is not resized later, so no reallocation leaves an
    // unwiped copy.
    explicit Utf16(std::size_t size) : units(size) {}
    ~Utf16() { cleanse(units.data(), units.size() * sizeof(UChar)); }
};

// Lets unique_ptr close the ICU profile on each return path; unique_ptr does not call it for a
// null pointer.
struct ProfileClose {
    void operator()(UStringPrepProfile* profile) const { usprep_close(profile); }
};

// SASLprep through ICU; none when the text is not valid UTF-8 or the profile rejects it.
std::optional<SecretBytes> saslprep(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UStringPrepProfile, ProfileClose> profile(
        usprep_openByType(USPREP_RFC4013_SASLPREP, &status));
    // A profile that cannot be opened gives none, just like rejected text, and password_saslprep
    // then uses the bytes as typed.
    if (U_FAILURE(status) || !profile) {
        return std::nullopt;
    }
    // One UTF-16 unit per byte is always enough; the profile's mappings can expand a little.
    Utf16 input(text.size() + 1);
    int32_t input_length = 0;
    u_strFromUTF8(input.units.data(), static_cast<int32_t>(input.units.size()), &input_length,
                  text.data(), static_cast<int32_t>(text.size()), &status);
    // Malformed UTF-8 ends here, because u_strFromUTF8 reports it as an error instead of
    // substituting a character.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    UParseError parse_error;
    // This first pass has no destination and only measures. ICU reports the needed length together
    // with U_BUFFER_OVERFLOW_ERROR, so that status is the expected outcome here and only other
    // failures mean that the profile refused the text.
    int32_t needed = usprep_prepare(profile.get(), input.units.data(), input_length, nullptr, 0,
                                    USPREP_DEFAULT, &parse_error, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    // ICU functions return at once when they are handed a failing status, so the overflow from the
    // measuring pass has to be cleared before the real one.
    status = U_ZERO_ERROR;
    // The extra unit leaves room for ICU's terminating NUL and keeps the buffer non-empty when the
    // prepared text is empty.
    Utf16 prepared(static_cast<std::size_t>(needed) + 1);
    needed = usprep_prepare(profile.get(), input.units.data(), input_length,
                            prepared.units.data(), static_cast<int32_t>(prepared.units.size()),
                            USPREP_DEFAULT, &parse_error, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    int32_t utf8_length = 0;
    // The same two passes again, measuring and then writing, for the way back to UTF-8.
    u_strToUTF8(nullptr, 0, &utf8_length, prepared.units.data(), needed, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    status = U_ZERO_ERROR;
    SecretBytes out(static_cast<std::size_t>(utf8_length) + 1);
    u_strToUTF8(reinterpret_cast<char*>(out.data()), static_cast<int32_t>(out.size()),
                &utf8_length, prepared.units.data(), needed, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // Drops the byte reserved for the terminating NUL, which is not part of the password.
    out.truncate(static_cast<std::size_t>(utf8_length));
    return out;
}

}  // namespace

SecretBytes pad_password(ByteView password) {
    SecretBytes out(kPasswordPad.size());
    // A 5-byte password is followed by the first 27 bytes of the filler, an empty one becomes the
    // whole filler, and one of 32 bytes or more is cut and gets no filler.
    const std::size_t n = std::min(password.size(), kPasswordPad.size());
    std::copy_n(password.begin(), n, out.data());
    std::copy_n(kPasswordPad.begin(), kPasswordPad.size() - n, out.data() + n);
    return out;
}

std::optional<std::uint8_t> pdfdoc_code(char32_t c) {
    // Outside the two remapped ranges the code equals the Latin-1 value. A character inside them,
    // such as U+0085, is not returned as itself: it falls through to the tables, is found in
    // neither and gets none.
    if (c < 0x100 && !(c >= 0x18 && c <= 0x1F) && !(c >= 0x80 && c <= 0xA0)) {
        return static_cast<std::uint8_t>(c);
    }
    for (std::size_t i = 0; i < std::size(kLow); ++i) {
        if (kLow[i] == c) {
            // U+02DC is at index 7 and so becomes 0x1F.
            return static_cast<std::uint8_t>(0x18 + i);
        }
    }
    for (std::size_t i = 0; i < std::size(kHigh); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == c) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

SecretBytes password_pdfdoc(std::string_view text) {
    const Chars decoded{decode_utf8_lossy(text)};
    SecretBytes out(kPdfdocMaxChars);
    std::size_t n = 0;
    for (char32_t c : decoded.chars) {
        // Checked before the lookup, so out[n++] stays inside the 32 bytes allocated above.
        if (n == kPdfdocMaxChars) {
            break;
        }
        if (auto code = pdfdoc_code(c)) {
            out[n++] = *code;
        }
    }
    // Shrinks the result to the codes written; text in which no character has a code gives an
    // empty password, not an error.
    out.truncate(n);
    return out;
}

SecretBytes password_saslprep(std::string_view text) {
    SecretBytes out;
    // The shortcut also takes the empty password, which therefore becomes an empty result without
    // a call to ICU.
    if (printable_ascii(text)) {
        out = SecretBytes(as_bytes(text));  // SASLprep leaves such text unchanged
    } else if (auto prepared = saslprep(text)) {
        out = std::move(*prepared);
    } else {
        out = SecretBytes(as_bytes(text));
    }
    // The cut may fall inside a multi-byte character; the bytes are all that counts.
    out.truncate(kSaslprepMaxBytes);
    return out;
}

SecretBytes prepare_password(Algorithm algorithm, std::string_view text) {
    if (algorithm == Algorithm::Aes256) {
        return password_saslprep(text);
    }
    return pad_password(password_pdfdoc(text));
}

std::vector<SecretBytes> password_candidates_r4(std::string_view text) {
    std::vector<SecretBytes> candidates;
    // The candidates are left unpadded, unlike the result of prepare_password.
    candidates.push_back(password_pdfdoc(text));
    const Chars decoded{decode_utf8_lossy(text)};
    // The whole text is examined, so a character without a code counts even when it comes after
    // the 32 codes that password_pdfdoc keeps.
    const bool lossy = std::any_of(decoded.chars.begin(), decoded.chars.end(),
                                   [](char32_t c) { return !pdfdoc_code(c); });
    if (lossy) {
        // For the single letter U+0416 the first candidate is empty, and this one holds its two
        // UTF-8 bytes, 0xD0 0x96. The cut counts bytes and may split a character.
        candidates.emplace_back(as_bytes(text.substr(0, std::min<std::size_t>(text.size(), 32))));
    }
    return candidates;
}

}  // namespace folionix::crypt

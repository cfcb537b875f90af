#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::xfa {

// How a packet's bytes were encoded, kept so that data written back keeps its form.
struct TextEncoding {
    enum class Form : std::uint8_t { Utf8, Utf16Le, Utf16Be };
    Form form = Form::Utf8;
    bool mark = false;  // a byte-order mark was present (and skipped)
    bool operator==(const TextEncoding&) const = default;
};

struct DecodedText {
    std::string text;  // UTF-8
    TextEncoding encoding;
};

// Strict decoding: the first bytes choose the encoding (FE FF and FF FE marks, "<" as UTF-16
// without one, EF BB BF, else UTF-8); nothing when the bytes are not valid in it (an odd UTF-16
// length or an unpaired surrogate included).
std::optional<DecodedText> decode_text(std::string_view bytes);

// UTF-16 that never fails: a trailing odd byte is ignored, an unpaired surrogate becomes U+FFFD
// and a unit after a lone high surrogate is read afresh.
std::string decode_utf16_lossy(std::string_view bytes, bool little_endian);

// The text's bytes in `encoding`, with its byte-order mark when it had one.
std::string encode_text(std::string_view text, TextEncoding encoding);

}  // namespace folionix::xfa

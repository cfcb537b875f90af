#include "xfa/text_encoding.hpp"

#include "base/utf8.hpp"

namespace folionix::xfa {
namespace {

std::uint16_t unit_at(std::string_view bytes, std::size_t at, bool little_endian) {
    const auto b0 = static_cast<std::uint8_t>(bytes[at]);
    const auto b1 = static_cast<std::uint8_t>(bytes[at + 1]);
    return static_cast<std::uint16_t>(little_endian ? b0 | (b1 << 8) : (b0 << 8) | b1);
}

bool is_high(std::uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(std::uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::optional<std::string> strict_utf16(std::string_view bytes, bool little_endian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const std::uint16_t u = unit_at(bytes, i, little_endian);
        if (is_low(u)) return std::nullopt;
        if (!is_high(u)) {
            base::append_utf8(out, u);
            continue;
        }
        if (i + 2 >= bytes.size()) return std::nullopt;
        const std::uint16_t low = unit_at(bytes, i + 2, little_endian);
        if (!is_low(low)) return std::nullopt;
        base::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
    }
    return out;
}

std::optional<DecodedText> utf16(std::string_view bytes, TextEncoding encoding) {
    auto text = strict_utf16(bytes, encoding.form == TextEncoding::Form::Utf16Le);
    if (!text) return std::nullopt;
    return DecodedText{std::move(*text), encoding};
}

std::optional<DecodedText> utf8(std::string_view bytes, bool mark) {
    if (!base::is_valid_utf8(bytes)) return std::nullopt;
    return DecodedText{std::string(bytes), {TextEncoding::Form::Utf8, mark}};
}

void put_unit(std::string& out, std::uint16_t u, bool little_endian) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += little_endian ? low : high;
    out += little_endian ? high : low;
}

}  // namespace

std::optional<DecodedText> decode_text(std::string_view bytes) {
    using Form = TextEncoding::Form;
    if (bytes.size() < 2) return utf8(bytes, false);
    const auto b0 = static_cast<std::uint8_t>(bytes[0]);
    const auto b1 = static_cast<std::uint8_t>(bytes[1]);
    // The odd-length test covers the whole input, mark included.
    if (b0 == 0xFE && b1 == 0xFF)
        return bytes.size() % 2 ? std::nullopt : utf16(bytes.substr(2), {Form::Utf16Be, true});
    if (b0 == 0xFF && b1 == 0xFE)
        return bytes.size() % 2 ? std::nullopt : utf16(bytes.substr(2), {Form::Utf16Le, true});
    if (b0 == 0x00 && b1 == 0x3C) return utf16(bytes, {Form::Utf16Be, false});
    if (b0 == 0x3C && b1 == 0x00) return utf16(bytes, {Form::Utf16Le, false});
    if (bytes.starts_with("\xEF\xBB\xBF")) return utf8(bytes.substr(3), true);
    return utf8(bytes, false);
}

std::string decode_utf16_lossy(std::string_view bytes, bool little_endian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint16_t u = unit_at(bytes, i * 2, little_endian);
        if (is_high(u) && i + 1 < units) {
            const std::uint16_t low = unit_at(bytes, (i + 1) * 2, little_endian);
            if (is_low(low)) {
                base::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        base::append_utf8(out, is_high(u) || is_low(u) ? base::kReplacementCharacter : u);
    }
    return out;
}

std::string encode_text(std::string_view text, TextEncoding encoding) {
    using Form = TextEncoding::Form;
    std::string out;
    if (encoding.form == Form::Utf8) {
        if (encoding.mark) out = "\xEF\xBB\xBF";
        out += text;
        return out;
    }
    const bool little = encoding.form == Form::Utf16Le;
    out.reserve(text.size() * 2 + 2);
    if (encoding.mark) put_unit(out, 0xFEFF, little);
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        const char32_t c = step.code_point;
        if (c >= 0x10000) {
            put_unit(out, static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)), little);
            put_unit(out, static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), little);
        } else {
            put_unit(out, static_cast<std::uint16_t>(c), little);
        }
    }
    return out;
}

}  // namespace folionix::xfa

/*
 * Turns UTF-8 text into pairs of font resource and bytes by one of three routes, chosen when the
 * encoder is built and held in a variant. The source font and the standard font each give a single
 * segment, while the fallback fonts start a new one wherever the font changes. The source and
 * fallback routes can fail, and then the whole text yields nothing rather than a part of it.
 */
#include "edit/text/text_encoder.hpp"

#include "base/utf8.hpp"
#include "base/variation_selectors.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {

std::optional<std::vector<EncodedSegment>> encode_with_fallback(const FallbackFonts& fallback,
                                                                std::string_view text) {
    std::vector<std::pair<std::size_t, std::string>> groups;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        const auto found = fallback.codes.find(step.code_point);
        // A variation selector is dropped only when the fonts have no code for it; another
        // character without a code fails the whole text.
        if (found == fallback.codes.end() && base::is_variation_selector(step.code_point))
            continue;
        if (found == fallback.codes.end())
            return std::nullopt;
        const auto [font, code] = found->second;
        // Characters in fonts 0, 0, 1, 0 make three groups: a font met again later gets a new
        // group, which keeps the text's order.
        if (groups.empty() || groups.back().first != font)
            groups.emplace_back(font, std::string());
        groups.back().second.push_back(static_cast<char>(code));
    }
    std::vector<EncodedSegment> out;
    for (auto& [font, bytes] : groups) {
        if (font >= fallback.fonts.size())
            return std::nullopt;
        out.push_back(EncodedSegment{fallback.fonts[font], std::move(bytes)});
    }
    return out;
}

TextEncoder TextEncoder::source_font(fonts::PdfFont font, std::string resource) {
    return TextEncoder(Source{std::move(font), std::move(resource)});
}

TextEncoder TextEncoder::standard_font(std::string resource) {
    return TextEncoder(Standard{std::move(resource)});
}

TextEncoder TextEncoder::fallback(FallbackFonts fonts) {
    return TextEncoder(std::move(fonts));
}

std::optional<std::vector<EncodedSegment>> TextEncoder::operator()(std::string_view text) const {
    if (const auto* source = std::get_if<Source>(&kind_)) {
        auto bytes = source->font.encode_text(text);
        if (!bytes)
            return std::nullopt;
        return std::vector{EncodedSegment{source->resource, std::move(*bytes)}};
    }
    if (const auto* standard = std::get_if<Standard>(&kind_))
        return std::vector{EncodedSegment{standard->resource, fonts::winansi_text(text)}};
    return encode_with_fallback(std::get<FallbackFonts>(kind_), text);
}

}  // namespace folionix::edit

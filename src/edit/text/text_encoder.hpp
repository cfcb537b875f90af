#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "edit/text/fallback_fonts.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

// A piece of encoded text: the font resource to select with Tf and the bytes to show.
struct EncodedSegment {
    std::string font_resource;
    std::string bytes;
    bool operator==(const EncodedSegment&) const = default;
};

// The fallback fonts' segments for a text (a new segment where the font changes); none when a
// character has no code. An empty text gives no segment.
std::optional<std::vector<EncodedSegment>> encode_with_fallback(const FallbackFonts& fallback,
                                                                std::string_view text);

// Turns text into the segments that show it, with the source font, a standard font or the
// fallback fonts, so that content writers need not know which.
class TextEncoder {
  public:
    static TextEncoder source_font(fonts::PdfFont font, std::string resource);
    static TextEncoder standard_font(std::string resource);
    static TextEncoder fallback(FallbackFonts fonts);

    std::optional<std::vector<EncodedSegment>> operator()(std::string_view text) const;

  private:
    struct Source {
        fonts::PdfFont font;
        std::string resource;
    };
    struct Standard {
        std::string resource;
    };
    using Kind = std::variant<Source, Standard, FallbackFonts>;
    explicit TextEncoder(Kind kind) : kind_(std::move(kind)) {}
    Kind kind_;
};

}  // namespace folionix::edit

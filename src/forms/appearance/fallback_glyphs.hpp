#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include <cstdint>
#include <memory>
#include "forms/appearance/text_appearance.hpp"

namespace folionix::forms {

// Whether the field's font draws the character; a tab shows as a space.
bool font_draws(const FieldFont& font, char32_t c);

// The face a fallback is matched to for a font dictionary: the family and style its BaseFont
// names ("ABCDEF+Arial,BoldItalic" asks for bold italic Arial); Helvetica without one.
FallbackStyle fallback_style(const cos::Document& document, const cos::Object* font);

// A stretch of a line, drawn in the field's font or in the fallback face.
struct TextPiece {
    std::string text;
    bool fallback = false;
};

// Characters the field's font lacks, drawn in one installed face that has them all, matched to
// the field font's family and style and embedded as a subset the appearance holds. Without
// such a face (or when the font lacks nothing) it is inactive and every line stays one piece.
class FallbackGlyphs {
  public:
    FallbackGlyphs(const FieldFont& font, std::span<const std::string> texts);

    bool active() const { return program_ != nullptr; }
    // The line cut where it changes between the two faces; spaces between two stretches of
    // the fallback face go with them, so that a phrase in another script is shaped whole.
    std::vector<TextPiece> pieces(std::string_view line) const;
    // The width of the line at the size, each piece in its own face.
    double width(std::string_view line, double size) const;
    // Embeds the fallback pieces of the lines as one subset in `font_resources`; the operators
    // of each piece, in order, and its advance in em. False (and nothing embedded) when the
    // face can't set them, so that the field font draws everything.
    bool embed(cos::Document& document, cos::Dictionary& font_resources,
               std::span<const std::string> lines, double size);

    const std::string& resource() const { return resource_; }
    // The operators showing the n-th fallback piece of the embedded lines.
    const std::string& show(std::size_t n) const { return shows_.at(n); }

  private:
    double fallback_em(const std::string& piece) const;

    const FieldFont& font_;
    std::shared_ptr<const std::vector<std::uint8_t>> program_;  // the installed face
    std::string face_name_;
    mutable std::map<std::string, double, std::less<>> em_;
    std::string resource_;
    std::vector<std::string> shows_;
};

}  // namespace folionix::forms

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

// A stretch of a line, drawn in the field's font or in one of the fallback faces.
struct TextPiece {
    std::string text;
    bool fallback = false;
    std::size_t face = 0;  // which fallback face, when `fallback`
};

// Characters the field's font lacks, drawn from installed faces embedded as subsets the
// appearance holds. One face that has them all, matched to the field font's family and style,
// is preferred; without one each character takes a face that has it, so that a value mixing
// scripts and symbols is drawn whole. A character no installed face has stays with the field
// font (which shows "?"); without any face (or when the font lacks nothing) it is inactive
// and every line stays one piece.
class FallbackGlyphs {
  public:
    FallbackGlyphs(const FieldFont& font, std::span<const std::string> texts);

    bool active() const { return !faces_.empty(); }
    // The line cut where it changes between faces; spaces between two stretches of the same
    // fallback face go with them, so that a phrase in another script is shaped whole.
    std::vector<TextPiece> pieces(std::string_view line) const;
    // The width of the line at the size, each piece in its own face.
    double width(std::string_view line, double size) const;
    // Embeds the fallback pieces of the lines, one subset per face, in `font_resources`; the
    // operators of each piece, in order. False (and nothing embedded) when a face can't set
    // its pieces, so that the field font draws everything.
    bool embed(cos::Document& document, cos::Dictionary& font_resources,
               std::span<const std::string> lines, double size);

    // The n-th fallback piece of the embedded lines: its font resource and the operators
    // showing it.
    struct Shown {
        std::string resource;
        std::string operators;
    };
    const Shown& show(std::size_t n) const { return shows_.at(n); }

  private:
    struct Face {
        std::shared_ptr<const std::vector<std::uint8_t>> program;
        std::string name;
    };
    std::optional<std::size_t> face_of(char32_t c) const;
    double fallback_em(std::size_t face, const std::string& piece) const;

    const FieldFont& font_;
    std::vector<Face> faces_;
    std::map<char32_t, std::size_t> face_of_;  // each lacking character a face has
    mutable std::map<std::pair<std::size_t, std::string>, double, std::less<>> em_;
    std::vector<Shown> shows_;
};

}  // namespace folionix::forms

#pragma once

#include <imgui.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/glyph_advances.hpp"
#include "ui_services/interface_font_set.hpp"

// The baking of the preview's faces: the interface's families, the Times stand-in and the
// page's own fonts with their stand-ins, into an atlas of their own.
namespace folionix::ui::canvas {

// The bake sizes form a ladder of this many steps to each doubling of the size.
inline constexpr float bake_steps_per_octave = 24;

struct BakedFaces {
    std::unique_ptr<ImFontAtlas> atlas = std::make_unique<ImFontAtlas>();
    std::map<std::string, std::string> registered;
    std::map<std::string, ImFont*> by_family;
    std::map<const ImFont*, float> em_ratio;  // toolkit size per em, per face
    std::map<const ImFont*, std::string> names;
    // Per page family, its font's codes drawn by private characters (DocumentFont's).
    std::map<std::string, std::map<std::uint32_t, char32_t>> private_codes;
    // Per page family, the characters past the toolkit's 16 bits its font draws, each by the
    // private character that reaches its glyph.
    std::map<std::string, std::map<char32_t, char32_t>> wide_characters;
    // Rasterised glyphs round their advances to whole pixels of the bake size; text is measured
    // from the programs instead.
    GlyphAdvances advances;
    // Per page face, the installed faces that draw what it lacks, tried in order.
    std::map<const ImFont*, std::vector<const ImFont*>> substitutes;
    // Page faces whose ligature glyphs a rewrite writes for their letters, as TeX set them.
    std::set<const ImFont*> sets_ligatures;
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> substitute_programs;
    ImFont* proportional = nullptr;
    ImFont* semibold = nullptr;
    ImFont* monospace = nullptr;
    ImFont* serif = nullptr;  // none when no Times stand-in is installed
    ImFont* serif_bold = nullptr;
    std::vector<std::vector<std::uint8_t>> programs;  // the atlas reads the bytes while building
    std::vector<std::vector<ImWchar>> ranges;
    fonts::FontSet interface_set;  // the interface faces' bytes, read by the atlas
    bool built = false;
};

// The faces for the wanted characters and families, at `bake_em` pixels an em; the page's fonts
// too when given. Touches nothing shared but the fonts' caches (and the toolkit's count of its allocations, a
// figure of its metrics window alone), so it may run on any thread; the caller shows the atlas.
std::unique_ptr<BakedFaces> bake_faces(const PageFonts* page_fonts,
                                       float bake_em, const std::set<char32_t>& wanted,
                                       const std::set<std::string>& families);

}  // namespace folionix::ui::canvas

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/theme/glyphs_on_demand.hpp"
#include "ui_services/interface_font_set.hpp"

struct ImFont;
struct ImFontGlyph;
struct ImFontAtlas;
struct ImDrawData;

// The interface's font set turned into the toolkit's fonts. The toolkit bakes one font per size,
// so each family is baked at each size the interface draws with, its fallbacks merged behind it.
namespace folionix::ui::theme {

enum class FontFamily : std::uint8_t { Proportional, Monospace, Medium, Semibold };

struct BakedFont {
    FontFamily family;
    float points;
};

// The text styles (small 11, body and button 13, heading 17), headings in semibold 13, panel
// section headings in semibold 10.5, dialog titles in semibold 18, the view toolbar's zoom
// and page fields in medium 11 and 12, and the command search's shortcut, detail and label
// texts at 11.5, 12 and 13.5. The first is the toolkit's default font.
inline constexpr std::array<BakedFont, 14> baked_fonts = {{
    {FontFamily::Proportional, 13},
    {FontFamily::Proportional, 11},
    {FontFamily::Proportional, 17},
    {FontFamily::Proportional, 11.5f},
    {FontFamily::Proportional, 12},
    {FontFamily::Proportional, 13.5f},
    {FontFamily::Medium, 13},
    {FontFamily::Medium, 11},
    {FontFamily::Medium, 12},
    {FontFamily::Semibold, 13},
    {FontFamily::Semibold, 10.5f},
    {FontFamily::Semibold, 17},
    {FontFamily::Semibold, 18},
    {FontFamily::Monospace, 13},
}};

// Replaces the atlas's fonts with the set's, baked at pixels_per_point pixels per point, and
// builds the atlas. Glyphs snap to whole pixels. The set's bytes are not copied: the set is kept
// here until the next installation. When the set can't be built the atlas holds the toolkit's
// default font alone and the answer is false.
bool install_font_set(ImFontAtlas& atlas, fonts::FontSet set, float pixels_per_point);

// The atlas is about to be destroyed: fonts installed into it are forgotten, so that a later
// atlas made at the same address never hands out glyphs of this one. Other atlases' are kept.
void forget_font_set(const ImFontAtlas& atlas);

// The glyph the font draws for a character it lacks, when install_font_set marked it: a copy of
// the toolkit's fallback glyph ('?' or U+FFFD), at texture coordinates a hair off the original's,
// so a frame's vertices tell a missing character from a drawn '?'. None for other fonts.
const ImFontGlyph* missing_glyph_sign(const ImFont& font);

// The characters the frame draws with stand-ins of the atlas (see GlyphsOnDemand) drawn into
// it and put in the frame; answers the atlas pixels to upload before the frame is shown.
std::vector<ChangedPixels> draw_glyphs_on_demand(ImDrawData& data, ImFontAtlas& atlas,
                                                 bool& more);

// The installed faces read after the atlas was baked: their characters the atlas lacks in the
// blocks drawn on demand (Chinese, Japanese and Korean) are drawn so from now on, until the
// atlas that bakes them replaces this one. Nothing when the atlas draws such a face already.
void draw_late_faces_on_demand(ImFontAtlas& atlas, fonts::FontSet late);

// The size the families showing a font's name in its own face are baked at.
inline constexpr float preview_font_points = 14;

// The font of a family showing a font's name in its own face in the current context's atlas;
// none until an atlas baking the family is swapped in.
ImFont* preview_font(std::string_view family);

// The baked font of the family nearest to the size in the current context's atlas; the atlas's
// default font when that atlas was not built by install_font_set.
ImFont* font(FontFamily family, float points);

}  // namespace folionix::ui::theme

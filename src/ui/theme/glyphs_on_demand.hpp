#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ui_services/interface_font_set.hpp"

struct ImDrawData;
struct ImFont;
struct ImFontAtlas;

// Characters of the installed Chinese, Japanese and Korean face that the atlas does not bake
// (Korean syllables, the rarer ideographs; every one of them in an atlas baked before the face
// was read): tens of thousands of them, too many to bake at every
// size. Each gets a stand-in glyph of its true advance, so text lays out as it will look; the
// frame that first draws one names it by the stand-in's texture coordinates, and its glyph is
// then drawn into room kept free in the atlas and put in the frame's vertices before the frame
// is shown. A frame draws at most a bounded number of new glyphs; the rest show the
// missing-glyph sign for that frame and are drawn in the next ones.
namespace folionix::ui::theme {

// A part of the atlas's alpha pixels that changed, for the window to upload.
struct ChangedPixels {
    int x = 0, y = 0, width = 0, height = 0;
};

// One baked font's faces in the order a character is looked for in them, with its pixel size.
struct OnDemandFace {
    const fonts::FontData* data = nullptr;
    float glyph_offset_y = 0;  // pixels, as baked
};
struct OnDemandFont {
    ImFont* font = nullptr;
    float pixels = 0;
    std::vector<OnDemandFace> faces;
};

class GlyphsOnDemand {
  public:
    // The room the atlas keeps for glyphs drawn later, asked before the atlas is built.
    // Narrow enough for the smallest atlas the built-in faces make.
    static constexpr int room_width = 512;
    static constexpr int room_height = 1024;
    // New glyphs drawn in one frame at most: a frame full of new Korean text costs a few
    // milliseconds, not the seconds a whole face takes.
    static constexpr std::size_t frame_budget = 160;

    GlyphsOnDemand();
    ~GlyphsOnDemand();
    GlyphsOnDemand(const GlyphsOnDemand&) = delete;
    GlyphsOnDemand& operator=(const GlyphsOnDemand&) = delete;

    // Before the atlas is built: keeps the room free.
    void reserve(ImFontAtlas& atlas);
    // After it is built: the stand-ins of the characters the faces with Chinese coverage map
    // and the fonts lack. Every font's missing-glyph sign is marked afterwards by the caller.
    void add_stand_ins(ImFontAtlas& atlas, std::vector<OnDemandFont> fonts);

    // The frame's stand-ins replaced by their glyphs, drawn now where the budget allows; answers
    // the atlas pixels that changed. `more` is set when some wait for a later frame.
    std::vector<ChangedPixels> fill(ImDrawData& data, ImFontAtlas& atlas, bool& more);
    // Whether stand-ins were added.
    bool has_stand_ins() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether the code point is one of the blocks whose characters are drawn on demand.
bool drawn_on_demand(char32_t c);

}  // namespace folionix::ui::theme

#include "ui/theme/glyphs_on_demand.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace folionix::ui::theme {

namespace {

// The kana and CJK signs, Korean (compatibility letters and syllables), the ideographs with their
// extension A and compatibility blocks, and the full-width forms: characters whose advance the
// face gives, so a stand-in lays text out as the glyph will.
constexpr fonts::CodeRange on_demand_blocks[] = {
    {0x3000, 0x30FF}, {0x3131, 0x318E}, {0x31F0, 0x31FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF},
};

// A stand-in's texture coordinates are negative and name the character and the font: no real
// glyph has them, and a glyph cut by a clip rectangle keeps them, since all four corners agree.
bool is_stand_in(ImVec2 uv) {
    // The x part is the negated code point and the y part is minus the font's position plus one,
    // so both are at most -1.
    return uv.y <= -1 && uv.x <= -1;
}

// A stand-in's quad: four corners of the same coordinates.
bool stand_in_quad(const ImDrawVert* quad) {
    for (int i = 1; i < 4; ++i)
        if (quad[i].uv.x != quad[0].uv.x || quad[i].uv.y != quad[0].uv.y)
            return false;
    return true;
}

// Reverses the encoding of add_stand_ins: (-44032, -2) gives font 1 and U+AC00. A float holds
// these whole numbers exactly.
std::pair<std::size_t, char32_t> stand_in_of(ImVec2 uv) {
    return {static_cast<std::size_t>(-uv.y) - 1, static_cast<char32_t>(-uv.x)};
}

// The face sized as the toolkit's FreeType builder sizes it: the pixel size is the height from
// the ascender to the descender.
bool size_face(FT_Face face, float pixels) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    // FreeType counts in 1/64 pixel here, so 16 pixels become 1024.
    request.height = static_cast<FT_Long>(pixels * 64);
    return FT_Request_Size(face, &request) == 0;
}

}  // namespace

// Both ends of a block count: U+30FF is inside, U+3100 is not.
bool drawn_on_demand(char32_t c) {
    return std::any_of(std::begin(on_demand_blocks), std::end(on_demand_blocks),
                       [c](fonts::CodeRange r) { return c >= r.first && c <= r.last; });
}

struct GlyphsOnDemand::State {
    FT_Library library = nullptr;
    // Keyed by the address of the font data, so that data must stay in place while this map is
    // used. FreeType reads the bytes in place too, so they must outlive the face. A null face
    // records one that failed to open.
    std::map<const fonts::FontData*, FT_Face> faces;
    std::vector<OnDemandFont> fonts;
    int room_index = -1;
    // The room's place in the atlas and how far it is filled, row by row.
    int room_x = 0, room_y = 0;
    int cursor_x = 0, cursor_y = 0, row_height = 0;
    bool room_full = false;

    // Faces go before the library, because closing the library also frees the faces still open in
    // it.
    ~State() {
        for (auto& [data, face] : faces)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }

    // Opens a face on first use and remembers the outcome, failures included, so a bad font is not
    // parsed again for each character.
    FT_Face face_of(const fonts::FontData& data) {
        if (const auto it = faces.find(&data); it != faces.end())
            return it->second;
        FT_Face face = nullptr;
        if (library == nullptr && FT_Init_FreeType(&library) != 0)
            library = nullptr;
        if (library == nullptr ||
            FT_New_Memory_Face(library, data.bytes.data(), static_cast<FT_Long>(data.bytes.size()),
                               static_cast<FT_Long>(data.face), &face) != 0 ||
            FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
            // A face that opened but has no Unicode character map is still held and must be closed
            // here.
            if (face != nullptr)
                FT_Done_Face(face);
            face = nullptr;
        }
        faces.emplace(&data, face);
        return face;
    }

    // A free place of the size in the room, or none once it is full.
    std::optional<std::pair<int, int>> place(int width, int height) {
        // One pixel between neighbours keeps texture filtering from picking up the next glyph's
        // edge.
        constexpr int padding = 1;
        // A glyph larger than the whole room is refused without marking the room full, so smaller
        // ones can still be placed.
        if (room_full || width > room_width || height > room_height)
            return std::nullopt;
        // Rows are as tall as their tallest glyph. With the cursor at 500, a glyph 20 wide would
        // pass 512, so it starts a new row below.
        if (cursor_x + width > room_width) {
            cursor_x = 0;
            cursor_y += row_height + padding;
            row_height = 0;
        }
        if (cursor_y + height > room_height) {
            // Final for this room: later requests are refused, even for a glyph that would still
            // fit.
            room_full = true;
            return std::nullopt;
        }
        const std::pair at{room_x + cursor_x, room_y + cursor_y};
        cursor_x += width + padding;
        row_height = std::max(row_height, height);
        return at;
    }

    // Draws the character of the font into the room and makes `glyph` its glyph; false when no
    // face of the font has it or the room is full.
    bool draw(ImFontAtlas& atlas, const OnDemandFont& font, char32_t c, ImFontGlyph& glyph,
              std::vector<ChangedPixels>& changed) {
        // The first face that maps the character decides; if it then fails to render, the later
        // faces are not tried.
        for (const OnDemandFace& candidate : font.faces) {
            FT_Face face = face_of(*candidate.data);
            if (face == nullptr)
                continue;
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (index == 0)
                continue;
            // The size is set on each draw because one open face serves fonts of different pixel
            // sizes. Light hinting matches the flag the atlas is built with.
            if (!size_face(face, font.pixels) ||
                FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
                return false;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int width = static_cast<int>(bitmap.width);
            const int height = static_cast<int>(bitmap.rows);
            const float x0 = static_cast<float>(face->glyph->bitmap_left);
            // FreeType measures bitmap_top upwards from the baseline, while glyph boxes run down
            // from the top of the line. With an ascent of 15, a top of 12 and no offset, Y0 is 3.
            const float y0 = static_cast<float>(-face->glyph->bitmap_top) +
                             candidate.glyph_offset_y + std::round(font.font->Ascent);
            glyph.X0 = x0;
            glyph.Y0 = y0;
            glyph.X1 = x0 + static_cast<float>(width);
            glyph.Y1 = y0 + static_cast<float>(height);
            glyph.Visible = width > 0 && height > 0;
            // A blank character needs no room. Real coordinates still replace the negative ones,
            // so it no longer counts as waiting.
            if (!glyph.Visible) {
                glyph.U0 = glyph.U1 = atlas.TexUvWhitePixel.x;
                glyph.V0 = glyph.V1 = atlas.TexUvWhitePixel.y;
                return true;
            }
            const auto at = place(width, height);
            if (!at || atlas.TexPixelsAlpha8 == nullptr)
                return false;
            for (int row = 0; row < height; ++row) {
                // Source rows are pitch bytes apart, which can be more than the width; destination
                // rows are one atlas width apart.
                const unsigned char* from =
                    bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                unsigned char* to = atlas.TexPixelsAlpha8 +
                                    static_cast<std::ptrdiff_t>(at->second + row) * atlas.TexWidth +
                                    at->first;
                std::copy(from, from + width, to);
            }
            const float w = static_cast<float>(atlas.TexWidth);
            const float h = static_cast<float>(atlas.TexHeight);
            // Coordinates are fractions of the atlas: x 1024 in an atlas 2048 wide gives 0.5.
            // AdvanceX is left alone, since text has already been laid out with it.
            glyph.U0 = static_cast<float>(at->first) / w;
            glyph.V0 = static_cast<float>(at->second) / h;
            glyph.U1 = static_cast<float>(at->first + width) / w;
            glyph.V1 = static_cast<float>(at->second + height) / h;
            changed.push_back({at->first, at->second, width, height});
            return true;
        }
        return false;
    }
};

GlyphsOnDemand::GlyphsOnDemand() : state_(std::make_unique<State>()) {}

// Goes by the stored font list, which add_stand_ins fills only once it has found the room packed.
bool GlyphsOnDemand::has_stand_ins() const {
    return !state_->fonts.empty();
}
// Defaulted here because the unique_ptr needs the complete State to delete it.
GlyphsOnDemand::~GlyphsOnDemand() = default;

void GlyphsOnDemand::reserve(ImFontAtlas& atlas) {
    // Only the index is known now; the position is read after the atlas has been packed.
    state_->room_index = atlas.AddCustomRectRegular(room_width, room_height);
}

void GlyphsOnDemand::add_stand_ins(ImFontAtlas& atlas, std::vector<OnDemandFont> fonts) {
    State& s = *state_;
    if (s.room_index < 0)
        return;
    const ImFontAtlasCustomRect& room = *atlas.GetCustomRectByIndex(s.room_index);
    if (!room.IsPacked())
        return;
    s.room_x = room.X;
    s.room_y = room.Y;
    s.fonts = std::move(fonts);

    // Each Chinese face's characters of the blocks with their advances in font units, read once.
    std::map<const fonts::FontData*, std::vector<std::pair<char32_t, FT_Fixed>>> mapped;
    for (const OnDemandFont& font : s.fonts) {
        for (const OnDemandFace& candidate : font.faces) {
            if (candidate.data->coverage != fonts::Coverage::Chinese ||
                mapped.contains(candidate.data))
                continue;
            // The entry is made before the face is opened, so a face that fails keeps an empty
            // list and is skipped below.
            auto& list = mapped[candidate.data];
            FT_Face face = s.face_of(*candidate.data);
            if (face == nullptr)
                continue;
            FT_UInt index = 0;
            for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
                 code = FT_Get_Next_Char(face, code, &index)) {
                const auto c = static_cast<char32_t>(code);
                FT_Fixed advance = 0;
                // Unscaled advances do not depend on a size, so one pass over the face serves each
                // font that uses it.
                if (drawn_on_demand(c) &&
                    FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) == 0)
                    list.emplace_back(c, advance);
            }
        }
    }

    for (std::size_t k = 0; k < s.fonts.size(); ++k) {
        ImFont& font = *s.fonts[k].font;
        std::vector<std::pair<char32_t, float>> wanted;
        for (const OnDemandFace& candidate : s.fonts[k].faces) {
            const auto list = mapped.find(candidate.data);
            if (list == mapped.end() || list->second.empty())
                continue;
            FT_Face face = s.face_of(*candidate.data);
            if (face == nullptr || !size_face(face, s.fonts[k].pixels))
                continue;
            for (const auto& [c, units] : list->second) {
                if (font.FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr)
                    continue;
                // The scaled advance is in 1/64 pixel and is rounded up to a whole pixel: 1000
                // gives 1063 / 64, which is 16.
                const FT_Pos advance = FT_MulFix(units, face->size->metrics.x_scale);
                wanted.emplace_back(c, std::round(static_cast<float>((advance + 63) / 64)));
            }
        }
        // A character two faces map stands for the first of them.
        std::stable_sort(wanted.begin(), wanted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        wanted.erase(std::unique(wanted.begin(), wanted.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     wanted.end());
        if (wanted.empty())
            continue;
        font.Glyphs.reserve(font.Glyphs.Size + static_cast<int>(wanted.size()) + 2);
        // Counting from one keeps the first font's tag at -1 rather than 0, which is_stand_in
        // would not accept.
        const float tag = -static_cast<float>(k + 1);
        for (const auto& [c, advance] : wanted) {
            const float code = -static_cast<float>(c);
            // The box is at least one pixel wide, because the toolkit emits no quad for a glyph of
            // zero width and fill would have nothing to find.
            font.AddGlyph(nullptr, static_cast<ImWchar>(c), 0, 0, std::max(advance, 1.0f),
                          font.FontSize, code, tag, code, tag, advance);
        }
        // Lookups by character find the added glyphs only after this rebuild.
        font.BuildLookupTable();
    }
}

std::vector<ChangedPixels> GlyphsOnDemand::fill(ImDrawData& data, ImFontAtlas& atlas, bool& more) {
    State& s = *state_;
    std::vector<ChangedPixels> changed;
    std::size_t drawn = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        ImVector<ImDrawVert>& vertices = data.CmdLists[l]->VtxBuffer;
        // Other shapes need not come in fours, so the search moves one vertex at a time and jumps
        // only past a quad it has replaced.
        for (int v = 0; v + 3 < vertices.Size; ++v) {
            if (!is_stand_in(vertices[v].uv) || !stand_in_quad(&vertices[v]))
                continue;
            const auto [k, c] = stand_in_of(vertices[v].uv);
            if (k >= s.fonts.size())
                continue;
            const OnDemandFont& font = s.fonts[k];
            const ImWchar index_of = static_cast<int>(c) < font.font->IndexLookup.Size
                                         ? font.font->IndexLookup[static_cast<int>(c)]
                                         : static_cast<ImWchar>(-1);
            if (index_of == static_cast<ImWchar>(-1))
                continue;
            ImFontGlyph& glyph = font.font->Glyphs[index_of];
            // Once drawn, the glyph holds real coordinates. Further quads of the same character in
            // this frame still carry the negative ones, and are placed from the stored glyph at no
            // cost to the budget.
            const bool waiting = glyph.U0 == -static_cast<float>(c) && glyph.V0 <= -1;
            const ImFontGlyph* shown = &glyph;
            // The budget counts attempts, failed ones included. Of 200 new characters, 160 are
            // tried now and 40 wait.
            if (waiting && drawn < frame_budget) {
                ++drawn;
                if (!s.draw(atlas, font, c, glyph, changed)) {
                    // No face draws it after all, or the room is full: the sign, for good.
                    const ImFontGlyph* sign = font.font->FallbackGlyph;
                    // The code point and advance survive the copy, so lines already laid out keep
                    // their width.
                    const float advance = glyph.AdvanceX;
                    if (sign != nullptr)
                        glyph = *sign;
                    glyph.Codepoint = static_cast<unsigned>(c);
                    glyph.AdvanceX = advance;
                }
            } else if (waiting) {
                // Set but never cleared here, so the caller has to start it at false.
                more = true;
                shown = font.font->FallbackGlyph;
                if (shown == nullptr)
                    continue;
            }
            // The stand-in's box is (0, 0) to (advance, font size): the quad's corners give the
            // pen position and the scale the text was drawn at.
            ImDrawVert* quad = &vertices[v];
            // A quad 32 high in a font of size 16 gives a scale of 2, so a glyph edge at x 3 lands
            // 6 right of the pen.
            const float scale = (quad[2].pos.y - quad[0].pos.y) / font.font->FontSize;
            const ImVec2 pen = quad[0].pos;
            const auto corner = [&](ImDrawVert& vertex, float x, float y, float u, float w) {
                vertex.pos = ImVec2(pen.x + x * scale, pen.y + y * scale);
                vertex.uv = ImVec2(u, w);
            };
            // A blank glyph's quad cannot be removed from the buffer, so it shrinks to a point at
            // the pen with zero alpha.
            if (!shown->Visible) {
                for (int i = 0; i < 4; ++i)
                    corner(quad[i], 0, 0, atlas.TexUvWhitePixel.x, atlas.TexUvWhitePixel.y);
                for (int i = 0; i < 4; ++i)
                    quad[i].col &= ~IM_COL32_A_MASK;
            } else {
                // Corners run clockwise from the top left, the order in which the toolkit writes a
                // glyph's quad.
                corner(quad[0], shown->X0, shown->Y0, shown->U0, shown->V0);
                corner(quad[1], shown->X1, shown->Y0, shown->U1, shown->V0);
                corner(quad[2], shown->X1, shown->Y1, shown->U1, shown->V1);
                corner(quad[3], shown->X0, shown->Y1, shown->U0, shown->V1);
            }
            v += 3;
        }
    }
    return changed;
}

}  // namespace folionix::ui::theme

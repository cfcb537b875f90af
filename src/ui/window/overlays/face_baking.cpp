#include "ui/window/overlays/face_baking.hpp"

#include <imgui.h>
#include <imgui_freetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <iterator>
#include <set>
#include <utility>

#include "base/common_bytes.hpp"
#include "base/utf8.hpp"
#include "edit/text/document_fonts.hpp"
#include "edit/text/wrap_lines.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/font_name.hpp"
#include "log/log.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/overlays/type3_atlas_faces.hpp"
#include "ui_services/interface_font_set.hpp"
#include "ui_services/system_fonts.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr float bake_em_smallest = 10;
constexpr float bake_em_largest = 96;
constexpr std::size_t editor_font_budget = 32u << 20;
constexpr std::size_t editor_max_page_fonts = 24;
constexpr std::size_t editor_max_glyphs_per_font = 2000;

// What the face's character map covers in the Basic Multilingual Plane (the toolkit's character
// width), cut to a glyph budget; empty when FreeType can't read the program, so a broken font
// never reaches the atlas builder.
std::vector<ImWchar> page_font_glyphs(std::span<const std::uint8_t> program) {
    static constexpr fonts::CodeRange everything[] = {{0x20, 0xFFFF}};
    std::vector<ImWchar> list;
    std::size_t count = 0;
    for (const fonts::CodeRange& r : fonts::covered_ranges(program, 0, everything)) {
        if (count >= editor_max_glyphs_per_font) break;
        const char32_t last = std::min<char32_t>(
            r.last, r.first + static_cast<char32_t>(editor_max_glyphs_per_font - count - 1));
        list.push_back(static_cast<ImWchar>(r.first));
        list.push_back(static_cast<ImWchar>(last));
        count += last - r.first + 1;
    }
    if (!list.empty()) list.push_back(0);
    return list;
}

std::vector<ImWchar> interface_glyphs(const fonts::FontData& data) {
    std::vector<ImWchar> list;
    for (const fonts::CodeRange& r :
         fonts::covered_ranges(data.bytes, data.face, fonts::coverage_blocks(data.coverage))) {
        if (r.first > 0xFFFF) break;
        list.push_back(static_cast<ImWchar>(r.first));
        list.push_back(static_cast<ImWchar>(std::min<char32_t>(r.last, 0xFFFF)));
    }
    if (!list.empty()) list.push_back(0);
    return list;
}

// (ascender - descender) / em of a face, as the toolkit's FreeType builder sizes it; 1 when the
// program can't be read.
float em_height_ratio(std::span<const std::uint8_t> program, unsigned face_index) {
    FT_Library library = nullptr;
    if (program.empty() || FT_Init_FreeType(&library) != 0) return 1;
    float ratio = 1;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()),
                           static_cast<FT_Long>(face_index), &face) == 0) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 && face->ascender - face->descender > 0) {
            ratio = static_cast<float>(face->ascender - face->descender) /
                    static_cast<float>(face->units_per_EM);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return std::clamp(ratio, 0.5f, 3.0f);
}

// The toolkit's glyph list of the characters (sorted), each a range of its own run.
std::vector<ImWchar> glyph_list(const std::set<char32_t>& characters) {
    std::vector<ImWchar> list;
    for (const char32_t c : characters) {
        if (c > 0xFFFF) break;
        if (!list.empty() && list.back() + 1 == static_cast<ImWchar>(c)) {
            list.back() = static_cast<ImWchar>(c);
            continue;
        }
        list.push_back(static_cast<ImWchar>(c));
        list.push_back(static_cast<ImWchar>(c));
    }
    if (!list.empty()) list.push_back(0);
    return list;
}

bool listed(const std::vector<ImWchar>& list, char32_t c) {
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        if (list[i] <= c && c <= list[i + 1]) return true;
    }
    return false;
}

// The characters of `wanted` the program maps.
std::set<char32_t> mapped_by(std::span<const std::uint8_t> program, const std::set<char32_t>& wanted) {
    std::set<char32_t> out;
    FT_Library library = nullptr;
    if (program.empty() || wanted.empty() || FT_Init_FreeType(&library) != 0) return out;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, program.data(), static_cast<FT_Long>(program.size()), 0, &face) == 0) {
        for (const char32_t c : wanted) {
            if (FT_Get_Char_Index(face, c) != 0) out.insert(c);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

// The installed faces a page's font is substituted by where it lacks the characters: the face
// a commit sets them in, asked for by the request a rewrite makes for the font (its own family,
// the families of its metrics, then its kind, weight and slant) and the characters themselves;
// where no face has them all (an emoji typed among letters), the face of each character.
std::vector<folionix::fonts::FallbackFace> substitute_faces(
    const folionix::fonts::FaceRequest& request, const std::set<char32_t>& lacking) {
    constexpr std::size_t most_asked_alone = 32;
    std::string text;
    for (const char32_t c : lacking) base::append_utf8(text, c);
    if (auto face = folionix::fonts::fallback_face(request, text); face && face->program)
        return {std::move(*face)};
    std::vector<folionix::fonts::FallbackFace> out;
    std::size_t asked = 0;
    for (const char32_t c : lacking) {
        if (asked++ == most_asked_alone) break;
        const bool covered = std::ranges::any_of(out, [c](const folionix::fonts::FallbackFace& f) {
            return !mapped_by(*f.program, {c}).empty();
        });
        if (covered) continue;
        std::string one;
        base::append_utf8(one, c);
        if (auto face = folionix::fonts::fallback_face(request, one); face && face->program)
            out.push_back(std::move(*face));
    }
    return out;
}

}  // namespace

float interface_em_ratio() {
    static const float ratio = [] {
        const fonts::FontSet set = fonts::base_font_definitions();
        const auto names = set.families.find(fonts::proportional);
        if (names == set.families.end() || names->second.empty()) return 1.0f;
        const auto data = set.fonts.find(names->second.front());
        if (data == set.fonts.end()) return 1.0f;
        return em_height_ratio(data->second.bytes, data->second.face);
    }();
    return ratio;
}

float preview_bake_em(float em_pixels) {
    if (!(em_pixels > bake_em_smallest)) return bake_em_smallest;
    if (em_pixels >= bake_em_largest) return bake_em_largest;
    const float step = std::round(std::log2(em_pixels / bake_em_smallest) * bake_steps_per_octave);
    return std::min(bake_em_smallest * std::exp2(step / bake_steps_per_octave), bake_em_largest);
}


namespace {

// One bake in progress: the faces made so far, the atlas they go into and what is wanted of it.
struct FaceBaker {
    BakedFaces& out;
    ImFontAtlas& atlas;
    float bake_em;
    const std::set<char32_t>& wanted;
    const std::set<std::string>& families;
    std::vector<Type3AtlasFace> type3_faces;

    float bake_size(float em_ratio) const { return bake_em * em_ratio; }
};

// An interface family: its faces merged into the first, which it answers.
ImFont* bake_family(FaceBaker& b, std::string_view family) {
    BakedFaces& out = b.out;
    const fonts::FontSet& set = out.interface_set;
    const auto names = set.families.find(family);
    if (names == set.families.end()) return nullptr;
    ImFont* first = nullptr;
    float family_ratio = 1;
    for (const std::string& name : names->second) {
        const auto data = set.fonts.find(name);
        if (data == set.fonts.end() || name == fonts::toolkit_default) continue;
        auto glyphs = interface_glyphs(data->second);
        if (glyphs.empty()) continue;
        ImFontConfig config;
        config.MergeMode = first != nullptr;
        config.FontDataOwnedByAtlas = false;
        config.FontNo = static_cast<int>(data->second.face);
        config.OversampleH = config.OversampleV = 1;
        const ImWchar* list = out.ranges.emplace_back(std::move(glyphs)).data();
        // Faces merged into the first share its size, so they are baked at it.
        if (first == nullptr) family_ratio = em_height_ratio(data->second.bytes, data->second.face);
        ImFont* added = b.atlas.AddFontFromMemoryTTF(
            const_cast<std::uint8_t*>(data->second.bytes.data()),
            static_cast<int>(data->second.bytes.size()), b.bake_size(family_ratio), &config, list);
        if (first == nullptr) {
            first = added;
            out.em_ratio[added] = family_ratio;
            out.names[added] = std::string(family);
            out.advances.add(added, data->second.bytes, data->second.face);
        }
    }
    return first;
}

ImFont* bake_times(FaceBaker& b, bool bold) {
    BakedFaces& out = b.out;
    const system_fonts::SharedFont face = system_fonts::times_face(bold);
    if (!face || !face->bytes) return nullptr;
    std::vector<ImWchar> glyphs =
        interface_glyphs({*face->bytes, nullptr, face->face, 0, fonts::Coverage::Interface});
    if (glyphs.empty()) return nullptr;
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.FontNo = static_cast<int>(face->face);
    config.OversampleH = config.OversampleV = 1;
    const ImWchar* list = out.ranges.emplace_back(std::move(glyphs)).data();
    const float ratio = em_height_ratio(*face->bytes, face->face);
    // The face is kept for the life of the process, so the atlas may read its bytes.
    ImFont* added = b.atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(face->bytes->data()),
                                                 static_cast<int>(face->bytes->size()),
                                                 b.bake_size(ratio), &config, list);
    if (added != nullptr) {
        out.em_ratio[added] = ratio;
        out.names[added] = bold ? "times-bold" : "times";
        out.advances.add(added, *face->bytes, face->face);
    }
    return added;
}

// An installed face baked with only the given characters, as a stand-in for `own`.
void bake_stand_in(FaceBaker& b, ImFont* own, const folionix::fonts::FallbackFace& face,
                   const std::set<char32_t>& characters) {
    BakedFaces& out = b.out;
    auto codes = glyph_list(characters);
    if (codes.empty()) return;
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = config.OversampleV = 1;
    const ImWchar* list = out.ranges.emplace_back(std::move(codes)).data();
    // The program is shared with the fallback cache, which keeps it alive too.
    const auto& program = out.substitute_programs.emplace_back(face.program);
    const float ratio = em_height_ratio(*program, 0);
    ImFont* stand_in = b.atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(program->data()),
                                                    static_cast<int>(program->size()),
                                                    b.bake_size(ratio), &config, list);
    if (stand_in == nullptr) return;
    out.em_ratio[stand_in] = ratio;
    out.names[stand_in] = face.family;
    out.advances.add(stand_in, *program, 0);
    out.substitutes[own].push_back(stand_in);
}

// A page's Type 3 font, its glyphs the images drawn from its procedures on a line of the
// interface face; what it has no glyph for comes from the face a commit sets it in.
void bake_type3(FaceBaker& b, const Type3Face& face, const std::string& family) {
    BakedFaces& out = b.out;
    const fonts::FontSet& set = out.interface_set;
    const auto names = set.families.find(fonts::proportional);
    if (names == set.families.end() || names->second.empty()) return;
    const auto data = set.fonts.find(names->second.front());
    if (data == set.fonts.end()) return;
    const ImWchar* space = out.ranges.emplace_back(std::vector<ImWchar>{0x20, 0x20, 0}).data();
    const float ratio = em_height_ratio(data->second.bytes, data->second.face);
    Type3AtlasFace added = add_type3_face(b.atlas, face, data->second.bytes, data->second.face,
                                          b.bake_size(ratio), b.bake_em, space);
    if (added.font == nullptr) return;
    out.em_ratio[added.font] = ratio;
    out.names[added.font] = family;
    out.by_family[family] = added.font;
    out.registered.emplace("res:" + face.resource_name, family);
    if (face.sets_ligatures) out.sets_ligatures.insert(added.font);
    std::set<char32_t> lacking;
    for (const char32_t c : b.wanted) {
        const bool has = std::ranges::any_of(
            face.glyphs, [c](const Type3GlyphImage& g) { return g.character == c; });
        if (c > U' ' && !has) lacking.insert(c);
    }
    if (b.families.contains(family) && !lacking.empty()) {
        for (const auto& stand_in : substitute_faces(face.face_request, lacking))
            bake_stand_in(b, added.font, stand_in, mapped_by(*stand_in.program, lacking));
    }
    b.type3_faces.push_back(std::move(added));
}

// Only the wanted characters the page's face lacks are baked in its stand-ins, not whole
// faces: a CJK face holds tens of thousands of glyphs.
void bake_page_stand_ins(FaceBaker& b, ImFont* added, const edit::DocumentFont& font,
                         const std::vector<ImWchar>& own_list) {
    std::set<char32_t> lacking;
    for (const char32_t c : b.wanted) {
        if (c > U' ' && !listed(own_list, c)) lacking.insert(c);
    }
    if (lacking.empty()) return;
    // CJK text is set in the installed face a rewrite asks for it, of the page font's kind (a
    // Song face for a Song subset).
    std::set<char32_t> cjk;
    std::string cjk_text;
    for (const char32_t c : lacking) {
        if (!edit::is_cjk_text(c)) continue;
        cjk.insert(c);
        base::append_utf8(cjk_text, c);
    }
    if (!cjk.empty()) {
        if (const auto face = folionix::fonts::fallback_face(font.face_request, cjk_text);
            face && face->program)
            bake_stand_in(b, added, *face, mapped_by(*face->program, cjk));
    }
    // Other letters come from the installed face a commit sets them in.
    std::set<char32_t> letters;
    std::ranges::set_difference(lacking, cjk, std::inserter(letters, letters.end()));
    if (letters.empty()) return;
    for (const auto& face : substitute_faces(font.face_request, letters))
        bake_stand_in(b, added, face, mapped_by(*face.program, letters));
}

// One embedded font program of the page, within the count and byte budget of the bake; the
// family it is registered under takes the next number.
void bake_page_font(FaceBaker& b, const edit::DocumentFont& font, std::size_t& budget,
                    std::size_t& number) {
    BakedFaces& out = b.out;
    if (number >= editor_max_page_fonts || font.program.size() > budget) return;
    auto glyphs = page_font_glyphs(font.program);
    if (glyphs.empty()) return;
    budget -= font.program.size();
    const std::string family = "pdf-source-" + std::to_string(number++);
    std::vector<std::uint8_t>& bytes =
        out.programs.emplace_back(font.program.begin(), font.program.end());
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = config.OversampleV = 1;
    const std::vector<ImWchar>& own_list = out.ranges.emplace_back(std::move(glyphs));
    const float ratio = em_height_ratio(bytes, 0);
    ImFont* added = b.atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()),
                                                 b.bake_size(ratio), &config, own_list.data());
    if (added == nullptr) return;
    out.em_ratio[added] = ratio;
    out.names[added] = family;
    out.advances.add(added, bytes, 0);
    out.by_family[family] = added;
    if (!font.private_codes.empty()) out.private_codes[family] = font.private_codes;
    if (!font.wide_characters.empty()) out.wide_characters[family] = font.wide_characters;
    out.registered.emplace("res:" + font.resource_name, family);
    out.registered.emplace(folionix::fonts::font_name_key(font.name), family);
    if (!b.families.contains(family)) return;
    bake_page_stand_ins(b, added, font, own_list);
}

void bake_page_fonts(FaceBaker& b, const PageFonts& page_fonts) {
    std::size_t budget = editor_font_budget;
    std::size_t number = 0;
    b.out.programs.reserve(editor_max_page_fonts);
    for (const edit::DocumentFont& font : page_fonts.programs) bake_page_font(b, font, budget, number);
    for (const Type3Face& face : page_fonts.type3) {
        if (number >= editor_max_page_fonts) break;
        const std::string family = "pdf-source-" + std::to_string(number++);
        bake_type3(b, face, family);
    }
}

// The faces baked at `bake_em`: the interface's, and the page's fonts when given, each with the
// installed faces that stand in for it where it lacks a wanted character of a wanted family.
}  // namespace

// Touches nothing shared but the fonts' caches (and the toolkit's count of its allocations, a
// figure of its metrics window alone), so it may run on any thread; the caller shows the atlas.
std::unique_ptr<BakedFaces> bake_faces(const PageFonts* page_fonts,
                                       float bake_em, const std::set<char32_t>& wanted,
                                       const std::set<std::string>& families) {
    auto baked = std::make_unique<BakedFaces>();
    BakedFaces& out = *baked;
    ImFontAtlas& atlas = *out.atlas;
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    out.interface_set = fonts::base_font_definitions();
    FaceBaker b{out, atlas, bake_em, wanted, families, {}};
    // The glyph lists must stay where they are until the atlas is built.
    out.ranges.reserve(64 + 3 * editor_max_page_fonts);
    out.proportional = bake_family(b, fonts::proportional);
    out.semibold = bake_family(b, fonts::semibold);
    out.monospace = bake_family(b, fonts::monospace);
    out.serif = bake_times(b, false);
    out.serif_bold = bake_times(b, true);
    if (page_fonts != nullptr) bake_page_fonts(b, *page_fonts);
    if (out.proportional == nullptr || !atlas.Build()) {
        log::warn("folionix", "the preview fonts of the page could not be built");
        out.registered.clear();
        out.by_family.clear();
        return baked;
    }
    for (const Type3AtlasFace& face : b.type3_faces) finish_type3_face(atlas, face);
    // The atlas's pixels are made ready for the renderer here too, off the window's frame.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    out.built = true;
    return baked;
}

}  // namespace folionix::ui::canvas

#include "ui/theme/interface_fonts.hpp"

#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "i18n/interface_characters.hpp"
#include "log/log.hpp"
#include "ui/theme/glyphs_on_demand.hpp"

namespace folionix::ui::theme {

namespace {

struct InstalledFonts {
    const ImFontAtlas* atlas = nullptr;
    fonts::FontSet set;                       // owns the bytes the atlas was built from
    std::deque<std::vector<ImWchar>> ranges;  // the glyph lists the atlas's configs point to
    std::array<ImFont*, baked_fonts.size()> baked{};
    // The families showing a font's name in its own face, baked at their one size.
    std::map<std::string, ImFont*, std::less<>> previews;
    // The installed faces read after this atlas was baked, drawn on demand until the atlas
    // that bakes them is swapped in. Declared before the glyphs drawn on demand, whose faces
    // read its bytes, so that it outlives them.
    fonts::FontSet late_set;
    // Characters of a Chinese face beyond the baked ones, with the room kept for them.
    std::unique_ptr<GlyphsOnDemand> on_demand;
    float scale = 1;
};

// One entry per atlas built here: the window's atlas keeps drawing while its successor is baked
// on a thread, so each atlas's fonts are held apart and the list is shared under a lock.
struct InstalledAtlases {
    std::mutex lock;
    std::vector<std::unique_ptr<InstalledFonts>> atlases;

    // Under the lock.
    auto find(const ImFontAtlas* atlas) {
        return std::find_if(atlases.begin(), atlases.end(),
                            [atlas](const auto& entry) { return entry->atlas == atlas; });
    }
};

InstalledAtlases& installed_atlases() {
    static InstalledAtlases state;
    return state;
}

// The atlas's entry goes, its set with it; the atlas itself is cleared by the caller.
void forget_atlas(const ImFontAtlas& atlas) {
    InstalledAtlases& all = installed_atlases();
    std::unique_ptr<InstalledFonts> gone;  // freed outside the lock
    {
        const std::lock_guard held(all.lock);
        if (auto it = all.find(&atlas); it != all.atlases.end()) {
            gone = std::move(*it);
            all.atlases.erase(it);
        }
    }
}

std::string_view baked_family_name(FontFamily family) {
    switch (family) {
        case FontFamily::Proportional:
            return fonts::proportional;
        case FontFamily::Monospace:
            return fonts::monospace;
        case FontFamily::Medium:
            return fonts::medium;
        case FontFamily::Semibold:
            return fonts::semibold;
    }
    return fonts::proportional;
}

// Both lists sorted; the code points in both.
std::vector<fonts::CodeRange> intersect_ranges(const std::vector<fonts::CodeRange>& a,
                                               const std::vector<fonts::CodeRange>& b) {
    std::vector<fonts::CodeRange> out;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t first = std::max(a[i].first, b[j].first);
        const char32_t last = std::min(a[i].last, b[j].last);
        if (first <= last)
            out.push_back({first, last});
        (a[i].last < b[j].last) ? ++i : ++j;
    }
    return out;
}

// Both lists sorted; the code points in either, merged.
std::vector<fonts::CodeRange> unite_ranges(std::vector<fonts::CodeRange> list) {
    std::sort(list.begin(), list.end(),
              [](fonts::CodeRange x, fonts::CodeRange y) { return x.first < y.first; });
    std::vector<fonts::CodeRange> out;
    for (const fonts::CodeRange r : list) {
        if (!out.empty() && r.first <= out.back().last + 1)
            out.back().last = std::max(out.back().last, r.last);
        else
            out.push_back(r);
    }
    return out;
}

// Chinese faces map tens of thousands of characters, too many to bake at every size; the
// toolkit's list of common characters keeps the atlas within what a GPU takes. Every character
// of the interface's own texts joins it (Japanese and Traditional Chinese use ideographs the
// common list lacks), so the program's own words never show a missing-glyph sign.
// Asked of the atlas being built, not the context's: the fonts may be baked before there is one.
std::vector<fonts::CodeRange> common_chinese_ranges(ImFontAtlas& atlas) {
    std::vector<fonts::CodeRange> list;
    for (const ImWchar* r = atlas.GetGlyphRangesChineseSimplifiedCommon(); r[0]; r += 2) {
        list.push_back({r[0], r[1]});
    }
    // The enclosed and squared signs (㉐, ㎡) are few and turn up in names: all of them join.
    list.push_back({0x3200, 0x33FF});
    for (const auto& [first, last] : i18n::interface_character_ranges())
        list.push_back({first, last});
    return unite_ranges(std::move(list));
}

// The face's glyph list as the toolkit reads it (pairs, zero-terminated; 16-bit code points
// only), or empty when the face maps nothing it is asked for.
std::vector<ImWchar> face_glyph_list(ImFontAtlas& atlas, const fonts::FontData& data) {
    auto ranges = fonts::covered_ranges(
        data.bytes, data.face,
        data.only.empty() ? fonts::coverage_blocks(data.coverage) : std::span(data.only));
    if (data.coverage == fonts::Coverage::Chinese) {
        ranges = intersect_ranges(ranges, common_chinese_ranges(atlas));
    }
    std::vector<ImWchar> list;
    for (const auto& r : ranges) {
        if (r.first > 0xFFFF)
            break;
        list.push_back(static_cast<ImWchar>(r.first));
        list.push_back(static_cast<ImWchar>(std::min<char32_t>(r.last, 0xFFFF)));
    }
    if (!list.empty())
        list.push_back(0);
    return list;
}

ImFont* bake_family(ImFontAtlas& atlas, InstalledFonts& state,
                    const std::map<std::string, const ImWchar*, std::less<>>& lists,
                    const std::vector<std::string>& names, float pixels) {
    ImFont* first = nullptr;
    for (const std::string& name : names) {
        const auto data = state.set.fonts.find(name);
        if (data == state.set.fonts.end())
            continue;
        ImFontConfig config;
        config.MergeMode = first != nullptr;
        config.PixelSnapH = data->second.pixel_snap;
        config.OversampleH = config.OversampleV = 1;
        config.FontDataOwnedByAtlas = false;
        config.FontNo = static_cast<int>(data->second.face);
        config.GlyphOffset.y = std::round(data->second.vertical_offset * pixels);
        config.SizePixels = pixels;
        ImFont* added = nullptr;
        if (name != fonts::toolkit_default) {
            std::snprintf(config.Name, sizeof(config.Name), "%s", name.c_str());
        }
        if (name == fonts::toolkit_default) {
            added = atlas.AddFontDefault(&config);
        } else {
            const auto list = lists.find(name);
            if (list == lists.end())
                continue;
            added = atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(data->second.bytes.data()),
                                               static_cast<int>(data->second.bytes.size()), pixels,
                                               &config, list->second);
        }
        if (first == nullptr)
            first = added;
    }
    return first;
}

// The faces each baked font looks a character up in, in order, for the glyphs drawn on demand.
std::vector<OnDemandFont> on_demand_fonts(const InstalledFonts& state, const fonts::FontSet& set) {
    std::vector<OnDemandFont> list;
    for (std::size_t i = 0; i < baked_fonts.size(); ++i) {
        const auto family = set.families.find(baked_family_name(baked_fonts[i].family));
        if (state.baked[i] == nullptr || family == set.families.end()) continue;
        const float pixels = std::round(baked_fonts[i].points * state.scale);
        OnDemandFont font{state.baked[i], pixels, {}};
        for (const std::string& name : family->second) {
            const auto data = set.fonts.find(name);
            if (name == fonts::toolkit_default || data == set.fonts.end()) continue;
            font.faces.push_back({&data->second, std::round(data->second.vertical_offset * pixels)});
        }
        list.push_back(std::move(font));
    }
    return list;
}

// The fallback glyph is looked up by pointer, never by its character, so a copy appended to the
// glyphs stands for every missing character while the character itself keeps the original. The
// copy's left edge moves by the least a float can: the same texels are drawn.
void mark_missing_glyph_sign(ImFont& font) {
    if (font.FallbackGlyph == nullptr || !font.FallbackGlyph->Visible) return;
    ImFontGlyph sign = *font.FallbackGlyph;
    sign.U0 = std::nextafter(sign.U0, 1.0f);
    font.Glyphs.push_back(sign);
    font.FallbackGlyph = &font.Glyphs.back();
}

}  // namespace

void forget_font_set(const ImFontAtlas& atlas) {
    forget_atlas(atlas);
}

const ImFontGlyph* missing_glyph_sign(const ImFont& font) {
    const ImFontGlyph* sign = font.FallbackGlyph;
    if (sign == nullptr || font.Glyphs.empty() || sign != &font.Glyphs.back()) return nullptr;
    const ImFontGlyph* own = font.FindGlyphNoFallback(static_cast<ImWchar>(sign->Codepoint));
    return own != sign ? sign : nullptr;
}

bool install_font_set(ImFontAtlas& atlas, fonts::FontSet set, float pixels_per_point) {
    // Built apart and published once done, so a thread baking one atlas never meets another's
    // entry half-made.
    forget_atlas(atlas);
    atlas.Clear();
    auto building = std::make_unique<InstalledFonts>();
    InstalledFonts& state = *building;
    state.atlas = &atlas;
    state.set = std::move(set);
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;

    std::map<std::string, const ImWchar*, std::less<>> lists;
    for (const auto& [name, data] : state.set.fonts) {
        if (name == fonts::toolkit_default)
            continue;
        auto list = face_glyph_list(atlas, data);
        if (list.empty())
            continue;
        lists.emplace(name, state.ranges.emplace_back(std::move(list)).data());
    }

    const float scale =
        std::isfinite(pixels_per_point) && pixels_per_point > 0 ? pixels_per_point : 1.0f;
    bool complete = true;
    for (std::size_t i = 0; i < baked_fonts.size(); ++i) {
        const auto family = state.set.families.find(baked_family_name(baked_fonts[i].family));
        if (family == state.set.families.end()) {
            complete = false;
            continue;
        }
        state.baked[i] = bake_family(atlas, state, lists, family->second,
                                     std::round(baked_fonts[i].points * scale));
        complete = complete && state.baked[i] != nullptr;
    }
    for (const auto& [name, members] : state.set.families) {
        if (!name.starts_with(fonts::preview_family_prefix)) continue;
        if (ImFont* baked = bake_family(atlas, state, lists, members,
                                        std::round(preview_font_points * scale)))
            state.previews.emplace(name, baked);
    }
    const bool chinese_face =
        std::any_of(state.set.fonts.begin(), state.set.fonts.end(), [&](const auto& f) {
            return f.second.coverage == fonts::Coverage::Chinese && lists.contains(f.first);
        });
    // The room is kept in every atlas: one baked before the installed faces are read draws
    // their characters on demand once they are, until the atlas that bakes them is swapped in.
    state.scale = scale;
    if (complete) {
        state.on_demand = std::make_unique<GlyphsOnDemand>();
        state.on_demand->reserve(atlas);
    }
    if (complete && atlas.Build()) {
        if (chinese_face) state.on_demand->add_stand_ins(atlas, on_demand_fonts(state, state.set));
        for (ImFont* baked : atlas.Fonts) mark_missing_glyph_sign(*baked);
        InstalledAtlases& all = installed_atlases();
        const std::lock_guard held(all.lock);
        all.atlases.push_back(std::move(building));
        return true;
    }
    log::warn("folionix", "the interface fonts could not be built; using the toolkit's font");
    atlas.Clear();
    building.reset();
    atlas.FontBuilderIO = nullptr;
    ImFontConfig config;
    config.PixelSnapH = true;
    atlas.AddFontDefault(&config);
    atlas.Build();
    return false;
}

std::vector<ChangedPixels> draw_glyphs_on_demand(ImDrawData& data, ImFontAtlas& atlas,
                                                 bool& more) {
    InstalledAtlases& all = installed_atlases();
    const std::lock_guard held(all.lock);
    const auto entry = all.find(&atlas);
    if (entry == all.atlases.end() || !(*entry)->on_demand) return {};
    return (*entry)->on_demand->fill(data, atlas, more);
}

void draw_late_faces_on_demand(ImFontAtlas& atlas, fonts::FontSet late) {
    InstalledAtlases& all = installed_atlases();
    const std::lock_guard held(all.lock);
    const auto entry = all.find(&atlas);
    if (entry == all.atlases.end()) return;
    InstalledFonts& state = **entry;
    if (!state.on_demand || state.on_demand->has_stand_ins()) return;
    state.late_set = std::move(late);
    state.on_demand->add_stand_ins(atlas, on_demand_fonts(state, state.late_set));
    for (ImFont* baked : atlas.Fonts) mark_missing_glyph_sign(*baked);
}

ImFont* font(FontFamily family, float points) {
    ImGuiIO& io = ImGui::GetIO();
    ImFont* standard = io.FontDefault != nullptr ? io.FontDefault
                       : io.Fonts->Fonts.empty() ? nullptr
                                                 : io.Fonts->Fonts[0];
    InstalledAtlases& all = installed_atlases();
    const std::lock_guard held(all.lock);
    const auto entry = all.find(io.Fonts);
    if (entry == all.atlases.end()) {
        return standard;
    }
    const InstalledFonts& state = **entry;
    ImFont* best = nullptr;
    float distance = 0;
    for (std::size_t i = 0; i < baked_fonts.size(); ++i) {
        if (baked_fonts[i].family != family || state.baked[i] == nullptr)
            continue;
        const float d = std::abs(baked_fonts[i].points - points);
        if (best == nullptr || d < distance) {
            best = state.baked[i];
            distance = d;
        }
    }
    return best != nullptr ? best : standard;
}

ImFont* preview_font(std::string_view family) {
    InstalledAtlases& all = installed_atlases();
    const std::lock_guard held(all.lock);
    const auto entry = all.find(ImGui::GetIO().Fonts);
    if (entry == all.atlases.end()) return nullptr;
    const auto found = (*entry)->previews.find(family);
    return found != (*entry)->previews.end() ? found->second : nullptr;
}

}  // namespace folionix::ui::theme

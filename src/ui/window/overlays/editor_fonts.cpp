#include "ui/window/overlays/editor_fonts.hpp"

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
#include "i18n/arabic_shaping.hpp"
#include "log/log.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/overlays/face_baking.hpp"
#include "ui/window/overlays/type3_atlas_faces.hpp"
#include "ui_services/interface_font_set.hpp"
#include "ui_services/system_fonts.hpp"

namespace folionix::ui::canvas {

namespace {

// A size within this much (in octaves) of a step is baked at that step; a little more, so a size
// the ladder put on a step never falls just outside it by rounding.
constexpr float bake_half_step = 0.5f / bake_steps_per_octave + 1e-4f;
constexpr float italic_slant = 0.2f;

}  // namespace

EditorFonts::EditorFonts() = default;

EditorFonts::~EditorFonts() {
    if (texture_ != 0 && texture_hooks().release != nullptr) texture_hooks().release(texture_);
}

EditorFonts& editor_fonts() {
    static EditorFonts fonts;
    return fonts;
}

bool EditorFonts::ready() const {
    return faces_ && faces_->built && faces_->proportional != nullptr;
}

const std::map<std::string, std::string>& EditorFonts::registered() const {
    static const std::map<std::string, std::string> none;
    return faces_ ? faces_->registered : none;
}

EditorFonts::Wish EditorFonts::wish_of(const engine::OpenDocument& doc, std::uint64_t page) {
    return {doc.id, doc.revision(), page};
}

bool EditorFonts::take_fonts(const engine::OpenDocument& doc, std::uint64_t page) {
    const Wish wish = wish_of(doc, page);
    if (reading_.valid() && reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        fonts_ = std::make_shared<const PageFonts>(reading_.get());
        fonts_for_ = reading_for_;
    }
    if (fonts_for_ == wish) return true;
    if (!doc.document) {
        fonts_.reset();  // a document without its objects has no page fonts to wait for
        fonts_for_ = wish;
        return true;
    }
    // One read at a time: a read for a page no longer wanted runs out, then the wanted one
    // starts (a future of its own would be waited for when it is dropped).
    if (!reading_.valid()) {
        reading_for_ = wish;
        reading_ = std::async(std::launch::async, [copy = doc.document->fork().document, page] {
            auto fonts = edit::page_font_programs(copy, page);
            PageFonts out;
            if (fonts) out.programs = std::move(*fonts);
            out.type3 = page_type3_faces(copy, page);
            return out;
        });
    }
    return false;
}

void EditorFonts::load(const engine::OpenDocument& doc, std::uint64_t page, float em_pixels) {
    take_baked();
    const float bake_em = preview_bake_em(em_pixels);
    const bool fonts_at_hand = take_fonts(doc, page);
    if (loaded_for(doc, page)) {
        if (bake_em == bake_em_) return;
        // A zoom in motion (a pinch) keeps the faces baked until it rests on one size for two
        // frames: one bake when it stops, not one for every step it passes.
        if (std::exchange(settling_em_, bake_em) != bake_em) return;
    } else if (!fonts_at_hand && ready()) {
        return;  // the faces baked before stay until the page's fonts are read
    }
    bake_em_ = bake_em;
    if (!fonts_at_hand) {
        // The interface faces alone stand for no page: the page's are baked once they are read.
        baked_for_.reset();
        rebuild(nullptr);
        return;
    }
    const Wish wish = wish_of(doc, page);
    // Characters wanted on another page or document are no longer drawn.
    if (!baked_for_ || baked_for_->document != wish.document || baked_for_->page != wish.page) {
        wanted_.clear();
        wanted_text_.clear();
        wanted_families_.clear();
    }
    baked_for_ = wish;
    rebuild(fonts_.get());
    // A page font the builder refuses costs only the page's fonts, never the interface faces.
    if (!ready()) rebuild(nullptr);
}

bool EditorFonts::loaded_for(const engine::OpenDocument& doc, std::uint64_t page) const {
    return ready() && baked_for_ == wish_of(doc, page);
}

bool EditorFonts::ready_for(const engine::OpenDocument& doc, std::uint64_t page) {
    return loaded_for(doc, page) || take_fonts(doc, page);
}

void EditorFonts::rebuild(const PageFonts* page_fonts) {
    wanted_unbaked_ = false;
    install(bake_faces(page_fonts, bake_em_, wanted_, wanted_families_));
}

void EditorFonts::install(std::unique_ptr<BakedFaces> faces) {
    const TextureHooks& hooks = texture_hooks();
    if (texture_ != 0 && hooks.release != nullptr) hooks.release(texture_);
    texture_ = 0;
    faces_ = std::move(faces);
    ++faces_shown_;
    if (!faces_->built) return;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    faces_->atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (hooks.upload != nullptr && pixels != nullptr) {
        texture_ = hooks.upload(reinterpret_cast<const std::uint32_t*>(pixels),
                                static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    }
    faces_->atlas->SetTexID(reinterpret_cast<ImTextureID>(texture_));
}

bool EditorFonts::lacks(char32_t c) const {
    if (!ready() || c <= U' ' || c > 0xFFFF) return false;
    const auto maps = [c](const ImFont* face) {
        return face->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
    };
    for (const std::string& family : wanted_families_) {
        const auto own = faces_->by_family.find(family);
        if (own == faces_->by_family.end() || maps(own->second)) continue;
        const auto stand_ins = faces_->substitutes.find(own->second);
        if (stand_ins == faces_->substitutes.end() || std::ranges::none_of(stand_ins->second, maps))
            return true;
    }
    return false;
}

void EditorFonts::want(std::string_view text, const std::set<std::string>& families) {
    take_baked();
    const std::size_t known_families = wanted_families_.size();
    wanted_families_.insert(families.begin(), families.end());
    // A face wanted anew may lack characters wanted before.
    if (wanted_families_.size() != known_families)
        wanted_unbaked_ = wanted_unbaked_ || std::ranges::any_of(wanted_, [&](char32_t c) { return lacks(c); });
    // Only what changed since the text given last is looked at: a long paragraph is given
    // again at every frame, one character typed into it.
    std::size_t from = base::common_prefix(text, wanted_text_);
    std::size_t to = text.size() - base::common_suffix(text, wanted_text_,
                                                       std::min(text.size(), wanted_text_.size()) - from);
    // Out to whole characters: the bytes that differ may be a character's last ones.
    while (from > 0 && from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        --from;
    while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
    for (std::size_t i = from; i < to;) {
        const base::Utf8Step step = base::next_utf8(text, i);
        i += step.length;
        if (wanted_.insert(step.code_point).second && lacks(step.code_point)) wanted_unbaked_ = true;
        // Arabic letters are drawn by the forms that join them (see draws_joined).
        for (const char32_t form : i18n::joined_forms_of(step.code_point)) {
            if (wanted_.insert(form).second && lacks(form)) wanted_unbaked_ = true;
        }
    }
    // The text kept changes where the given one did: not a copy of the whole text each frame,
    // into memory taken anew.
    const std::size_t was_to = wanted_text_.size() - (text.size() - to);
    if (wanted_text_.capacity() < text.size()) wanted_text_.reserve(text.size() + text.size() / 8 + 64);
    wanted_text_.replace(from, was_to - from, text.substr(from, to - from));
    take_baked();
}

void EditorFonts::take_baked() {
    if (baking_.valid() && baking_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        std::unique_ptr<BakedFaces> faces = baking_.get();
        // Faces baked for a page or size no longer shown are dropped; a later bake covers them.
        if (faces->built && baked_for_ && baking_for_ == std::pair{*baked_for_, bake_em_})
            install(std::move(faces));
    }
    // One bake at a time, as one read: the next starts once the one under way is done.
    if (baking_.valid() || !wanted_unbaked_ || !baked_for_ || fonts_for_ != baked_for_) return;
    wanted_unbaked_ = false;
    baking_for_ = std::pair{*baked_for_, bake_em_};
    baking_ = std::async(std::launch::async, [fonts = fonts_, em = bake_em_, wanted = wanted_,
                                              families = wanted_families_] {
        return bake_faces(fonts.get(), em, wanted, families);
    });
}

float EditorFonts::em_ratio_of(const ImFont* font) const {
    const auto found = faces_->em_ratio.find(font);
    return found == faces_->em_ratio.end() ? 1.0f : found->second;
}

EditorFonts::Choice EditorFonts::choose(char32_t c, const edit_text::PreviewFormat& format) const {
    using edit_text::PreviewFamily;
    const BakedFaces& faces = *faces_;
    const bool registered = format.family == PreviewFamily::Registered;
    const auto maps = [c](const ImFont* face) {
        return face != nullptr && c <= 0xFFFF &&
               face->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
    };
    if (registered) {
        const auto found = faces.by_family.find(format.registered);
        if (found != faces.by_family.end()) {
            const ImFont* own = found->second;
            if (!format.substitute && maps(own)) return {own, format.size * em_ratio_of(own), false};
            // The installed faces have their own weight and slant.
            if (const auto stand_ins = faces.substitutes.find(own); stand_ins != faces.substitutes.end()) {
                for (const ImFont* substitute : stand_ins->second) {
                    if (maps(substitute)) return {substitute, format.size * em_ratio_of(substitute), false};
                }
            }
            if (maps(own)) return {own, format.size * em_ratio_of(own), false};
        }
    }
    const PreviewFamily kind = registered ? format.fallback : format.family;
    const ImFont* face = nullptr;
    switch (kind) {
        case PreviewFamily::Monospace: face = faces.monospace; break;
        case PreviewFamily::Semibold: face = faces.semibold; break;
        // A character the serif face lacks comes from the interface face of the same weight.
        case PreviewFamily::Serif: face = maps(faces.serif) ? faces.serif : faces.proportional; break;
        case PreviewFamily::SerifBold:
            face = maps(faces.serif_bold) ? faces.serif_bold : faces.semibold;
            break;
        case PreviewFamily::Proportional:
        case PreviewFamily::Registered: break;
    }
    if (face == nullptr) face = faces.proportional;
    return {face, format.size * em_ratio_of(face), registered ? format.fallback_italic : format.italic};
}

std::optional<EditorFonts::Ligature> EditorFonts::ligature(
    std::u32string_view text, const edit_text::PreviewFormat& format) const {
    if (!ready() || text.size() < 2 || format.family != edit_text::PreviewFamily::Registered ||
        format.substitute)
        return std::nullopt;
    const auto own = faces_->by_family.find(format.registered);
    if (own == faces_->by_family.end()) return std::nullopt;
    const auto maps = [face = own->second](char32_t c) {
        return c <= 0xFFFF && face->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
    };
    if (maps(text.front()) && !faces_->sets_ligatures.contains(own->second)) return std::nullopt;
    // Longest first, so that "ffi" takes its own glyph rather than "ff" and an "i".
    static constexpr std::pair<std::u32string_view, char32_t> forms[] = {
        {U"ffi", 0xFB03}, {U"ffl", 0xFB04}, {U"ff", 0xFB00}, {U"fi", 0xFB01}, {U"fl", 0xFB02}};
    for (const auto& [letters, code] : forms) {
        if (text.starts_with(letters) && maps(code)) return Ligature{code, letters.size()};
    }
    return std::nullopt;
}

std::optional<char32_t> EditorFonts::own_glyph(std::uint32_t code,
                                               const edit_text::PreviewFormat& format) const {
    if (!ready() || format.family != edit_text::PreviewFamily::Registered || format.substitute)
        return std::nullopt;
    const auto codes = faces_->private_codes.find(format.registered);
    const auto own = faces_->by_family.find(format.registered);
    if (codes == faces_->private_codes.end() || own == faces_->by_family.end()) return std::nullopt;
    const auto found = codes->second.find(code);
    if (found == codes->second.end() ||
        own->second->FindGlyphNoFallback(static_cast<ImWchar>(found->second)) == nullptr)
        return std::nullopt;
    return found->second;
}

bool EditorFonts::draws_joined(char32_t form, const edit_text::PreviewFormat& format) const {
    if (!ready() || form > 0xFFFF) return false;
    const Choice choice = choose(form, format);
    if (choice.font == nullptr || choice.font->FindGlyphNoFallback(static_cast<ImWchar>(form)) == nullptr)
        return false;
    if (format.family != edit_text::PreviewFamily::Registered) return true;
    // A page's face draws its letters joined only through itself or the installed faces that
    // stand in for it, never through the interface's.
    const auto own = faces_->by_family.find(format.registered);
    if (own == faces_->by_family.end()) return false;
    if (choice.font == own->second) return true;
    const auto stand_ins = faces_->substitutes.find(own->second);
    return stand_ins != faces_->substitutes.end() &&
           std::ranges::find(stand_ins->second, choice.font) != stand_ins->second.end();
}

std::string EditorFonts::face_of(char32_t c, const edit_text::PreviewFormat& format) const {
    if (!ready()) return {};
    const auto name = faces_->names.find(choose(c, format).font);
    return name == faces_->names.end() ? std::string() : name->second;
}

std::vector<EditorFonts::BakedFace> EditorFonts::baked_faces() const {
    std::vector<BakedFace> out;
    if (!ready()) return out;
    for (const ImFont* font : faces_->atlas->Fonts) {
        const auto name = faces_->names.find(font);
        out.push_back({name == faces_->names.end() ? std::string() : name->second,
                       static_cast<std::size_t>(font->Glyphs.Size)});
    }
    return out;
}

char32_t EditorFonts::drawn_character(char32_t c, const edit_text::PreviewFormat& format) const {
    if (c <= 0xFFFF || format.family != edit_text::PreviewFamily::Registered || format.substitute)
        return c;
    const auto family = faces_->wide_characters.find(format.registered);
    if (family == faces_->wide_characters.end()) return c;
    const auto found = family->second.find(c);
    return found == family->second.end() ? c : found->second;
}

float EditorFonts::advance(char32_t c, const edit_text::PreviewFormat& format) const {
    if (!ready()) return format.size * 0.5f;
    c = drawn_character(c, format);
    const Choice choice = choose(c, format);
    if (const auto em = faces_->advances.em_advance(choice.font, c))
        return *em * choice.size / em_ratio_of(choice.font);
    const ImWchar w = c <= 0xFFFF ? static_cast<ImWchar>(c) : static_cast<ImWchar>(0xFFFD);
    return choice.font->GetCharAdvance(w) * choice.size / choice.font->FontSize;
}

float EditorFonts::ascent(const edit_text::PreviewFormat& format) const {
    if (!ready()) return format.size * 0.8f;
    const Choice choice = choose(U'H', format);
    return choice.font->Ascent * choice.size / choice.font->FontSize;
}

float EditorFonts::measure(std::string_view text, const edit_text::PreviewFormat& format) const {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, i);
        width += advance(step.code_point, format);
        i += step.length;
    }
    return width;
}

float EditorFonts::ink(const ImFontGlyph& glyph) const {
    const ImFontAtlas* atlas = faces_ ? faces_->atlas.get() : nullptr;
    if (atlas == nullptr || atlas->TexPixelsRGBA32 == nullptr) return 0.5f;
    const auto texel = [](float uv, int side) {
        return std::clamp(static_cast<int>(std::lround(uv * static_cast<float>(side))), 0, side);
    };
    const int x0 = texel(glyph.U0, atlas->TexWidth), x1 = texel(glyph.U1, atlas->TexWidth);
    const int y0 = texel(glyph.V0, atlas->TexHeight), y1 = texel(glyph.V1, atlas->TexHeight);
    if (x1 <= x0 || y1 <= y0) return 0;
    std::uint64_t alpha = 0;
    for (int y = y0; y < y1; ++y) {
        const unsigned int* row = atlas->TexPixelsRGBA32 + static_cast<std::ptrdiff_t>(y) * atlas->TexWidth;
        for (int x = x0; x < x1; ++x) alpha += row[x] >> IM_COL32_A_SHIFT;
    }
    return static_cast<float>(alpha) / (255.0f * static_cast<float>((x1 - x0) * (y1 - y0)));
}

void EditorFonts::begin_glyphs(ImDrawList& list) const {
    list.PushTextureID(faces_ ? faces_->atlas->TexID : ImTextureID{});
}

void EditorFonts::end_glyphs(ImDrawList& list) const {
    list.PopTextureID();
}

void EditorFonts::draw(ImDrawList& list, char32_t c, const edit_text::PreviewFormat& format,
                       float x, float baseline, std::uint32_t colour) const {
    if (const auto quad = place(prepare(c, format), x, baseline, colour))
        draw_quads(list, std::span(&*quad, 1));
}

EditorFonts::PreparedGlyph EditorFonts::prepare(char32_t c,
                                                const edit_text::PreviewFormat& format) const {
    if (!ready() || c == U'\n' || c == U' ') return {};
    c = drawn_character(c, format);
    const Choice choice = choose(c, format);
    // The faces are baked in device pixels, the list is drawn in the toolkit's units.
    const float device = std::max(ImGui::GetIO().DisplayFramebufferScale.y, 1.0f);
    float ratio = choice.size / choice.font->FontSize;
    // Text of the size the faces were baked for is drawn at the bake size itself, off by less
    // than half a step of the ladder: a bitmap stretched by a few hundredths is resampled,
    // which blurs its stems more than the size difference shows.
    if (std::abs(std::log2(ratio * device)) <= bake_half_step) ratio = 1 / device;
    const ImWchar w = c <= 0xFFFF ? static_cast<ImWchar>(c) : static_cast<ImWchar>(0xFFFD);
    const ImFontGlyph* glyph = choice.font->FindGlyph(w);
    if (glyph == nullptr || glyph->Visible == 0) return {};
    return {glyph,
            glyph->X0 * ratio,
            choice.font->Ascent * ratio,
            glyph->Y0 * ratio,
            glyph->Y1 * ratio,
            (glyph->X1 - glyph->X0) * ratio,
            choice.slanted};
}

std::optional<EditorFonts::GlyphQuad> EditorFonts::place(const PreparedGlyph& prepared, float x,
                                                         float baseline,
                                                         std::uint32_t colour) const {
    if (prepared.glyph == nullptr) return std::nullopt;
    const float device = std::max(ImGui::GetIO().DisplayFramebufferScale.y, 1.0f);
    const auto on_pixel = [device](float v) { return std::round(v * device) / device; };
    // The glyph is drawn on whole pixels, as it was rasterised: the atlas holds one bitmap per
    // glyph, and one drawn at a fraction of a pixel is filtered across two texels, which greys
    // and widens every stem. The layout keeps its fractional places (a gap between letters
    // varies by a pixel at most, as with any hinted text), only the drawing is rounded.
    const float left = on_pixel(x + prepared.left);
    const float top = on_pixel(baseline - prepared.ascent);
    return GlyphQuad{ImVec2(left, top + prepared.top),
                     ImVec2(left + prepared.width, top + prepared.bottom), prepared.glyph, colour,
                     prepared.slanted ? baseline : std::numeric_limits<float>::quiet_NaN()};
}

void EditorFonts::draw_quads(ImDrawList& list, std::span<const GlyphQuad> quads) {
    constexpr unsigned index_limit = 1u << 16;
    for (std::size_t at = 0; at < quads.size();) {
        // Reserved a run at a time; with 16-bit indices a run stops where reserving one glyph
        // after the other would start a new command, so the commands come out the same.
        std::size_t run = quads.size() - at;
        if (sizeof(ImDrawIdx) == 2 && (list.Flags & ImDrawListFlags_AllowVtxOffset) != 0) {
            const unsigned current = list._VtxCurrentIdx;
            run = std::min<std::size_t>(run, current + 4 < index_limit ? (index_limit - 1 - current) / 4 : 1);
        }
        const int first = list.VtxBuffer.Size;
        list.PrimReserve(static_cast<int>(6 * run), static_cast<int>(4 * run));
        for (std::size_t q = at; q < at + run; ++q) {
            const GlyphQuad& quad = quads[q];
            list.PrimRectUV(quad.min, quad.max, ImVec2(quad.glyph->U0, quad.glyph->V0),
                            ImVec2(quad.glyph->U1, quad.glyph->V1), quad.colour);
        }
        // The interface faces have no italics: a slanted glyph leans about its baseline instead.
        for (std::size_t q = at; q < at + run; ++q) {
            const float baseline = quads[q].slant_baseline;
            if (std::isnan(baseline)) continue;
            const int v0 = first + static_cast<int>(4 * (q - at));
            for (int v = v0; v < v0 + 4; ++v)
                list.VtxBuffer[v].pos.x += (baseline - list.VtxBuffer[v].pos.y) * italic_slant;
        }
        at += run;
    }
}

}  // namespace folionix::ui::canvas

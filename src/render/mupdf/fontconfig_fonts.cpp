/*
 * Supplies fonts to MuPDF from font files that fontconfig lists and from a face held in the
 * program. MuPDF calls the installed hooks; each builds a FontRequest, lets resolve_font choose
 * among the sources given here, and wraps the resulting bytes in an fz_font. A null result leaves
 * the request to MuPDF. C++ exceptions must not unwind through MuPDF's C frames, and MuPDF's
 * errors jump past C++ destructors, so font resolution and font creation are guarded separately.
 */
#include "render/mupdf/fontconfig_fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fonts/builtin_fonts.hpp"

namespace folionix::render::mupdf {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // Folds ASCII letters only and ignores the locale; bytes of UTF-8 sequences pass through
    // unchanged.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The built-in Japanese regular face, copied out of the program once and then shared; none in
// a build without font files, where the interpreter's own CJK fallback serves.
std::vector<FontData> japanese_faces() {
    static const std::shared_ptr<const std::vector<std::uint8_t>> face =
        []() -> std::shared_ptr<const std::vector<std::uint8_t>> {
        const std::vector<fonts::BuiltinFont> faces = fonts::empty_list();
        if (faces.empty()) return nullptr;
        const std::span<const std::uint8_t> data = faces.front().data;
        return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
    }();
    if (!face) return {};
    return {FontData{face, 0}};
}

FontSources sources() {
    FontSources s;
    s.symbol_font = find_font_file;
    s.japanese_faces = japanese_faces;
    return s;
}

// The provider's answer as a MuPDF font; nullptr hands the request to MuPDF's resolver.
fz_font* to_font(fz_context* ctx, const std::optional<FontData>& data) {
    if (!data || !data->bytes || data->bytes->empty()) return nullptr;
    fz_font* font = nullptr;
    fz_buffer* buf = nullptr;
    // MuPDF's try is built on setjmp, so locals changed inside it need fz_var to keep their values
    // after a jump.
    fz_var(font);
    fz_var(buf);
    fz_try(ctx) {
        // The buffer gets its own copy of the bytes, so the font stays valid after the FontData is
        // gone.
        buf = fz_new_buffer_from_copied_data(ctx, data->bytes->data(), data->bytes->size());
        font = fz_new_font_from_buffer(ctx, nullptr, buf, data->face, 0);
    }
    fz_always(ctx) {
        // The font holds its own reference to the buffer; this gives up only the local one, on
        // success and failure alike.
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) {
        font = nullptr;
    }
    return font;
}

// Turns an exception from the lookup into "no font", so that it does not cross the MuPDF code that
// called the hook.
std::optional<FontData> resolve_noexcept(const FontRequest& request) noexcept {
    try {
        return resolve_font(sources(), request);
    } catch (...) {
        return std::nullopt;
    }
}

fz_font* load_system_font(fz_context* ctx, const char* name, int bold, int italic, int) {
    FontRequest request;
    if (name) request.name = name;
    request.bold = bold != 0;
    request.italic = italic != 0;
    std::optional<FontData> data = resolve_noexcept(request);
    fz_font* font = to_font(ctx, data);
    return font;
}

fz_font* load_cjk_font(fz_context* ctx, const char* name, int ordering, int serif) {
    // Only the Japanese ordering is answered here; for the others the null sends MuPDF on to its
    // own CJK fonts.
    if (ordering != FZ_ADOBE_JAPAN) return nullptr;
    FontRequest request;
    if (name) request.name = name;
    request.collection = CharCollection{"Adobe", "Japan1"};
    request.serif = serif != 0;
    std::optional<FontData> data = resolve_noexcept(request);
    return to_font(ctx, data);
}

}  // namespace

std::optional<FontData> find_font_file(std::string_view file_name) {
    const std::string wanted = lower(file_name);
    std::optional<std::string> path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    // The empty pattern matches every font in the configuration, and the object set limits each
    // result to its file path.
    FcFontSet* set = FcFontList(config, pattern, objects);
    for (int i = 0; set != nullptr && i < set->nfont && !path; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        const std::string full(reinterpret_cast<const char*>(file));
        const std::size_t slash = full.find_last_of('/');
        // Compares base names without regard to ASCII case: "/usr/share/fonts/Symbol.TTF" matches
        // a wanted "symbol.ttf". The path is copied into `path` because `file` points into the set
        // destroyed below.
        if (lower(full.substr(slash == std::string::npos ? 0 : slash + 1)) == wanted) path = full;
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return std::nullopt;
    return FontData{std::move(bytes), 0};
}

void install_font_provider(fz_context* ctx) {
    fz_install_load_system_font_funcs(ctx, load_system_font, load_cjk_font, nullptr);
}

}  // namespace folionix::render::mupdf

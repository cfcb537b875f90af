#include "fonts/fallback_face.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <utility>

#include "base/utf8.hpp"
#include "fonts/collection_face.hpp"
#include "fonts/name_table.hpp"

namespace folionix::fonts {

namespace {

using Program = std::shared_ptr<const std::vector<std::uint8_t>>;
using FaceKey = std::pair<std::string, std::uint32_t>;

// Loaded faces kept between calls: a text box is laid out again at every change, and the
// faces of a script are large (one face of a CJK collection is some 16 MB), so only a few.
constexpr std::size_t kKeptPrograms = 4;

// Characters that are formatted, not drawn: no face has to map them.
bool needs_no_glyph(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xE0100 && c <= 0xE01EF);
}

std::vector<char32_t> drawn_characters(std::string_view text) {
    std::set<char32_t> seen;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        if (!needs_no_glyph(step.code_point))
            seen.insert(step.code_point);
    }
    return {seen.begin(), seen.end()};
}

// The language that ranks the faces of a CJK collection for ideographs: kana make the text
// Japanese and Hangul Korean; ideographs alone are read as Simplified Chinese. Other text asks
// for no language.
std::string_view ideograph_language(std::span<const char32_t> characters) {
    bool ideographs = false;
    for (const char32_t c : characters) {
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return "ja";
        if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF) ||
            (c >= 0x3130 && c <= 0x318F))
            return "ko";
        ideographs = ideographs || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
                     (c >= 0x20000 && c <= 0x3134F);
    }
    return ideographs ? "zh-cn" : "";
}

bool system_fonts_off() {
    const char* value = std::getenv("FOLIONIX_SYSTEM_FONTS");
    return value != nullptr && std::string_view(value) == "0";
}

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxInstalledFontFile)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

// Fontconfig's configuration and the faces read from it, shared by every caller.
class InstalledFaces {
  public:
    std::optional<FallbackFace> find(const FaceRequest& request, std::string_view text) {
        const std::lock_guard lock(mutex_);
        const std::vector<char32_t> wanted = drawn_characters(text);
        FcFontSet* sorted = sorted_faces(request, wanted);
        if (!sorted)
            return std::nullopt;
        std::optional<FallbackFace> found;
        std::size_t tried = 0;
        for (int i = 0; i < sorted->nfont && !found && tried < kMaxFacesTried; ++i) {
            FcPattern* face = sorted->fonts[i];
            FcCharSet* charset = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            if (FcPatternGetInteger(face, FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            // A named instance of a variable font is not a program of its own.
            if (index < 0 || index > 0xFFFF)
                continue;
            if (!std::ranges::all_of(wanted,
                                     [&](char32_t c) { return FcCharSetHasChar(charset, c); }))
                continue;
            ++tried;
            const FaceKey key{reinterpret_cast<const char*>(file),
                              static_cast<std::uint32_t>(index)};
            if (auto program = load(key))
                found = described(key, std::move(program));
        }
        FcFontSetDestroy(sorted);
        return found;
    }

    std::vector<CoveringFace> covering(const FaceRequest& request, std::string_view text,
                                        std::size_t limit) {
        const std::lock_guard lock(mutex_);
        std::vector<CoveringFace> out;
        const std::vector<char32_t> wanted = drawn_characters(text);
        FcFontSet* sorted = sorted_faces(request, wanted);
        if (!sorted)
            return out;
        for (int i = 0; i < sorted->nfont && out.size() < limit; ++i) {
            FcPattern* face = sorted->fonts[i];
            FcCharSet* charset = nullptr;
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            FcChar8* style = nullptr;
            int index = 0;
            if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch ||
                FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            if (FcPatternGetString(face, FC_STYLE, 0, &style) != FcResultMatch)
                style = nullptr;
            if (FcPatternGetInteger(face, FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            if (index < 0 || index > 0xFFFF)
                continue;
            const std::string name(reinterpret_cast<const char*>(family));
            if (std::ranges::any_of(out, [&](const CoveringFace& f) { return f.family == name; }))
                continue;
            if (!std::ranges::all_of(wanted,
                                     [&](char32_t c) { return FcCharSetHasChar(charset, c); }))
                continue;
            // A face offered is one a click can embed.
            if (!may_embed(FaceKey{reinterpret_cast<const char*>(file),
                                   static_cast<std::uint32_t>(index)}))
                continue;
            out.push_back({reinterpret_cast<const char*>(file), static_cast<std::uint32_t>(index),
                           name, style ? reinterpret_cast<const char*>(style) : ""});
        }
        FcFontSetDestroy(sorted);
        return out;
    }

    Program program(const CoveringFace& face) {
        const std::lock_guard lock(mutex_);
        return load(FaceKey{face.path.string(), face.index});
    }

  private:
    // The installed faces best first for the request, ideographs ranked by the language their
    // characters suggest when the request names none; none without fontconfig. The caller holds
    // the lock and destroys the set.
    FcFontSet* sorted_faces(const FaceRequest& request, const std::vector<char32_t>& wanted) {
        if (!config_)
            config_ = FcInitLoadConfigAndFonts();
        if (!config_)
            return nullptr;
        FaceRequest ranked = request;
        if (ranked.language.empty()) ranked.language = ideograph_language(wanted);
        FcPattern* pattern = request_pattern(ranked);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        return sorted;
    }

    FcPattern* request_pattern(const FaceRequest& request) {
        FcPattern* pattern = FcPatternCreate();
        if (!request.family.empty())
            FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(request.family.c_str()));
        for (const std::string& family : request.related)
            FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(family.c_str()));
        if (!request.generic.empty())
            FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(request.generic.c_str()));
        if (!request.language.empty())
            FcPatternAddString(pattern, FC_LANG,
                               reinterpret_cast<const FcChar8*>(request.language.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        return pattern;
    }

    // Whether the face's licence and permissions let it be embedded, read from its name and
    // OS/2 tables alone: the list of faces is made on the window's thread, and a collection of
    // ideographs is tens of megabytes. The answer is remembered.
    bool may_embed(const FaceKey& key) {
        static constexpr std::array<std::uint32_t, 2> licence_tables = {0x6E616D65 /* name */,
                                                                        0x4F532F32 /* OS/2 */};
        if (refused_.contains(key))
            return false;
        if (embeddable_.contains(key) || std::ranges::find(kept_, key, &Kept::first) != kept_.end())
            return true;
        std::error_code error;
        const auto size = std::filesystem::file_size(key.first, error);
        const auto tables = !error && size <= kMaxInstalledFontFile
                                ? face_tables_from_file(key.first, key.second, licence_tables)
                                : std::nullopt;
        const bool allowed = tables && check_embeddable(*tables).has_value();
        (allowed ? embeddable_ : refused_).insert(key);
        return allowed;
    }

    // The face's program when it can be read and may be embedded; refusals are remembered.
    Program load(const FaceKey& key) {
        if (refused_.contains(key))
            return nullptr;
        if (const auto kept = std::ranges::find(kept_, key, &Kept::first); kept != kept_.end())
            return kept->second;
        Program program;
        if (const auto file = read_file(key.first)) {
            auto face = collection_face(*file, key.second);
            if (face && check_embeddable(*face))
                program = std::make_shared<const std::vector<std::uint8_t>>(std::move(*face));
        }
        if (!program) {
            refused_.insert(key);
            return nullptr;
        }
        if (kept_.size() == kKeptPrograms)
            kept_.erase(kept_.begin());
        kept_.emplace_back(key, program);
        return program;
    }

    static std::optional<FallbackFace> described(const FaceKey& key, Program program) {
        const auto names = family_name(*program);
        if (!names)
            return std::nullopt;
        return FallbackFace{key.first, key.second, names->family, names->postscript_name,
                            std::move(program)};
    }

    using Kept = std::pair<FaceKey, Program>;
    std::mutex mutex_;
    FcConfig* config_ = nullptr;
    std::vector<Kept> kept_;
    std::set<FaceKey> refused_;
    std::set<FaceKey> embeddable_;  // faces found embeddable whose programs are not kept
};

// Never destroyed: fontconfig's configuration may be in use until the process ends.
InstalledFaces& installed_faces() {
    static InstalledFaces* const faces = new InstalledFaces;
    return *faces;
}

}  // namespace

std::optional<FallbackFace> fallback_face(const FaceRequest& request, std::string_view text) {
    if (system_fonts_off())
        return std::nullopt;
    return installed_faces().find(request, text);
}

std::vector<CoveringFace> faces_covering(const FaceRequest& request, std::string_view text,
                                          std::size_t limit) {
    if (system_fonts_off())
        return {};
    return installed_faces().covering(request, text, limit);
}

std::shared_ptr<const std::vector<std::uint8_t>> installed_face_program(const CoveringFace& face) {
    return installed_faces().program(face);
}

}  // namespace folionix::fonts

#include "engine/document/font_index.hpp"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <span>
#include <system_error>
#include <tuple>

#include "fonts/collection_face.hpp"
#include "fonts/name_table.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;

bool is_font_name(const fs::path& path) {
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "otc";
}

// The file's bytes when it still has the size its folder entry gave (at most the cap): the
// buffer is that size, not the cap, since most font files are a small part of it.
std::optional<std::vector<std::uint8_t>> read_sized(const fs::path& path, std::uint64_t size) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    // A file that grew since it was listed would break the budget: it is left out.
    if (static_cast<std::uint64_t>(in.gcount()) > size)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The file's faces as fontconfig finds them, named instances of variable fonts left out: they
// are not programs of their own. One licence covers the faces of a collection, so it is read
// from the first face only. The names are the face's own name table's: family and style of
// name IDs 1 and 2, which is what the text section shows for an embedded font, where
// fontconfig lists a face under its typographic family ("DejaVu Sans" for DejaVu Sans
// Condensed) and a style to match.
void add_faces(const fs::path& path, std::span<const std::uint8_t> bytes,
               std::vector<FontFile>& found) {
    const auto first = fonts::collection_face(bytes, 0);
    if (!first || !fonts::check_embeddable(*first))
        return;
    FcFontSet* set = FcFontSetCreate();
    int count = 0;
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), static_cast<unsigned>(-1),
                       nullptr, &count, set);
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* face = set->fonts[i];
        int index = 0;
        if (FcPatternGetInteger(face, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        if (index < 0 || (index >> 16) != 0)
            continue;
        const auto face_index = static_cast<std::uint32_t>(index);
        auto names = fonts::family_name(bytes, face_index);
        if (!names)
            continue;  // a font without a family name is not offered
        found.push_back({path, std::move(names->family), std::move(names->postscript_name),
                         fonts::style_name(bytes, face_index), face_index});
    }
    FcFontSetDestroy(set);
}

}  // namespace

std::vector<fs::path> system_font_folders() {
    std::vector<fs::path> folders;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return folders;
    if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
        while (FcChar8* dir = FcStrListNext(dirs)) {
            folders.emplace_back(reinterpret_cast<const char*>(dir));
        }
        FcStrListDone(dirs);
    }
    FcConfigDestroy(config);
    return folders;
}

std::vector<FontFile> index_font_folders(const std::vector<fs::path>& folders,
                                         const FontWalkLimits& limits) {
    struct Pending {
        fs::path path;
        std::size_t depth;
    };
    std::vector<Pending> stack;
    const auto starts = std::min(folders.size(), limits.max_start_folders);
    for (std::size_t i = starts; i > 0; --i)
        stack.push_back({folders[i - 1], 0});

    std::vector<FontFile> found;
    std::set<fs::path> visited;
    std::size_t taken = 0;
    std::uint64_t budget = limits.total_bytes;
    while (!stack.empty() && taken < limits.max_entries && budget > 0) {
        Pending entry = std::move(stack.back());
        stack.pop_back();
        ++taken;
        struct stat info {};
        if (::lstat(entry.path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
            continue;
        if (!visited.insert(entry.path).second)
            continue;
        if (S_ISDIR(info.st_mode)) {
            if (entry.depth > limits.max_listed_depth)
                continue;
            std::error_code ec;
            fs::directory_iterator it(entry.path, ec);
            for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
                if (taken + stack.size() >= limits.max_entries)
                    break;
                stack.push_back({it->path(), entry.depth + 1});
            }
            continue;
        }
        // Only regular files: a FIFO or device under a font folder would block or never end.
        if (!S_ISREG(info.st_mode))
            continue;
        const auto size = static_cast<std::uint64_t>(info.st_size);
        if (size > limits.max_file_bytes || !is_font_name(entry.path) || size > budget)
            continue;
        budget -= size;
        if (const auto bytes = read_sized(entry.path, size))
            add_faces(entry.path, *bytes, found);
    }
    // By PostScript name, byte by byte, then by path component by component; the faces of one
    // collection by their index.
    std::stable_sort(found.begin(), found.end(), [](const FontFile& a, const FontFile& b) {
        return std::tie(a.postscript_name, a.path, a.index) <
               std::tie(b.postscript_name, b.path, b.index);
    });
    return found;
}

}  // namespace folionix::engine

/*
 * Picks a substitute font by the requested name and character collection. Requests for a standard
 * font are declined first, then symbol names are tried, then the Japanese serif test. An empty
 * result at the end leaves the choice to the caller.
 */
#include "render/font_fallback.hpp"

#include <algorithm>

namespace folionix::render {

namespace {

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<std::string> symbol_font_file(std::string_view name) {
    const std::size_t plus = name.find('+');
    // A plus at index 6 also proves that the name has the seven characters read and removed here.
    // "ABCDEF+Wingdings 2" becomes the key "wingdings2".
    if (plus == 6 && std::all_of(name.begin(), name.begin() + 6,
                                 [](char c) { return c >= 'A' && c <= 'Z'; })) {
        name.remove_prefix(7);
    }
    std::string key = ascii_lower(name);
    std::erase(key, ' ');
    if (key == "webdings") return "webdings.ttf";
    if (key == "wingdings") return "wingding.ttf";
    if (key == "wingdings2") return "wingdng2.ttf";
    if (key == "wingdings3") return "wingdng3.ttf";
    return std::nullopt;
}

bool wants_japanese_serif(const FontRequest& request) {
    if (!request.collection || request.collection->registry != "Adobe" ||
        request.collection->ordering != "Japan1") {
        return false;
    }
    const std::string name = ascii_lower(request.name.value_or(std::string()));
    // Tested before the sans words, so a name holding both counts as serif; a name with neither,
    // or none at all, falls back to the serif flag.
    if (name.find("min") != std::string::npos) return true;
    for (std::string_view sans : {"goth", "kakugo", "kozgo", "kaku", "maru"}) {
        if (name.find(sans) != std::string::npos) return false;
    }
    return request.serif;
}

std::optional<FontData> resolve_font(const FontSources& sources, const FontRequest& request) {
    if (request.standard) return std::nullopt;
    if (request.name && sources.symbol_font) {
        if (auto file = symbol_font_file(*request.name)) {
            // A symbol font that the source can't supply doesn't end the search; the Japanese test
            // still follows.
            if (auto data = sources.symbol_font(*file)) return data;
        }
    }
    if (wants_japanese_serif(request) && sources.japanese_faces) {
        std::vector<FontData> faces = sources.japanese_faces();
        if (!faces.empty()) return FontData{faces.front().bytes, 0};
    }
    return std::nullopt;
}

}  // namespace folionix::render

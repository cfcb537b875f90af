#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::render {

// The character collection of a CID font (from its CIDSystemInfo).
struct CharCollection {
    std::string registry;
    std::string ordering;
};

// What the interpreter asks the font provider for.
struct FontRequest {
    std::optional<int> standard;  // one of the 14 standard fonts: the interpreter keeps its own
    std::optional<std::string> name;
    std::optional<CharCollection> collection;
    bool fixed_pitch = false;
    bool serif = false;
    bool italic = false;
    bool bold = false;
};

struct FontData {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    int face = 0;
};

// Where the provider finds fonts: the file of a symbol font by its Windows file name, and the
// built-in Japanese regular faces.
struct FontSources {
    std::function<std::optional<FontData>(std::string_view file_name)> symbol_font;
    std::function<std::vector<FontData>()> japanese_faces;
};

// The file name of a Windows symbol font (Webdings, Wingdings 1-3) named in a document, after
// dropping a subset prefix, spaces and case.
std::optional<std::string> symbol_font_file(std::string_view name);

// True when an Adobe-Japan1 font asks for the Japanese serif (Mincho) face.
bool wants_japanese_serif(const FontRequest& request);

// The font provider: a symbol font or the Japanese serif face; nothing means the interpreter's
// own resolver answers.
std::optional<FontData> resolve_font(const FontSources& sources, const FontRequest& request);

}  // namespace folionix::render

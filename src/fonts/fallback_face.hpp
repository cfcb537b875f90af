#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folionix::fonts {

// The face text should be drawn in, as the user or the document asks for it.
struct FaceRequest {
    std::string family;  // "DejaVu Serif", "Times", "sans-serif"; empty: fontconfig's default
    bool bold = false;
    bool italic = false;
    // A fontconfig language ("zh-tw") to rank the faces of a script; when empty, text with
    // ideographs asks for Japanese (with kana), Korean (with Hangul) or Simplified Chinese.
    std::string language;
    // A generic family ("serif", "sans-serif", "monospace") asked for after `family`, so that a
    // family fontconfig doesn't know (a TeX font's "CMR10") still gets a face of its kind.
    std::string generic;
    // Families asked for after `family` and before `generic`: the family's other spellings
    // ("Liberation Serif" for "LiberationSerif") and the installed families that share its
    // metrics (Nimbus Roman for Times), so that the document's own design comes before a
    // face that is merely of its kind.
    std::vector<std::string> related;

    FaceRequest(std::string family = {}, bool bold = false, bool italic = false,
                std::string language = {})
        : family(std::move(family)), bold(bold), italic(italic), language(std::move(language)) {}
};

// An installed face that draws every character of a text.
struct FallbackFace {
    std::filesystem::path path;
    std::uint32_t index = 0;  // the face inside a collection file
    std::string family;       // as fontconfig names it
    std::string postscript_name;
    // The face as a program of its own (a collection's face copied out), its licence accepted
    // for embedding.
    std::shared_ptr<const std::vector<std::uint8_t>> program;
};

// Installed font files larger than this are never read.
inline constexpr std::uintmax_t kMaxInstalledFontFile = 64u << 20;
// How many faces fontconfig ranks are tried before giving up.
inline constexpr std::size_t kMaxFacesTried = 64;

// The installed face for the text: the face fontconfig matches the request to, when it maps
// every character; otherwise the best-ranked face for the family and style that does (same
// family in another style first, then fontconfig's substitutes). Line breaks and tabs need no
// glyph. Faces whose licence doesn't allow embedding are passed over. None when nothing
// installed covers the text, or when FOLIONIX_SYSTEM_FONTS is "0" (a run that must not depend
// on the machine's fonts). Loaded programs are kept for the next call.
std::optional<FallbackFace> fallback_face(const FaceRequest& request, std::string_view text);

// An installed face as fontconfig lists it, its program not read.
struct CoveringFace {
    std::filesystem::path path;
    std::uint32_t index = 0;
    std::string family;
    std::string style;
    bool operator==(const CoveringFace&) const = default;
};

// The installed faces that map every character of the text and may be embedded (licence and
// embedding permissions, as `check_embeddable` reads them), one per family (the style closest
// to the request), in fontconfig's order for the request, at most `limit`. None when
// FOLIONIX_SYSTEM_FONTS is "0".
std::vector<CoveringFace> faces_covering(const FaceRequest& request, std::string_view text,
                                          std::size_t limit);

// The face as a program of its own, none when it can't be read or its licence doesn't allow
// embedding.
std::shared_ptr<const std::vector<std::uint8_t>> installed_face_program(const CoveringFace& face);

}  // namespace folionix::fonts

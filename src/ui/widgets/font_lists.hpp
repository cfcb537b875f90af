#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The installed-font lists of the side panels' font choosers: one offers fonts to embed into the
// document (accepted only when the font's licence allows it), the other chooses a font by its
// file. Both are filtered by the text typed above them.
namespace folionix::ui::widgets {

struct InstalledFont {
    std::filesystem::path path;
    std::uint64_t face = 0;  // the face within the file
    std::string family;
    std::string display;
};

// Listed when the display name, lower-cased by the Unicode rules, contains the search text (given
// lower-cased), or else the family name does; an empty search lists everything.
bool font_listed(const InstalledFont& font, std::string_view lowered_search);
std::vector<std::size_t> listed_fonts(std::span<const InstalledFont> fonts,
                                      std::string_view lowered_search);

// Embedding reads the whole file, so a file past this size is refused before it is read.
inline constexpr std::uint64_t embed_read_limit = 64ull << 20;

// The file's bytes, none when it can't be read or is larger than `limit`.
std::optional<std::vector<std::uint8_t>> read_font_file(const std::filesystem::path& path,
                                                        std::uint64_t limit);

// What choosing a font for embedding does: the chosen-font slot takes the file when its licence
// allows embedding, and the chooser's two flags are cleared; otherwise nothing changes.
struct EmbedChoice {
    std::shared_ptr<const std::vector<std::uint8_t>> chosen;
    bool flag_a = false;
    bool flag_b = false;
};
bool choose_embedded_font(const InstalledFont& font, EmbedChoice& slot);

struct FontSelection {
    std::filesystem::path path;
    std::uint64_t face = 0;
    bool operator==(const FontSelection&) const = default;
};

// The two lists. The preview list shows each name in its own face once that face is baked.
void embedding_font_list(std::span<const InstalledFont> fonts, std::string_view lowered_search,
                         EmbedChoice& slot);
void preview_font_list(std::span<const InstalledFont> fonts, std::string_view lowered_search,
                       std::optional<FontSelection>& selection);

}  // namespace folionix::ui::widgets

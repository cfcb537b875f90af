/*
 * Filters the installed fonts by a search text and draws them as two lists. A click in the
 * embedding list reads the font's file, takes out the one face and checks it before the slot
 * changes; a click in the preview list only records path and face. Both lists go through the same
 * filter and build their row ids from the positions it returns.
 */
#include "ui/widgets/font_lists.hpp"

#include <imgui.h>

#include <fstream>
#include <string>
#include <system_error>

#include "fonts/collection_face.hpp"
#include "fonts/name_table.hpp"
#include "i18n/interface_labels.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/preview_families.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

bool font_listed(const InstalledFont& font, std::string_view lowered_search) {
    if (lowered_search.empty()) return true;
    // Only the names are lowered here, so a search text holding capitals would match nothing.
    return i18n::unicode_lower(font.display).find(lowered_search) != std::string::npos ||
           i18n::unicode_lower(font.family).find(lowered_search) != std::string::npos;
}

std::vector<std::size_t> listed_fonts(std::span<const InstalledFont> fonts,
                                      std::string_view lowered_search) {
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Positions in the full list, not in the filtered one: a row keeps its number, and with it
        // its widget id, while the search narrows.
        if (font_listed(fonts[i], lowered_search)) listed.push_back(i);
    }
    return listed;
}

std::optional<std::vector<std::uint8_t>> read_font_file(const std::filesystem::path& path,
                                                        std::uint64_t limit) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A file of exactly `limit` bytes still passes. The check comes before the buffer is
    // allocated, so an oversized file costs no memory.
    if (error || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank while being read is taken as it stands; one that grew is cut at the
    // size checked, so the limit holds.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool choose_embedded_font(const InstalledFont& font, EmbedChoice& slot) {
    std::optional<std::vector<std::uint8_t>> bytes = read_font_file(font.path, embed_read_limit);
    if (!bytes) return false;
    // A face of a collection is embedded as a program of its own.
    std::optional<std::vector<std::uint8_t>> face = folionix::fonts::collection_face(*bytes, font.face);
    if (!face || !folionix::fonts::check_embeddable(*face)) return false;
    // Reached only after reading, extraction and the embedding check have all succeeded, so a
    // refused font leaves the earlier choice and both flags as they were. Anyone still sharing the
    // earlier bytes keeps them.
    slot.chosen = std::make_shared<const std::vector<std::uint8_t>>(std::move(*face));
    slot.flag_a = false;
    slot.flag_b = false;
    return true;
}

void embedding_font_list(std::span<const InstalledFont> fonts, std::string_view lowered_search,
                         EmbedChoice& slot) {
    for (std::size_t i : listed_fonts(fonts, lowered_search)) {
        // The part after ## is not shown but counts towards the id, so two fonts with the same
        // display name remain separate buttons.
        const std::string label = fonts[i].display + "##embed_font" + std::to_string(i);
        if (button(label.c_str())) choose_embedded_font(fonts[i], slot);
    }
}

void preview_font_list(std::span<const InstalledFont> fonts, std::string_view lowered_search,
                       std::optional<FontSelection>& selection) {
    PreviewFamilies& families = preview_families();
    const auto frame = static_cast<std::uint64_t>(ImGui::GetFrameCount());
    for (std::size_t i : listed_fonts(fonts, lowered_search)) {
        const FontSelection entry{fonts[i].path, fonts[i].face};
        // Offered again in each frame the row is listed, with that frame's number; fonts the
        // search leaves out are not offered.
        families.offer(fonts[i].path, fonts[i].face, fonts[i].display, frame);
        // Drawn in the interface font until the atlas holding the family is swapped in.
        ImFont* own = theme::preview_font(preview_family(fonts[i].display));
        // The pointer is looked up once per row, so the push here and the pop below always agree.
        if (own != nullptr) ImGui::PushFont(own);
        const std::string label = fonts[i].display + "##preview_font" + std::to_string(i);
        // Path and face are both compared, so two faces of one collection file are not highlighted
        // together.
        const bool clicked = selectable(label.c_str(), selection == entry);
        if (own != nullptr) ImGui::PopFont();
        // Set after the row is drawn, so the clicked row shows as selected from the next frame.
        if (clicked) selection = entry;
    }
}

}  // namespace folionix::ui::widgets

/*
 * Draws the font and size choices of the text-format panel and builds the entries they list.
 * Picking a font writes through the caller's references: an installed face sets the custom font,
 * while a standard font clears it, because a custom font takes precedence over the standard index.
 * Search texts and the last coverage answer live in function-local statics, so they outlast the
 * frame and are shared by all callers.
 */
#include "ui/panels/font_choice_lists.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <map>

#include "fonts/fallback_face.hpp"
#include "fonts/winansi.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::panels {

namespace {

// The search text of each open family list, by the list's id; kept while the program runs, so
// reopening a list shows its last search.
std::string& search_text(ImGuiID list) {
    // Looking up a new id creates an empty text. Map references survive later insertions, so the
    // returned one can be edited in place.
    static std::map<ImGuiID, std::string> texts;
    return texts[list];
}

// At most this many faces are offered for a text.
constexpr std::size_t covering_faces_offered = 8;

// The faces offered for the last text asked about: the list is drawn every frame it is open,
// and asking fontconfig ranks every installed face.
const std::vector<fonts::CoveringFace>& faces_for(std::string_view text) {
    static std::string last;
    static std::vector<fonts::CoveringFace> faces;
    static bool asked = false;
    // Only one text is remembered, so each change of text asks again. The separate flag tells
    // "never asked" from "asked about an empty text".
    if (!asked || last != text) {
        asked = true;
        last = std::string(text);
        faces = fonts::faces_covering(fonts::FaceRequest{}, text, covering_faces_offered);
    }
    return faces;
}

}  // namespace

void covering_font_list(std::string_view text, engine::SharedBytes& custom_font, bool& bold,
                        bool& italic) {
    std::string drawn(text);
    // Line breaks need no glyph, so they must not make a text count as one the standard fonts
    // can't draw.
    std::erase_if(drawn, [](char c) { return c == '\n' || c == '\r'; });
    if (drawn.empty() || !fonts::first_unencodable(drawn)) return;
    const std::vector<fonts::CoveringFace>& faces = faces_for(drawn);
    if (faces.empty()) {
        widgets::label(i18n::tr("No installed font draws all of this text"));
        ImGui::Separator();
        return;
    }
    widgets::label(i18n::tr("Installed fonts that draw this text"));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const fonts::CoveringFace& face = faces[i];
        // ImGui hides what follows ## but uses it for the row's id; the index keeps two rows with
        // the same family name apart.
        const std::string label = fmt::format("{}##covering-font-{}", face.family, i);
        if (!widgets::selectable(label.c_str(), false)) continue;
        // When the face yields no program, nothing changes and the popup stays open for another
        // choice.
        if (auto program = fonts::installed_face_program(face)) {
            custom_font = std::move(program);
            // Styles chosen for the previous font must not carry over to the face just picked.
            bold = false;
            italic = false;
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::Separator();
}

std::string installed_font_name(const engine::FontFile& file) {
    static constexpr std::array<std::string_view, 5> plain = {"", "Regular", "Book", "Normal",
                                                              "Roman"};
    // The comparison is exact, so "Book" is dropped but "Book Oblique" is kept and appended.
    if (std::ranges::find(plain, file.style) != plain.end()) return file.family;
    return file.family + " " + file.style;
}

std::string font_size_label(double size) {
    return fmt::format("{} pt", size);
}

std::vector<widgets::InstalledFont> installed_font_entries(
    const std::vector<engine::FontFile>& found) {
    std::vector<widgets::InstalledFont> entries;
    entries.reserve(found.size());
    for (const engine::FontFile& file : found)
        entries.push_back({file.path, file.index, file.family, installed_font_name(file)});
    return entries;
}

std::vector<widgets::InstalledFont> installed_family_entries(
    const std::vector<engine::FontFile>& found) {
    std::vector<widgets::InstalledFont> families;
    // Runs parallel to the families list: both grow together, and one index serves both.
    std::vector<bool> plain_face;  // whether the family's entry is its plain face
    for (const engine::FontFile& file : found) {
        const bool plain = installed_font_name(file) == file.family;
        const widgets::InstalledFont entry{file.path, file.index, file.family, file.family};
        const auto same = std::ranges::find(families, file.family, &widgets::InstalledFont::family);
        if (same == families.end()) {
            families.push_back(entry);
            plain_face.push_back(plain);
            continue;
        }
        const auto at = static_cast<std::size_t>(same - families.begin());
        // Replaces the entry in place, so the family keeps its position. With Bold, Book and
        // Regular found in that order, Bold opens the entry, Book takes it over, and Regular is
        // ignored because a plain face is already there.
        if (plain && !plain_face[at]) {
            *same = entry;
            plain_face[at] = true;
        }
    }
    return families;
}

void installed_font_list(std::span<const widgets::InstalledFont> fonts,
                         std::string_view lowered_search, engine::SharedBytes& custom_font,
                         bool& bold, bool& italic) {
    widgets::EmbedChoice slot{custom_font, bold, italic};
    widgets::embedding_font_list(fonts, lowered_search, slot);
    // The slot is copied back on every call, clicked or not; flag_a carries bold and flag_b
    // italic.
    custom_font = slot.chosen;
    bold = slot.flag_a;
    italic = slot.flag_b;
}

void font_family_list(engine::SharedBytes& custom_font, std::uint8_t& standard_font, bool& bold,
                      bool& italic, const std::optional<std::vector<engine::FontFile>>& installed) {
    for (std::size_t i = 0; i < standard_font_names.size(); ++i) {
        const bool chosen = !custom_font && standard_font == i;
        const std::string label = std::string(standard_font_names[i]) + "##standard-font";
        if (widgets::selectable(label.c_str(), chosen)) {
            standard_font = static_cast<std::uint8_t>(i);
            custom_font.reset();
        }
    }
    ImGui::Separator();
    // The id is hashed with ImGui's current id stack, so lists drawn in different windows keep
    // separate searches.
    std::string& search = search_text(ImGui::GetID("quib-font-search"));
    ImGui::SetNextItemWidth(-FLT_MIN);
    widgets::input_text("##quib-font-search", search, 0, i18n::tr("Search fonts…").data());
    // An absent list means discovery is still running; an empty one goes on and shows a count of
    // 0.
    if (!installed) {
        widgets::label(i18n::tr("Loading fonts…"));
        return;
    }
    const std::string lowered = i18n::unicode_lower(search);
    const std::vector<widgets::InstalledFont> entries = installed_font_entries(*installed);
    // Counted ahead of drawing because the scroll area's height depends on the rows left after the
    // search.
    const std::size_t listed = widgets::listed_fonts(entries, lowered).size();
    // The count tells how many fonts are installed, whatever the search leaves listed below it.
    widgets::label(
        i18n::fill_placeholders(i18n::tr("{n} fonts"), {{"n", std::to_string(entries.size())}}));
    const auto rows = static_cast<float>(listed);
    const float height =
        std::min(installed_fonts_height,
                 rows * ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().WindowPadding.y * 2);
    // Taken after the standard fonts are drawn, so only a pick from the installed list counts as a
    // change below.
    const engine::SharedBytes before = custom_font;
    // ImGui reads a child height of 0 as "fill the remaining space", hence the minimum of 1. With
    // rows of 24 and padding of 8, three rows take 88, and long lists scroll within the upper
    // limit.
    if (widgets::begin_child("##installed-font-list", ImVec2(0, std::max(height, 1.0f)))) {
        installed_font_list(entries, lowered, custom_font, bold, italic);
    }
    widgets::end_child();
    // A chosen font closes the list, as choosing a standard font does.
    if (custom_font != before)
        ImGui::CloseCurrentPopup();
}

void font_size_list(double& size) {
    for (const double preset : preset_font_sizes) {
        const std::string label = font_size_label(preset) + "##preset-size";
        // Equality is exact, so a size between presets, such as 10.5, marks no row.
        if (widgets::selectable(label.c_str(), size == preset) && size != preset)
            size = preset;
    }
}

}  // namespace folionix::ui::panels

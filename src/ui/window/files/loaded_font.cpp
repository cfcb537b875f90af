#include "ui/window/files/loaded_font.hpp"

#include <algorithm>
#include <vector>

#include "edit/text/document_fonts.hpp"
#include "fonts/name_table.hpp"
#include "ui_services/page_font_reuse.hpp"

namespace folionix::ui::files {

namespace {

// The page's fonts that hold the font file's very bytes, each under the file's name: a font of
// the same name but another program (a subset, another version) is not the loaded font.
std::optional<std::vector<PageFont>> fonts_holding(const engine::OpenDocument* doc, std::uint64_t page,
                                                   std::span<const std::uint8_t> font_file,
                                                   const std::string& loaded_name) {
    if (doc == nullptr || !doc->document) return std::nullopt;
    auto fonts = edit::document_fonts(*doc->document, page);
    if (!fonts) return std::nullopt;
    std::vector<PageFont> listing;
    for (edit::DocumentFont& font : *fonts) {
        if (std::ranges::equal(font.program, font_file))
            listing.push_back({std::move(font.resource_name), std::move(font.name), loaded_name});
    }
    return listing;
}

}  // namespace

std::optional<std::string> find_loaded_font(const engine::OpenDocument* doc, std::uint64_t page,
                                            std::span<const std::uint8_t> font_file) {
    const auto names = fonts::family_name(font_file);
    if (!names) return std::nullopt;
    return reusable_page_font(fonts_holding(doc, page, font_file, names->family),
                              names->family);
}

}  // namespace folionix::ui::files

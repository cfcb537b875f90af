/*
 * Loads font files so that each font's name can be shown in its own face. Names are offered one by
 * one, and at most one offer in a frame gets as far as reading a file; it ends either among the
 * added families or among the refused names. An addition raises a flag and calls the wake
 * function, and the held families can then be copied into a font set.
 */
#include "ui/widgets/preview_families.hpp"

#include <algorithm>
#include <utility>

#include "i18n/unicode_text.hpp"
#include "ui/widgets/font_lists.hpp"

namespace folionix::ui::widgets {

namespace {

// The name's characters as sorted, merged ranges.
std::vector<fonts::CodeRange> name_characters(std::string_view display) {
    std::u32string characters = i18n::decode_utf8(display);
    // Sorting brings duplicates and neighbours together so that one pass can merge them: "Abba"
    // becomes the ranges A to A and a to b.
    std::sort(characters.begin(), characters.end());
    std::vector<fonts::CodeRange> ranges;
    for (char32_t c : characters) {
        if (!ranges.empty() && c <= ranges.back().last + 1) {
            ranges.back().last = std::max(ranges.back().last, c);
        } else {
            ranges.push_back({c, c});
        }
    }
    return ranges;
}

}  // namespace

std::string preview_family(std::string_view display) {
    return std::string(fonts::preview_family_prefix) + std::string(display);
}

bool PreviewFamilies::holds(std::string_view family) const {
    return std::any_of(added_.begin(), added_.end(),
                       [family](const Family& f) { return f.name == family; });
}

PreviewFamilies::Offer PreviewFamilies::offer(const std::filesystem::path& path,
                                              std::uint64_t face, std::string_view display,
                                              std::uint64_t frame) {
    std::string name = preview_family(display);
    // The order decides the answer: a refused name still gets NotThisFrame or Full when one of
    // those applies.
    if (holds(name)) return Offer::Known;
    if (loaded_once_ && last_load_ == frame) return Offer::NotThisFrame;
    if (added_.size() >= max_preview_families) return Offer::Full;
    // A file refused once is not read again: it would take every frame's one load and keep
    // the names after it from ever showing in their faces.
    if (refused_.contains(name)) return Offer::Refused;
    // Marked before reading, so a file that turns out to be refused uses up the frame's load too.
    // The separate flag is needed because `last_load_` starts at 0, which would otherwise look
    // like a load already made in frame 0.
    last_load_ = frame;
    loaded_once_ = true;
    std::optional<std::vector<std::uint8_t>> bytes = read_font_file(path, preview_file_limit);
    const std::vector<fonts::CodeRange> wanted = name_characters(display);
    const auto index = static_cast<unsigned>(face);
    // A face that can't draw its whole name would show the missing-glyph sign in it.
    if (!bytes || wanted.empty() || fonts::covered_ranges(*bytes, index, wanted) != wanted) {
        refused_.insert(std::move(name));
        return Offer::Refused;
    }
    // The font data holds a span into this vector, so shared ownership is stored beside it to keep
    // the bytes alive after this call returns.
    auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    fonts::FontData data;
    data.bytes = std::span<const std::uint8_t>(*owner);
    data.owner = owner;
    data.face = index;
    // Limits the face to the characters of its own name.
    data.only = wanted;
    added_.push_back({std::move(name), std::move(data)});
    changed_ = true;
    if (wake_) wake_();
    return Offer::Added;
}

void PreviewFamilies::add_to(fonts::FontSet& set) const {
    for (const Family& family : added_) {
        // Assigning replaces an entry of the same name, so filling the same set twice leaves no
        // duplicates. Each family lists itself as its single font.
        set.fonts.insert_or_assign(family.name, family.data);
        set.families.insert_or_assign(family.name, std::vector<std::string>{family.name});
    }
}

PreviewFamilies& preview_families() {
    static PreviewFamilies families;
    return families;
}

}  // namespace folionix::ui::widgets

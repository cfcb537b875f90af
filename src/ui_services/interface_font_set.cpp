#include "ui_services/interface_font_set.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>

#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/interface_font.hpp"

namespace folionix::ui::fonts {

namespace {

// Latin with its extensions and phonetic letters (names and titles use them: "ʬ"), Greek,
// Cyrillic, punctuation and the usual symbols.
constexpr CodeRange interface_blocks[] = {
    {0x0020, 0x007E}, {0x00A0, 0x036F}, {0x0370, 0x03FF}, {0x0400, 0x052F},
    {0x1E00, 0x1EFF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x218F}, {0x2190, 0x23FF},
    {0x25A0, 0x25FF}, {0x2700, 0x27BF}, {0xFB00, 0xFB06}, {0xFFFD, 0xFFFD},
};
constexpr CodeRange devanagari_blocks[] = {{0x0900, 0x097F}, {0x1CD0, 0x1CFF}, {0xA8E0, 0xA8FF}};
constexpr CodeRange telugu_blocks[] = {{0x0C00, 0x0C7F}};
constexpr CodeRange sinhala_blocks[] = {{0x0D80, 0x0DFF}};
constexpr CodeRange tamil_blocks[] = {{0x0B80, 0x0BFF}};
constexpr CodeRange thai_blocks[] = {{0x0E00, 0x0E7F}};
constexpr CodeRange general_blocks[] = {
    {0x0590, 0x05FF}, {0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF},
    {0xFB1D, 0xFB4F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF},
};
constexpr CodeRange hebrew_blocks[] = {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}};
constexpr CodeRange arabic_blocks[] = {
    {0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF},
};
constexpr CodeRange chinese_blocks[] = {
    {0x2E80, 0x2FDF}, {0x3000, 0x312F}, {0x31C0, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF},
};
// Arrows, mathematical operators, technical signs, control pictures, OCR signs, enclosed
// alphanumerics, geometric shapes, miscellaneous symbols and dingbats.
constexpr CodeRange symbol_blocks[] = {{0x2190, 0x24FF}, {0x25A0, 0x27BF}};

// A fallback goes after every family's own faces.
void append_everywhere(FontSet& set, const std::string& name,
                       const std::shared_ptr<const system_fonts::FontEntry>& font,
                       Coverage coverage) {
    add_interface_font(set, name, std::span<const std::uint8_t>(*font->bytes), font, font->face,
                       coverage);
    for (auto& [family, names] : set.families) {
        names.push_back(name);
    }
}

Coverage script_coverage(std::string_view name) {
    if (name == "system-devanagari-fallback")
        return Coverage::Devanagari;
    if (name == "system-telugu-fallback")
        return Coverage::Telugu;
    if (name == "system-sinhala-fallback")
        return Coverage::Sinhala;
    if (name == "system-tamil-fallback")
        return Coverage::Tamil;
    if (name == "system-thai-fallback")
        return Coverage::Thai;
    if (name == "system-hebrew-fallback")
        return Coverage::Hebrew;
    if (name == "system-arabic-fallback")
        return Coverage::Arabic;
    if (name.starts_with("system-symbol"))
        return Coverage::Symbols;
    return Coverage::General;
}

// Fontconfig ranks the installed fonts for the language; the probe makes sure the face maps the
// script at all.
system_fonts::SharedFont hebrew_fallback() {
    static const system_fonts::ScriptRow row{system_fonts::Script::Arabic, "he", U'\u05D0',
                                             32ull << 20};
    static const system_fonts::SharedFont slot =
        system_fonts::find_fallback(row, system_fonts::installed_candidates);
    return slot;
}

// Names and titles in documents carry signs and ideographs whatever the interface language: two
// symbol faces (the second for the signs the first lacks, as fontconfig ranks the installed
// fonts for the probe) and, where the language's own fallback isn't Chinese, a CJK face. Chinese
// faces are baked for the common characters only (see the interface fonts).
system_fonts::SharedFont symbol_fallback(char32_t probe) {
    const system_fonts::ScriptRow row{system_fonts::Script::Arabic, "und-zsym", probe, 32ull << 20};
    return system_fonts::find_fallback(row, system_fonts::installed_candidates);
}

system_fonts::SharedFont cjk_fallback() {
    static const system_fonts::ScriptRow row{system_fonts::Script::SimplifiedChinese, "ja",
                                             U'\u5165', 96ull << 20};
    static const system_fonts::SharedFont slot =
        system_fonts::find_fallback(row, system_fonts::installed_candidates);
    return slot;
}

system_fonts::SharedFont arabic_fallback() {
    static const system_fonts::SharedFont slot = system_fonts::find_fallback(
        system_fonts::script_row(system_fonts::Script::Arabic), system_fonts::installed_candidates);
    return slot;
}

}  // namespace

std::span<const CodeRange> coverage_blocks(Coverage coverage) {
    switch (coverage) {
        case Coverage::Interface:
            return interface_blocks;
        case Coverage::Devanagari:
            return devanagari_blocks;
        case Coverage::Telugu:
            return telugu_blocks;
        case Coverage::Sinhala:
            return sinhala_blocks;
        case Coverage::Tamil:
            return tamil_blocks;
        case Coverage::Thai:
            return thai_blocks;
        case Coverage::General:
            return general_blocks;
        case Coverage::Hebrew:
            return hebrew_blocks;
        case Coverage::Arabic:
            return arabic_blocks;
        case Coverage::Chinese:
            return chinese_blocks;
        case Coverage::Symbols:
            return symbol_blocks;
        case Coverage::ToolkitDefault:
            break;
    }
    return {};
}

void add_interface_font(FontSet& set, const std::string& name, std::span<const std::uint8_t> bytes,
                        std::shared_ptr<const void> owner, unsigned face, Coverage coverage,
                        bool pixel_snap) {
    const theme::InterfaceFontPlacement placement = theme::interface_font_placement(
        name, bytes, builtin_interface_fonts().inter_regular, pixel_snap, face);
    set.fonts.insert_or_assign(name, FontData{bytes, std::move(owner), face,
                                              placement.offset_factor, coverage, placement.flag});
}

FontSet base_font_definitions() {
    const auto& faces = builtin_interface_fonts();
    FontSet set;
    std::vector<std::string> proportional_list;
    std::vector<std::string> monospace_list;
    if (!faces.inter_regular.empty()) {
        add_interface_font(set, "Inter", faces.inter_regular, nullptr, 0, Coverage::Interface);
        proportional_list.emplace_back("Inter");
    }
    if (!faces.jetbrains_mono.empty()) {
        add_interface_font(set, "JetBrainsMono", faces.jetbrains_mono, nullptr, 0,
                           Coverage::Interface);
        monospace_list.emplace_back("JetBrainsMono");
    }
    if (!faces.inter_regular.empty()) {
        monospace_list.emplace_back("Inter");
    }
    // The toolkit's default stays behind the program's faces, as the last resort of each family.
    set.fonts.emplace(std::string(toolkit_default),
                      FontData{{}, nullptr, 0, 0, Coverage::ToolkitDefault});
    proportional_list.emplace_back(toolkit_default);
    monospace_list.emplace_back(toolkit_default);

    // The heavier weights fall back on the whole proportional list.
    const auto heavier = [&](std::string_view name, std::span<const std::uint8_t> bytes) {
        std::vector<std::string> list;
        if (!bytes.empty()) {
            add_interface_font(set, std::string(name), bytes, nullptr, 0, Coverage::Interface);
            list.emplace_back(name);
        }
        list.insert(list.end(), proportional_list.begin(), proportional_list.end());
        return list;
    };
    set.families.emplace(std::string(medium), heavier("Inter-Medium", faces.inter_medium));
    set.families.emplace(std::string(semibold), heavier("Inter-SemiBold", faces.inter_semibold));
    set.families.emplace(std::string(proportional), std::move(proportional_list));
    set.families.emplace(std::string(monospace), std::move(monospace_list));
    return set;
}

FontSet font_definitions(const Fallbacks& fallbacks) {
    FontSet set = base_font_definitions();
    for (const auto& [name, font] : fallbacks.script_fonts) {
        if (font && font->bytes) {
            append_everywhere(set, name, font, script_coverage(name));
        }
    }
    if (fallbacks.general && fallbacks.general->bytes) {
        const Coverage coverage = fallbacks.choice == system_fonts::FallbackChoice::General
                                      ? Coverage::General
                                      : Coverage::Chinese;
        append_everywhere(set, "system-fallback", fallbacks.general, coverage);
    }
    for (const auto& [name, font] : fallbacks.after_general) {
        if (font && font->bytes) {
            append_everywhere(set, name, font, script_coverage(name));
        }
    }
    // Every weight draws the CJK names (the language list's own names among them), as the
    // regular one does.
    if (const auto& font = fallbacks.names_cjk; font && font->bytes)
        append_everywhere(set, "system-cjk-fallback", font, Coverage::Chinese);
    return set;
}

Fallbacks installed_fallbacks(system_fonts::FallbackChoice choice) {
    Fallbacks result;
    result.script_fonts = {
        {"system-devanagari-fallback", system_fonts::devanagari_fallback()},
        {"system-telugu-fallback", system_fonts::telugu_fallback()},
        {"system-sinhala-fallback", system_fonts::sinhala_fallback()},
        {"system-tamil-fallback", system_fonts::tamil_fallback()},
        {"system-thai-fallback", system_fonts::thai_fallback()},
    };
    result.general = system_fonts::language_fallback(choice);
    result.choice = choice;
    // File names and titles in Hebrew or Arabic appear under every interface language, and the
    // language's own fallback may lack them (a Chinese face, or an Arabic face without Hebrew).
    // Each is baked after the faces before it, so it only fills the characters they miss.
    static const system_fonts::SharedFont operators = symbol_fallback(U'\u2230');  // ∰
    static const system_fonts::SharedFont signs = symbol_fallback(U'\u244A');      // ⑊
    result.after_general = {
        {"system-hebrew-fallback", hebrew_fallback()},
        {"system-arabic-fallback", arabic_fallback()},
        {"system-symbol-fallback", operators},
        {"system-symbol2-fallback", signs},
    };
    if (choice == system_fonts::FallbackChoice::General) {
        result.names_cjk = cjk_fallback();
    }
    return result;
}

std::vector<CodeRange> covered_ranges(std::span<const std::uint8_t> font, unsigned face_index,
                                      std::span<const CodeRange> blocks) {
    std::vector<CodeRange> ranges;
    FT_Library library = nullptr;
    if (font.empty() || blocks.empty() || FT_Init_FreeType(&library) != 0) {
        return ranges;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()),
                           static_cast<FT_Long>(face_index), &face) == 0) {
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
            FT_UInt glyph = 0;
            for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0;
                 code = FT_Get_Next_Char(face, code, &glyph)) {
                const auto c = static_cast<char32_t>(code);
                const bool wanted = std::any_of(blocks.begin(), blocks.end(), [c](CodeRange b) {
                    return c >= b.first && c <= b.last;
                });
                if (!wanted)
                    continue;
                if (!ranges.empty() && ranges.back().last + 1 == c) {
                    ranges.back().last = c;
                } else {
                    ranges.push_back({c, c});
                }
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ranges;
}

}  // namespace folionix::ui::fonts

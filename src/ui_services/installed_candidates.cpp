/*
 * Asks fontconfig for font files in two ways: a ranked list of files that can draw a script's
 * probe character, and the single best file for a family name. Each call loads its own
 * configuration, builds a pattern, lets fontconfig complete it, and copies the paths out before
 * releasing everything.
 */
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

#include "ui_services/system_fonts.hpp"

namespace folionix::ui::system_fonts {

std::vector<std::filesystem::path> installed_candidates(const ScriptRow& row) {
    std::vector<std::filesystem::path> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return files;
    }
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    // The character set only influences the ranking; the loop below checks the probe itself.
    FcCharSetAddChar(wanted, row.probe);
    const std::string language(row.language);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no new characters remain in the list as
    // further candidates.
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    for (int i = 0; sorted != nullptr && i < sorted->nfont && files.size() < max_candidates; ++i) {
        FcCharSet* charset = nullptr;
        FcChar8* file = nullptr;
        // The ranking also lists fonts without the script; only those that map it qualify.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
            !FcCharSetHasChar(charset, row.probe) ||
            FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        std::filesystem::path path(reinterpret_cast<const char*>(file));
        // Several faces of one collection share a file; it is kept once, at its best rank.
        if (std::find(files.begin(), files.end(), path) == files.end()) {
            files.push_back(std::move(path));
        }
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return files;
}

// FcFontMatch picks the nearest font, so a family that isn't installed can still yield another
// family's file.
std::optional<std::filesystem::path> matched_family_file(std::string_view family, bool bold) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::optional<std::filesystem::path> path;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match, so it is copied into the path before the match is
        // destroyed.
        path = std::filesystem::path(reinterpret_cast<const char*>(file));
    }
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

}  // namespace folionix::ui::system_fonts

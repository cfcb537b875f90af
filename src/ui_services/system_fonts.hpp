#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Installed fonts that cover the scripts the built-in interface fonts lack. Each is looked for
// once, on first use, and kept for the life of the process.
namespace folionix::ui::system_fonts {

// One face of a font file, read whole.
struct FontEntry {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    unsigned face = 0;  // index inside a collection
};
// Absent (null) when no installed font covers the script.
using SharedFont = std::shared_ptr<const FontEntry>;

enum class FallbackChoice : std::uint8_t {
    General = 0,
    SimplifiedChinese = 1,
    TraditionalChinese = 2
};

// The choice for an interface language tag: only "zh-hans" and "zh-hant" have their own.
FallbackChoice fallback_choice(std::string_view language_tag);

enum class Script : std::uint8_t {
    Tamil,
    Telugu,
    Sinhala,
    Devanagari,
    Arabic,  // the general fallback: right-to-left texts in any interface language
    SimplifiedChinese,
    TraditionalChinese,
    Thai,
};

// How one script's font is looked for.
struct ScriptRow {
    Script script;
    std::string_view language;  // as fontconfig names it, to rank the installed fonts
    char32_t probe;             // a character the font must map
    std::uint64_t max_bytes;    // larger files are skipped unread
};

const ScriptRow& script_row(Script script);

// The largest number of faces of one file that are tried.
inline constexpr unsigned max_faces_tried = 16;
// The most installed files tried for one script.
inline constexpr std::size_t max_candidates = 8;

// The first of the file's first 16 faces whose character map maps the probe (a link is resolved
// and the file it names is checked); none for a folder, a missing, unreadable or too large file,
// or one without such a face. Logs the font it returns.
SharedFont load_font(const std::filesystem::path& path, char32_t probe, std::uint64_t max_bytes);

// The installed font files fontconfig ranks best for the script and that hold the probe
// character, best first, without repeats.
std::vector<std::filesystem::path> installed_candidates(const ScriptRow& row);

using CandidateSource = std::function<std::vector<std::filesystem::path>(const ScriptRow&)>;

// FOLIONIX_SYSTEM_FONTS set to exactly "0" turns every fallback off.
bool fallbacks_enabled();

// Computes one slot: nothing when turned off (and no file is touched), else the first candidate
// that load_font accepts; later candidates are not opened.
SharedFont find_fallback(const ScriptRow& row, const CandidateSource& candidates);

// The installed file fontconfig draws the family name in, in the weight asked for ("Times" is
// Nimbus Roman on Debian, as viewers draw a standard font a page names without embedding it);
// none when fontconfig matches nothing.
std::optional<std::filesystem::path> matched_family_file(std::string_view family, bool bold);

// The face that stands for Times, as a rewrite falls back on it: fontconfig's match, looked for
// once per weight.
SharedFont times_face(bool bold);

SharedFont tamil_fallback();
SharedFont telugu_fallback();
SharedFont sinhala_fallback();
SharedFont devanagari_fallback();
SharedFont thai_fallback();
SharedFont language_fallback(FallbackChoice choice);

}  // namespace folionix::ui::system_fonts

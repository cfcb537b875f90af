/*
 * Finds an installed font for a script by trying candidate files in order, and keeps the result in
 * function-local statics. Each candidate is read into memory under a size limit and probed with
 * FreeType for one character; the first that passes becomes a shared entry of bytes and face
 * index. The language initialises each static once, even when threads race for it. A null result
 * is kept like a found one, so a font installed after its slot was first asked for is not picked
 * up until the program restarts.
 */
#include "ui_services/system_fonts.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "log/log.hpp"

namespace folionix::ui::system_fonts {

namespace {

constexpr std::string_view system_fonts_log = "folionix::ui::system_fonts";

constexpr std::uint64_t mib = 1024 * 1024;

// Indexed by the numeric value of Script, so the rows must stay in the order of the enumerators; a
// new script needs its row at the matching position.
constexpr std::array<ScriptRow, 8> rows{{
    {Script::Tamil, "ta", U'\u0B95', 32 * mib},
    {Script::Telugu, "te", U'\u0C15', 32 * mib},
    {Script::Sinhala, "si", U'\u0D9A', 32 * mib},
    {Script::Devanagari, "hi", U'\u0915', 32 * mib},
    {Script::Arabic, "ar", U'\u0627', 32 * mib},
    {Script::SimplifiedChinese, "zh-cn", U'\u6B22', 96 * mib},
    {Script::TraditionalChinese, "zh-tw", U'\u8AAA', 96 * mib},
    {Script::Thai, "th", U'\u0E01', 32 * mib},
}};

// The whole regular file when it is no larger than the limit; checked before anything is read.
// Installed fonts are often links (alternatives, packages sharing one file), so the link is
// resolved first and the checks apply to the file it names; the resolved file is then opened
// without following a link, so a link swapped in meanwhile is refused rather than read.
std::shared_ptr<const std::vector<std::uint8_t>> read_font_file(const std::filesystem::path& path,
                                                                std::uint64_t max_bytes) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    if (ec) {
        return nullptr;
    }
    // O_CLOEXEC keeps the descriptor from leaking into programs this process starts.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    // Asked of the open descriptor rather than the path, so the type and size belong to the very
    // file that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        ::close(fd);
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A read may deliver fewer bytes than asked for, so it is repeated from where the last one
    // stopped; a call interrupted by a signal is simply tried again.
    while (got < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank after its size was taken ends early. It is refused, because the rest of
    // the buffer would be zeros instead of font data.
    if (got != bytes->size()) {
        return nullptr;
    }
    return bytes;
}

// The first face (of at most 16) that maps the character, or -1.
int covering_face(const std::vector<std::uint8_t>& bytes, char32_t probe) {
    // Each call has a FreeType library of its own, so concurrent calls share no FreeType state.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return -1;
    }
    int found = -1;
    // Starts at one so that index 0 is tried at all; the first face that opens replaces it with
    // the file's real count.
    FT_Long faces = 1;
    for (FT_Long index = 0; index < faces && index < max_faces_tried && found < 0; ++index) {
        FT_Face face = nullptr;
        // FreeType reads from this buffer without copying it, so the bytes must outlive the face;
        // it is released before the loop moves on.
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index,
                               &face) != 0) {
            // A collection whose first face is damaged may still hold a good later one, and
            // its count of faces is then unknown: the later indices are tried up to the limit.
            if (index == 0)
                faces = max_faces_tried;
            continue;
        }
        faces = face->num_faces;
        // The probe is a Unicode code point, so the Unicode map has to be selected first. Glyph
        // index 0 means the character is not mapped.
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 &&
            FT_Get_Char_Index(face, probe) != 0) {
            found = static_cast<int>(index);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return found;
}

}  // namespace

// The comparison is exact: "zh-Hans" or "zh-hans-cn" gets the general choice.
FallbackChoice fallback_choice(std::string_view language_tag) {
    if (language_tag == "zh-hans")
        return FallbackChoice::SimplifiedChinese;
    if (language_tag == "zh-hant")
        return FallbackChoice::TraditionalChinese;
    return FallbackChoice::General;
}

const ScriptRow& script_row(Script script) {
    return rows[static_cast<std::size_t>(script)];
}

SharedFont load_font(const std::filesystem::path& path, char32_t probe, std::uint64_t max_bytes) {
    auto bytes = read_font_file(path, max_bytes);
    if (!bytes) {
        return nullptr;
    }
    const int face = covering_face(*bytes, probe);
    if (face < 0) {
        return nullptr;
    }
    log::info(system_fonts_log, "interface font fallback: {} (face {})", path.string(), face);
    // Only the pointer to the bytes is moved into the entry; the font data itself is not copied.
    return std::make_shared<const FontEntry>(
        FontEntry{std::move(bytes), static_cast<unsigned>(face)});
}

// An unset variable, an empty one or a value such as "false" leaves the fallbacks on.
bool fallbacks_enabled() {
    const char* value = std::getenv("FOLIONIX_SYSTEM_FONTS");
    return value == nullptr || std::string_view(value) != "0";
}

SharedFont find_fallback(const ScriptRow& row, const CandidateSource& candidates) {
    // Tested before the candidate source is called, so turning fallbacks off also skips the
    // ranking of installed fonts.
    if (!fallbacks_enabled()) {
        return nullptr;
    }
    for (const auto& path : candidates(row)) {
        if (auto font = load_font(path, row.probe, row.max_bytes)) {
            return font;
        }
    }
    return nullptr;
}

// The first call looks up both weights, whichever is asked for, since both statics are initialised
// before the return. Later calls only pick one.
SharedFont times_face(bool bold) {
    const auto find = [](bool heavy) -> SharedFont {
        if (!fallbacks_enabled()) {
            return nullptr;
        }
        const auto file = matched_family_file("Times", heavy);
        return file ? load_font(*file, U'A', 32 * mib) : nullptr;
    };
    static const SharedFont regular = find(false);
    static const SharedFont heavy = find(true);
    return bold ? heavy : regular;
}

SharedFont tamil_fallback() {
    static const SharedFont slot = find_fallback(script_row(Script::Tamil), installed_candidates);
    return slot;
}

SharedFont telugu_fallback() {
    static const SharedFont slot = find_fallback(script_row(Script::Telugu), installed_candidates);
    return slot;
}

SharedFont sinhala_fallback() {
    static const SharedFont slot = find_fallback(script_row(Script::Sinhala), installed_candidates);
    return slot;
}

SharedFont devanagari_fallback() {
    static const SharedFont slot =
        find_fallback(script_row(Script::Devanagari), installed_candidates);
    return slot;
}

SharedFont thai_fallback() {
    static const SharedFont slot = find_fallback(script_row(Script::Thai), installed_candidates);
    return slot;
}

// Each static is initialised when control first reaches its declaration, so a Chinese font, which
// may be up to 96 MiB, is looked for and loaded only once that choice is requested.
SharedFont language_fallback(FallbackChoice choice) {
    switch (choice) {
        case FallbackChoice::SimplifiedChinese: {
            static const SharedFont slot =
                find_fallback(script_row(Script::SimplifiedChinese), installed_candidates);
            return slot;
        }
        case FallbackChoice::TraditionalChinese: {
            static const SharedFont slot =
                find_fallback(script_row(Script::TraditionalChinese), installed_candidates);
            return slot;
        }
        // Leaves the switch for the Arabic slot below, which serves as the general fallback.
        case FallbackChoice::General:
            break;
    }
    static const SharedFont slot = find_fallback(script_row(Script::Arabic), installed_candidates);
    return slot;
}

}  // namespace folionix::ui::system_fonts

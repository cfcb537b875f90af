/*
 * Finds the printer's entry for a paper given in points. choose_media converts both sides to the
 * server's units, drops the entries that are too far off, and ranks the rest by display name, then
 * by media name, then by distance. The standard paper table supplies the names to look for, and
 * the other functions here read names or convert units.
 */
#include "tolvo/print/media.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <vector>

#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace folionix::tolvo_print {

// Each row gives the shorter side first and fills its names from the front, since standard_names
// compares the sides in that order and stops at the first empty name.
const std::array<StandardPaper, 18> STANDARD_PAPERS = {{
    {612, 792, {"Letter", "US Letter"}},
    {612, 1008, {"Legal", "US Legal"}},
    {792, 1224, {"Tabloid", "Ledger", "ANSI B"}},
    {419.53, 595.28, {"A5"}},
    {595.28, 841.89, {"A4"}},
    {841.89, 1190.55, {"A3"}},
    {1190.55, 1683.78, {"A2"}},
    {1683.78, 2383.94, {"A1"}},
    {2383.94, 3370.39, {"A0"}},
    {648, 864, {"ARCH A"}},
    {864, 1296, {"ARCH B"}},
    {1296, 1728, {"ARCH C"}},
    {1728, 2592, {"ARCH D"}},
    {2160, 3024, {"ARCH E1"}},
    {2592, 3456, {"ARCH E"}},
    {1224, 1584, {"ANSI C"}},
    {1584, 2448, {"ANSI D"}},
    {2448, 3168, {"ANSI E"}},
}};

namespace {

// Beyond 200 inches no sheet is a paper a printer lists.
constexpr double kLargestSide = 14400;

// Bounded before the cast, because converting a double that doesn't fit an int is undefined. A4's
// 595.28 points give 21000.
int clamped_media_units(double points) {
    const double units = std::round(points * 2540 / 72);
    return static_cast<int>(std::clamp(units, 0.0, double(std::numeric_limits<int>::max())));
}

std::span<const std::string_view> standard_names(double short_side, double long_side) {
    for (const StandardPaper& paper : STANDARD_PAPERS) {
        // Half a point of slack lets whole-point sizes through: 595 x 842 is 0.28 and 0.11 away
        // from A4.
        if (std::abs(paper.short_side - short_side) <= 0.5 &&
            std::abs(paper.long_side - long_side) <= 0.5) {
            const auto used = std::ranges::find(paper.names, std::string_view{});
            return {paper.names.begin(), used};
        }
    }
    return {};
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// Bytes that aren't valid UTF-8 count as neither, so they end a name just as a space does.
bool letter_or_digit(std::string_view text, std::size_t at) {
    const base::Utf8Step step = base::next_utf8(text, at);
    if (!step.valid)
        return false;
    const auto c = static_cast<UChar32>(step.code_point);
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

bool dimensions(std::string_view part) {
    for (std::string_view unit : {"mm", "in"}) {
        if (!part.ends_with(unit))
            continue;
        part.remove_suffix(unit.size());
        // "210x297mm" is "210x297" by now and splits at index 3. A second 'x' would land in the
        // right half, which number() then refuses.
        const std::size_t x = part.find('x');
        if (x == std::string_view::npos || x == 0 || x + 1 == part.size())
            return false;
        const auto number = [](std::string_view n) {
            return !n.empty() && std::ranges::all_of(n, [](char c) {
                return (c >= '0' && c <= '9') || c == '.';
            });
        };
        return number(part.substr(0, x)) && number(part.substr(x + 1));
    }
    return false;
}

}  // namespace

// The result isn't bounded here, so the caller must pass a value that fits an int once converted.
int points_to_media_units(double points) {
    return static_cast<int>(std::round(points * 2540 / 72));
}

bool media_name_matches(std::string_view display_name, std::span<const std::string_view> names) {
    for (std::string_view name : names) {
        if (display_name.size() < name.size() ||
            !ascii_equal_ignoring_case(display_name.substr(0, name.size()), name))
            continue;
        // The length test comes first, as there is no next character to look at when the name
        // fills the whole text. "A4 (210 x 297 mm)" matches "A4", while "ARCH E1" doesn't match
        // "ARCH E" because a digit follows.
        if (display_name.size() == name.size() || !letter_or_digit(display_name, name.size()))
            return true;
    }
    return false;
}

bool is_keyword_media_name(std::string_view name) {
    constexpr std::string_view kBorderless = "_borderless";
    // Taken off first, or the last underscore would stand before "borderless" and not before the
    // dimensions.
    if (name.ends_with(kBorderless))
        name.remove_suffix(kBorderless.size());
    const std::size_t first = name.find('_');
    const std::size_t last = name.rfind('_');
    if (first == std::string_view::npos || first == last || first == 0)
        return false;
    const std::string_view type = name.substr(0, first);
    if (type == "custom" ||
        !std::ranges::all_of(type, [](char c) { return c >= 'a' && c <= 'z'; }))
        return false;
    return dimensions(name.substr(last + 1));
}

std::optional<MediaSize> choose_media(std::span<const MediaSize> sizes, double width_points,
                                      double height_points) {
    const double short_points = std::min(width_points, height_points);
    const double long_points = std::max(width_points, height_points);
    if (!std::isfinite(short_points) || !std::isfinite(long_points) || short_points <= 0 ||
        long_points > kLargestSide)
        return std::nullopt;
    const int a = clamped_media_units(short_points);
    const int b = clamped_media_units(long_points);
    const std::span<const std::string_view> aliases = standard_names(short_points, long_points);

    struct Candidate {
        const MediaSize* size;
        bool named;
        bool keyword;
        int score;
    };
    std::vector<Candidate> candidates;
    for (const MediaSize& size : sizes) {
        // Both sizes are compared short side to short side, so an entry listed in landscape
        // matches too.
        const int ds = std::abs(std::min(size.width, size.length) - a);
        const int dl = std::abs(std::max(size.width, size.length) - b);
        // Each side must be within the tolerance by itself. A job of 595 x 842 points is 20990 x
        // 29704, so an entry of 21000 x 29700 differs by 10 and 4 and stays with a score of 14.
        if (std::max(ds, dl) > kMediaTolerance)
            continue;
        candidates.push_back({&size,
                              size.display_name && media_name_matches(*size.display_name, aliases),
                              is_keyword_media_name(size.name), ds + dl});
    }
    if (candidates.empty())
        return std::nullopt;
    // False sorts before true, hence the negations. A named entry with a score of 40 goes ahead of
    // an unnamed one with 0.
    std::ranges::stable_sort(candidates, {}, [](const Candidate& c) {
        return std::tuple(!c.named, !c.keyword, c.score);
    });
    return *candidates.front().size;
}

double imageable_margin(const MediaSize& size) {
    // The 0 keeps the result from going negative. A widest margin of 635 gives 18 points.
    const int widest = std::max({size.bottom, size.left, size.right, size.top, 0});
    return widest * 72.0 / 2540;
}

}  // namespace folionix::tolvo_print

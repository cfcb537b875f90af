/*
 * Checks presentation settings and writes them to pages as /Trans and /Dur entries.
 * set_page_transitions validates the settings, finds the listed pages, builds one transition
 * dictionary and puts it into each of those pages. Settings and indices are both checked before
 * the first page is stored, so a refusal for either leaves the document as it was. Values equal to
 * the PDF defaults are left out of the dictionary, and valid options that the chosen style does
 * not use are dropped without an error.
 */
#include "organize/page_transitions.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "base/try.hpp"
#include "cos/utf8.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace {

bool one_of(std::string_view style, std::initializer_list<std::string_view> styles) {
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

// The setting's 32-bit value widened to a PDF real (the writer drops the sign of a zero).
cos::Object real_of(float value) {
    return cos::Object(static_cast<double>(value));
}

// NaN and infinity fail here. A negative zero passes, since it compares equal to zero.
bool zero_or_more(float value) {
    return value == 0 || (std::isfinite(value) && value > 0);
}

// Whether a character shows as itself between the quotes: controls, format characters, separators
// other than the space, code points without a character and marks that would attach themselves
// to the quote before them do not.
bool printable(char32_t c) {
    if (c > 0x10FFFF)
        return false;
    const auto u = static_cast<UChar32>(c);
    const std::int8_t type = u_charType(u);
    if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_SURROGATE ||
        type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED || type == U_LINE_SEPARATOR ||
        type == U_PARAGRAPH_SEPARATOR || (type == U_SPACE_SEPARATOR && c != U' '))
        return false;
    // A combining accent such as U+0301 is caught here; printed raw, it would fuse with the
    // character before it.
    return !u_hasBinaryProperty(u, UCHAR_GRAPHEME_EXTEND);
}

// The requested style between double quotes, with what cannot be shown escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const cos::utf8::Step step = cos::utf8::next(text, pos);
        const char32_t c = step.code_point;
        pos += step.length;
        // Each escape ends in `continue`, which moves on to the next character of the loop. Only
        // the default case leaves the switch and reaches the printable test.
        switch (c) {
            case U'"':
                out += "\\\"";
                continue;
            case U'\\':
                out += "\\\\";
                continue;
            case U'\n':
                out += "\\n";
                continue;
            case U'\r':
                out += "\\r";
                continue;
            case U'\t':
                out += "\\t";
                continue;
            case U'\0':
                out += "\\0";
                continue;
            default:
                break;
        }
        if (!printable(c)) {
            out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        } else {
            cos::utf8::append(out, c);
        }
    }
    return out + "\"";
}

// Duration, direction and Fly scale are checked only when there is a style, because without one
// they are not written. The display time stands on its own and is checked either way.
Result<void> check_settings(const TransitionSettings& settings) {
    if (settings.style) {
        const std::string& style = *settings.style;
        if (std::find(TRANSITION_STYLES.begin(), TRANSITION_STYLES.end(), style) ==
            TRANSITION_STYLES.end()) {
            return std::unexpected(
                Error::refused(fmt::format("unknown transition style {}; one of {}", quoted(style),
                                           fmt::join(TRANSITION_STYLES, ", "))));
        }
        if (!zero_or_more(settings.duration))
            return std::unexpected(
                Error::refused("the transition duration must be zero or more seconds"));
        if (settings.direction &&
            std::find(TRANSITION_DIRECTIONS.begin(), TRANSITION_DIRECTIONS.end(),
                      *settings.direction) == TRANSITION_DIRECTIONS.end()) {
            return std::unexpected(
                Error::refused(fmt::format("the direction must be one of [{}] degrees",
                                           fmt::join(TRANSITION_DIRECTIONS, ", "))));
        }
        // This applies to each style, although transition_dictionary writes the scale for Fly
        // alone.
        if (!(std::isfinite(settings.fly_scale) && settings.fly_scale > 0))
            return std::unexpected(Error::refused("the Fly scale must be more than zero"));
    }
    if (settings.display_time && !zero_or_more(*settings.display_time))
        return std::unexpected(Error::refused("the display time must be zero or more seconds"));
    return {};
}

}  // namespace

// The style must be present: it is read without a check, and set_page_transitions calls this only
// when it is set.
cos::Dictionary transition_dictionary(const TransitionSettings& settings) {
    const std::string& style = *settings.style;
    cos::Dictionary trans{{"Type", cos::Object::name("Trans")}, {"S", cos::Object::name(style)}};
    if (settings.duration != 1)
        trans.set("D", real_of(settings.duration));
    // An absent /Dm means horizontal and an absent /M means inward, so only the opposite choices
    // are written. Split with default settings therefore gets both /Dm /V and /M /O.
    if (one_of(style, {"Split", "Blinds"}) && !settings.horizontal)
        trans.set("Dm", cos::Object::name("V"));
    if (one_of(style, {"Split", "Box", "Fly"}) && !settings.inward)
        trans.set("M", cos::Object::name("O"));
    // Zero is what an absent /Di means, so it is left out. Fly alone tells a missing direction
    // from zero: Wipe at 90 gets /Di 90, Wipe without a direction gets no /Di, and Fly without one
    // gets /Di /None.
    if (one_of(style, {"Wipe", "Glitter", "Fly", "Push", "Cover", "Uncover"}) &&
        settings.direction && *settings.direction != 0) {
        trans.set("Di", cos::Object(static_cast<std::int64_t>(*settings.direction)));
    } else if (style == "Fly" && !settings.direction) {
        trans.set("Di", cos::Object::name("None"));
    }
    if (style == "Fly" && settings.fly_scale != 1)
        trans.set("SS", real_of(settings.fly_scale));
    if (style == "Fly" && settings.fly_opaque)
        trans.set("B", cos::Object(true));
    return trans;
}

Result<void> set_page_transitions(cos::Document& document, const std::vector<std::uint64_t>& pages,
                                  const TransitionSettings& settings, KnownPageIds known) {
    FOLIONIX_TRY_VOID(check_settings(settings));
    std::vector<PageEntry> listed;
    // No result here is not a failure. An index beyond the known list also ends up in the walk
    // below, which then produces the error.
    if (auto entries = known_entries_at(document, known, pages)) {
        listed = std::move(*entries);
    } else {
        const auto walked = FOLIONIX_TRY(collect_page_ids(document));
        for (const std::uint64_t index : pages) {
            // This sits inside the loop, so an empty page list succeeds even when the tree has no
            // pages.
            if (walked.empty())
                return std::unexpected(
                    Error::refused("the document's page tree lists no pages: the file is damaged"));
            if (index >= walked.size())
                return std::unexpected(Error::page_out_of_range(index));
            listed.push_back(walked[index]);
        }
    }
    // Built once because it is the same for each page. Without a style it stays empty, which the
    // loop takes as the order to remove /Trans.
    const std::optional<cos::Dictionary> trans =
        settings.style ? std::optional(transition_dictionary(settings)) : std::nullopt;
    for (const PageEntry& entry : listed) {
        const cos::ObjectId id = entry.id;
        // The edit is made on a clone and stored at the end of the step. A page listed twice is
        // written twice with the same values, so repeats change nothing.
        cos::Object page = document.get_object(id.number)->clone();
        cos::Dictionary* dict = dictionary_of(page);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(id));
        // Every copy of a repeated key goes, or an old transition would resurface.
        if (trans) {
            set_single_entry(*dict, "Trans", cos::Object(*trans));
        } else {
            remove_every_entry(*dict, "Trans");
        }
        // A missing display time removes /Dur rather than keeping the page's present value.
        if (settings.display_time) {
            set_single_entry(*dict, "Dur", real_of(*settings.display_time));
        } else {
            remove_every_entry(*dict, "Dur");
        }
        set_object(document, id.number, id.generation, std::move(page));
    }
    return {};
}

}  // namespace folionix::organize

/*
 * Builds labels whose wording depends on more than one plain lookup: undo steps with a name or
 * count inside, menu commands with overrides, and texts changed in case. command_label tries the
 * override and then hands over to undo_redo_label, which splits off the verb and lets
 * undo_action_label translate the step. The case functions share one ICU mapping with root locale
 * rules, and Turkish gets its own handling of dotted and dotless i.
 */
#include "i18n/interface_labels.hpp"

#include <unicode/ucasemap.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <memory>

#include "base/utf8.hpp"
#include "i18n/catalog.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "i18n/unicode_text.hpp"

namespace folionix::i18n {
namespace {

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// The root locale's full case mapping of a UTF-8 text; the text itself when ICU fails.
std::string map_case(std::string_view text, bool upper) {
    if (text.empty()) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale name selects the root rules, so the result does not depend on the system's
    // locale.
    std::unique_ptr<UCaseMap, CaseMapCloser> map(ucasemap_open("", 0, &status));
    if (!map || U_FAILURE(status)) {
        return std::string(text);
    }
    const auto convert = upper ? ucasemap_utf8ToUpper : ucasemap_utf8ToLower;
    // Case mapping can lengthen a text: the 2-byte "ΐ" becomes three 2-byte characters in upper
    // case, 6 bytes in all.
    std::string out(text.size() * 3 + 4, '\0');
    const auto n = static_cast<std::int32_t>(text.size());
    std::int32_t length =
        convert(map.get(), out.data(), static_cast<std::int32_t>(out.size()), text.data(), n,
                &status);
    // On overflow ICU still returns the length it needs. The status has to be reset before the
    // second call, since ICU functions do nothing when handed a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.assign(static_cast<std::size_t>(length), '\0');
        length = convert(map.get(), out.data(), length, text.data(), n, &status);
    }
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    // Cuts off the unused zero bytes behind the converted text.
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string fill_one(std::string_view pattern, std::string_view name, std::string_view value) {
    return fill_placeholders(pattern, {Placeholder{name, value}});
}

bool is_information_key(std::string_view key) {
    constexpr std::array<std::string_view, 6> keys = {"Title",   "Author",   "Subject",
                                                      "Creator", "Keywords", "Producer"};
    for (std::string_view k : keys) {
        if (k == key) return true;
    }
    return false;
}

// A field count: digits only, an optional leading "+", no overflow.
std::optional<std::uint64_t> parse_count(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Comparing `end` refuses trailing characters, as in "12x"; a number beyond 64 bits sets
    // `error`.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// `prefix` recognises the English step and `pattern` is the catalogue key. The prefix must equal
// the pattern up to its placeholder, because what follows it in the step becomes the value.
struct NameTemplate {
    std::string_view prefix;
    std::string_view pattern;
};

// Templates whose value is a file or field name, kept untranslated.
constexpr std::array<NameTemplate, 5> kNameTemplates = {{
    {"Insert pages from ", "Insert pages from {name}"},
    {"Fill in ", "Fill in {name}"},
    {"Set the image of ", "Set the image of {name}"},
    {"Edit script of ", "Edit script of {name}"},
    {"Import ", "Import {name}"},
}};

std::string append_lowered_turkish(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : decode_utf8(text)) {
        if (c == U'I') {
            out += "ı";
        } else if (c == U'İ') {
            // Below U+00C0 only A to Z have a lower-case form, so adding 32 is enough and ICU is
            // not needed.
            out += 'i';
        } else if (c < 0xC0) {
            const char32_t lowered = c >= U'A' && c <= U'Z' ? c + 32 : c;
            out += encode_utf8(std::u32string_view(&lowered, 1));
        } else {
            out += map_case(encode_utf8(std::u32string_view(&c, 1)), false);
        }
    }
    return out;
}

std::string raised_turkish(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : decode_utf8(text)) {
        if (c == U'i') {
            out += "İ";
        } else if (c == U'ı') {
            out += 'I';
        } else if (c <= 0xB4) {
            const char32_t raised = c >= U'a' && c <= U'z' ? c - 32 : c;
            out += encode_utf8(std::u32string_view(&raised, 1));
        } else {
            out += map_case(encode_utf8(std::u32string_view(&c, 1)), true);
        }
    }
    return out;
}

}  // namespace

// Recognises a step by its English wording, from the most specific shape to the plain lookup at
// the end. "Fill in Address" is looked up as "Fill in {name}" and "Address" is put in unchanged,
// so one translation serves any field name.
std::string undo_action_label(std::string_view name) {
    for (const NameTemplate& t : kNameTemplates) {
        if (name.starts_with(t.prefix)) {
            return fill_one(tr(t.pattern), "name", name.substr(t.prefix.size()));
        }
    }
    constexpr std::string_view change = "Change ";
    // The key is translated as well, unlike a file or field name. Other texts starting with
    // "Change " fall through to the plain lookup.
    if (name.starts_with(change) && is_information_key(name.substr(change.size()))) {
        return fill_one(tr("Change {key}"), "key", tr(name.substr(change.size())));
    }
    constexpr std::string_view del = "Delete ";
    constexpr std::string_view fields = " fields";
    // The length test keeps prefix and suffix from sharing their space: "Delete fields" has 13
    // characters and matches both, but 13 - 7 - 7 would wrap around.
    if (name.size() > del.size() + fields.size() && name.starts_with(del) &&
        name.ends_with(fields)) {
        const std::string_view middle =
            name.substr(del.size(), name.size() - del.size() - fields.size());
        // "Delete 3 fields" gives 3 and goes through the plural rule; "Delete all fields" has no
        // count and is looked up whole.
        if (const auto n = parse_count(middle)) {
            return tr_plural(current_language(), *n, "Delete {n} field", "Delete {n} fields");
        }
    }
    return std::string(tr(name));
}

std::string command_label(std::string_view id, std::string_view english) {
    const Catalog& catalog = current_language().catalog();
    // An override is returned as it stands, without the undo and redo handling below.
    if (const auto found = catalog.command_ids.find(id); found != catalog.command_ids.end()) {
        return found->second;
    }
    return undo_redo_label(english);
}

std::string undo_redo_label(std::string_view english) {
    for (std::string_view word : {std::string_view("Undo"), std::string_view("Redo")}) {
        // "Undo" and "Redo" alone have no fifth character, so they skip this branch and are
        // translated as whole labels.
        if (english.size() > 4 && english.substr(0, 5) == std::string(word) + " ") {
            const std::string step = undo_action_label(english.substr(5));
            const std::string pattern = std::string(word) + " {action}";
            // The whole pattern lets a language put the verb after the step. It uses lookup rather
            // than tr because a miss must be noticed, to join the two translated parts with a
            // space instead.
            if (const auto translated = current_language().catalog().lookup(pattern)) {
                return fill_one(*translated, "action", step);
            }
            return std::string(tr(word)) + " " + step;
        }
    }
    return std::string(tr(english));
}

std::string unicode_lower(std::string_view text) { return map_case(text, false); }
std::string unicode_upper(std::string_view text) { return map_case(text, true); }

std::string sentence_start(std::string_view text) {
    if (text.empty()) return {};
    const base::Utf8Step first = base::next_utf8(text, 0);
    if (!first.valid) return std::string(text);
    // Only the first character is mapped, and it may grow: "ßa" becomes "SSa". The rest keeps its
    // case.
    return map_case(text.substr(0, first.length), true) + std::string(text.substr(first.length));
}

std::string lowercase_label(std::string_view text) {
    const std::string_view tag = current_language().tag;
    // German nouns keep their capital inside a sentence, so the label stays as it is.
    if (tag == "de") {
        return std::string(text);
    }
    if (tag == "tr") {
        return append_lowered_turkish(text);
    }
    return map_case(text, false);
}

std::string tr_upper(std::string_view english) {
    const Language& language = current_language();
    if (language.tag == "tr") {
        // Turkish rules apply only to a text found in the catalogue. An untranslated English
        // "Print" takes the root rules below and becomes "PRINT", not "PRİNT".
        if (const auto translated = language.catalog().lookup(english)) {
            return raised_turkish(*translated);
        }
    }
    return map_case(tr(english), true);
}

}  // namespace folionix::i18n

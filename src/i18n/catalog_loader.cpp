/*
 * Turns a tab-separated catalogue text into the lookup maps of one language. check_catalog walks
 * the lines and keeps the entries that pass, build_maps sorts them into the maps by context, and
 * for a right-to-left language prepare_for_display then rewrites the stored translations. Checking
 * has to come first, because build_maps relies on it: unknown reserved contexts and duplicate keys
 * are already gone when the maps are filled.
 */
#include "i18n/catalog_loader.hpp"

#include <fmt/format.h>

#include <optional>
#include <set>
#include <utility>

#include "i18n/placeholders.hpp"
#include "i18n/arabic_shaping.hpp"
#include "i18n/right_to_left.hpp"
#include "i18n/unescape.hpp"
#include "i18n/unicode_text.hpp"
#include "log/log.hpp"

namespace folionix::i18n {
namespace {

constexpr std::string_view log_target = "folionix_ui::i18n";
constexpr std::string_view ellipsis = "\u2026";

bool is_blank(std::string_view line) {
    for (const char32_t c : decode_utf8(line)) {
        if (!is_white_space(c)) {
            return false;
        }
    }
    return true;
}

// A text in double quotes with quotes, backslashes and control characters escaped, so a
// message shows exactly which context or source a translator wrote.
std::string in_quotes(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
        // characters; they are copied as they are.
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (b < 0x20 || b == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", b);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

// Empty pieces are kept, so there is one part more than there are separators: "a||b" gives "a", ""
// and "b", and an empty text gives one empty part. The checks need this to notice missing fields
// and forms. The parts are views into `text` and live no longer than it does.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool ends_with_ellipsis(std::string_view text) {
    return text.ends_with(ellipsis);
}

// The message of the first failing check of a plural entry, or nothing when it passes.
std::optional<std::string> check_plural(const std::string& source, const std::string& translation,
                                        std::size_t plural_forms) {
    const auto english = split(source, '|');
    if (english.size() != 2) {
        return "plural source must be one|other";
    }
    const auto other = placeholders(english[1]);
    // Both English forms must carry the same placeholders, because only the second one is compared
    // with the translated forms below.
    if (english[0].empty() || english[1].empty() || placeholders(english[0]) != other) {
        return "English plural forms must be nonempty and have matching placeholders";
    }
    const auto forms = split(translation, '|');
    bool any_empty = false;
    for (const auto form : forms) {
        any_empty = any_empty || form.empty();
    }
    // For a language with three forms, "a|b|c" passes while "a|b" and "a||c" are refused.
    if (forms.size() != plural_forms || any_empty) {
        return fmt::format("expected {} nonempty plural forms", plural_forms);
    }
    if (placeholders_differ(english[1], forms)) {
        return "plural placeholders differ from the English source";
    }
    return std::nullopt;
}

// The message of the first failing check of one line's fields, or nothing when it passes.
std::optional<std::string> check_fields(std::string_view line, std::size_t plural_forms,
                                        CatalogEntry& entry) {
    const auto fields = split(line, '\t');
    if (fields.size() != 3) {
        return "expected `context<TAB>source<TAB>translation`";
    }
    // The order matches the columns of the line. Fields are unescaped only after the split, so a
    // tab produced by unescaping stays inside its field.
    std::string* targets[] = {&entry.context, &entry.source, &entry.translation};
    for (std::size_t i = 0; i < 3; ++i) {
        auto text = unescape(fields[i]);
        if (!text) {
            return text.error();
        }
        *targets[i] = std::move(*text);
    }
    // An empty context is allowed; it sends the entry to `plain`.
    if (entry.source.empty() || entry.translation.empty()) {
        return "source and translation must be nonempty";
    }
    if (entry.context == "@plural") {
        return check_plural(entry.source, entry.translation, plural_forms);
    }
    // The source is a command identifier here, not English text, so there are no placeholders or
    // ellipsis to compare.
    if (entry.context == "@id") {
        return std::nullopt;
    }
    // Must follow the tests for the two known names, which also start with "@".
    if (entry.context.starts_with('@')) {
        return fmt::format("unknown reserved context {}", in_quotes(entry.context));
    }
    if (placeholders(entry.source) != placeholders(entry.translation)) {
        return "placeholders differ from the English source";
    }
    // Only the single character U+2026 counts, so a source ending in it and a translation ending
    // in three full stops do not match.
    if (ends_with_ellipsis(entry.source) != ends_with_ellipsis(entry.translation)) {
        return "trailing ellipsis differs from the English source";
    }
    return std::nullopt;
}

// Consumes the entries: sources and translations are moved into the maps. emplace keeps an
// existing key, but keys are already unique per context here.
Catalog build_maps(std::vector<CatalogEntry>&& entries) {
    Catalog catalog;
    for (auto& e : entries) {
        if (e.context == "@plural") {
            std::vector<std::string> forms;
            for (const auto form : split(e.translation, '|')) {
                forms.emplace_back(form);
            }
            catalog.plurals.emplace(std::move(e.source), std::move(forms));
        } else if (e.context == "@id") {
            catalog.command_ids.emplace(std::move(e.source), std::move(e.translation));
        } else if (e.context.empty()) {
            catalog.plain.emplace(std::move(e.source), std::move(e.translation));
        } else {
            // The reserved contexts were taken by the branches above, so this one holds ordinary
            // contexts; the inner map is created when its first entry arrives.
            auto inner = catalog.contexts.find(e.context);
            if (inner == catalog.contexts.end()) {
                inner = catalog.contexts.emplace(e.context, TextMap<std::string>{}).first;
            }
            inner->second.emplace(std::move(e.source), std::move(e.translation));
        }
    }
    return catalog;
}

// Only the mapped values change. The keys stay plain English or identifiers, so lookups work as
// before. Plural forms are already split at this point, so each is prepared as a text of its own.
void prepare_for_display(Catalog& catalog) {
    for (auto& [_, text] : catalog.plain) {
        text = shape_arabic_for_drawing(prepare_right_to_left(text));
    }
    for (auto& [_, inner] : catalog.contexts) {
        for (auto& [__, text] : inner) {
            text = shape_arabic_for_drawing(prepare_right_to_left(text));
        }
    }
    for (auto& [_, text] : catalog.command_ids) {
        text = shape_arabic_for_drawing(prepare_right_to_left(text));
    }
    for (auto& [_, forms] : catalog.plurals) {
        for (auto& form : forms) {
            form = shape_arabic_for_drawing(prepare_right_to_left(form));
        }
    }
}

}  // namespace

CheckedCatalog check_catalog(std::string_view text, std::size_t plural_forms) {
    CheckedCatalog result;
    std::set<std::pair<std::string, std::string>> accepted_keys;
    std::size_t start = 0;
    // `number` also counts blank, comment and rejected lines, so a message points at the line as
    // an editor shows it. A final newline does not open another line.
    for (std::size_t number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Without a closing newline this lands one past the end of the text, which ends the loop.
        start = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Tested before the fields are split, so a line of tabs alone is skipped and not reported.
        // A "#" marks a comment only as the very first character.
        if (is_blank(line) || line.starts_with('#')) {
            continue;
        }
        CatalogEntry entry;
        if (auto failure = check_fields(line, plural_forms, entry)) {
            result.rejections.push_back(fmt::format("line {}: {}", number, *failure));
            continue;
        }
        // The key is the unescaped context and source, so the same source may appear under several
        // contexts. The first accepted line wins; a rejected line never reserves its key, and a
        // later correct one can still take it.
        if (!accepted_keys.emplace(entry.context, entry.source).second) {
            result.rejections.push_back(fmt::format("line {}: duplicate key {} / {}", number,
                                                    in_quotes(entry.context), in_quotes(entry.source)));
            continue;
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

Catalog load_catalogs(const Language& language) {
    if (language.text.empty()) {
        return {};
    }
    CheckedCatalog checked = check_catalog(language.text, plural_form_count(language.plural_rule));
    // Only the entries are moved out of `checked`; the rejections are still intact for the
    // warnings below.
    Catalog catalog = build_maps(std::move(checked.entries));
    for (const auto& rejection : checked.rejections) {
        log::warn(log_target, "{} interface catalog: {}; that entry shows in English", language.tag,
                  rejection);
    }
    if (language.right_to_left) {
        prepare_for_display(catalog);
    }
    return catalog;
}

}  // namespace folionix::i18n

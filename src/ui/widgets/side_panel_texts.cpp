/*
 * Turns search progress, search hits and signature data into text or icons for the side panels.
 * The functions keep no state: each result follows from the arguments and, for translated texts,
 * the current language. Sentences are translated whole with their placeholders and filled
 * afterwards, so a translation may reorder the values.
 */
#include "ui/widgets/side_panel_texts.hpp"

#include <algorithm>

#include <string>


#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/text/collapse_whitespace.hpp"

namespace folionix::ui::widgets {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    // Blank text leaves early, since `last` and the length below need at least one character that
    // is not white space.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string search_status(std::string_view query, std::uint64_t pages_read,
                          std::uint64_t page_count, std::uint64_t hits) {
    if (trimmed(query).empty()) return {};
    const std::string count = i18n::tr_plural(i18n::current_language(), hits, "{n} instance",
                                              "{n} instances");
    // Covers a document of zero pages too: nothing is left to read, so the plain count is shown.
    if (pages_read >= page_count) return count;
    const std::string s = std::to_string(pages_read);
    const std::string p = std::to_string(page_count);
    if (hits == 0) {
        return i18n::fill_placeholders(i18n::tr("Searching… {s} of {p} pages"),
                                       {{"s", s}, {"p", p}});
    }
    // In English, 3 hits after 5 of 20 pages give "3 instances (searching… 5 of 20 pages)". The
    // space before the bracket is part of the translated text.
    return count + i18n::fill_placeholders(i18n::tr(" (searching… {s} of {p} pages)"),
                                           {{"s", s}, {"p", p}});
}

HitSnippet tidy_snippet(std::string before, std::string match, std::string after) {
    return {collapse_whitespace(std::move(before)), collapse_whitespace(std::move(match)),
            collapse_whitespace(std::move(after))};
}

std::string signature_label(const SignatureSummary& field) {
    if (!field.is_signed) {
        return i18n::fill_placeholders(i18n::tr("Unsigned signature field: {name}"),
                                       {{"name", field.field_name}});
    }
    const std::string rev = std::to_string(field.revision);
    // A missing signer selects a separate sentence instead of filling `{name}` with nothing.
    if (!field.signer) {
        return i18n::fill_placeholders(
            i18n::tr(field.certifies ? "Rev. {rev}: Certified by an unknown signer"
                                     : "Rev. {rev}: Signed by an unknown signer"),
            {{"rev", rev}});
    }
    return i18n::fill_placeholders(
        i18n::tr(field.certifies ? "Rev. {rev}: Certified by {name}" : "Rev. {rev}: Signed by {name}"),
        {{"rev", rev}, {"name", *field.signer}});
}

// The status counts only for a signed field. An unsigned one, one not validated and one with a
// value above 2 share the grey pen.
StatusIcon signature_status_icon(const SignatureSummary& field) {
    if (field.is_signed && field.status) {
        switch (*field.status) {
            case 0: return {"circle-check", 0x2D9D78};
            case 1: return {"triangle-alert", 0xE68619};
            case 2: return {"circle-x", 0xD7373F};
            default: break;
        }
    }
    return {"pen-line", 0x808080};
}

}  // namespace folionix::ui::widgets

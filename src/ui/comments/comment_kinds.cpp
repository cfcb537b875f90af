/*
 * Supplies the words shown for a comment and the reduced view of it that the filter works on. A
 * kind name comes from the intent if that is one of three known ones, otherwise from the subtype
 * table; comment_view stores this name, and comment_matches later searches it together with author
 * and text.
 */
#include "ui/comments/comment_kinds.hpp"

#include <array>
#include <utility>
#include <vector>

#include "base/white_space.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "render/search_fold.hpp"

namespace folionix::ui::comments {

// The result points either to a literal or, for a subtype outside the table, to the caller's own
// characters, so it must not outlive the argument.
std::string_view subtype_label(std::string_view subtype) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> names{{
        {"Text", "Note"},
        {"FreeText", "Text box"},
        {"Ink", "Drawing"},
        {"Caret", "Insert text"},
        {"Square", "Rectangle"},
        {"Circle", "Oval"},
        {"PolyLine", "Polyline"},
        {"StrikeOut", "Strikethrough"},
        {"FileAttachment", "Attachment"},
    }};
    for (const auto& [name, label] : names) {
        if (name == subtype) return label;
    }
    return subtype;
}

std::string_view kind_label(std::string_view subtype, std::string_view intent) {
    if (intent == "FreeTextCallout") return "Callout";
    if (intent == "FreeTextTypeWriter") return "Typewriter";
    if (intent == "PolygonCloud") return "Cloud";
    return subtype_label(subtype);
}

std::string line_ending_label(std::uint8_t style) {
    static constexpr std::array<std::string_view, 10> labels{
        "None", "Square", "Circle", "Diamond", "Open arrow", "Closed arrow", "Butt",
        "Reverse open arrow", "Reverse closed arrow", "Slash"};
    // A style of 10 or more falls back to entry 0, "None", instead of reading past the table.
    return std::string(i18n::tr(labels[style < labels.size() ? style : 0]));
}

bool comment_matches(const CommentView& comment, std::string_view query) {
    // Folded as the find bar folds, so that a query matches here what it matches on the page.
    const std::string folded = render::fold_for_search(query);
    // The query is folded once above, each candidate on every call. Author and text are tested
    // only when present; the kind name is the last resort.
    const auto holds = [&](std::string_view candidate) {
        return render::fold_for_search(candidate).find(folded) != std::string::npos;
    };
    return (comment.author && holds(*comment.author)) || (comment.text && holds(*comment.text)) ||
           holds(comment.kind_label);
}

std::string_view kind_label(const annot::Comment& comment) {
    // The intent passed here may be a temporary, which is harmless: the result never refers to the
    // intent, only to a literal or to the subtype.
    return kind_label(comment.subtype, comment.intent.value_or(""));
}

CommentView comment_view(const annot::Comment& comment) {
    CommentView view;
    view.id = comment.name;
    view.in_reply_to = comment.in_reply_to;
    view.author = comment.author;
    view.text = comment.contents;
    view.state = comment.state;
    view.modified = comment.modified;
    if (comment.colour) {
        const auto& [r, g, b] = *comment.colour;
        view.colour = std::array<double, 3>{r, g, b};
    }
    view.kind_label = std::string(kind_label(comment));
    return view;
}

// "Ana Maria Lima" gives AM, as the scan stops once two words have begun. An empty name, or one of
// white space alone, gives "?".
std::string author_initials(std::string_view author) {
    // The first letters of the first two words, split at any Unicode white space.
    std::string picked;
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t at = 0; at < author.size() && words < 2;) {
        const base::Utf8Step step = base::next_utf8(author, at);
        // Bytes that are not valid UTF-8 count as part of a word, never as a separator.
        const bool space = step.valid && base::is_white_space(step.code_point);
        if (!space && !in_word) {
            base::append_utf8(picked, step.code_point);
            ++words;
        }
        // Remembers whether this character belonged to a word, so that only the first one after
        // white space or at the start is picked.
        in_word = !space;
        at += step.length;
    }
    return picked.empty() ? std::string("?") : i18n::unicode_upper(picked);
}

}  // namespace folionix::ui::comments

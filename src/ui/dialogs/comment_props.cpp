/*
 * Carries a comment's properties from the document to the dialog and back as edits. form_for
 * stores each editable value beside a copy of how it was, comment_edits turns the differences into
 * edits, and confirmed_edit wraps them into at most one. The order of those edits matters, because
 * a lock affects whether the others are accepted. Further helpers map a comment to a tool, store
 * its look as that tool's default, and write out dates and review history.
 */
#include "ui/dialogs/comment_props.hpp"

#include <algorithm>
#include <cmath>

#include "i18n/lookup.hpp"
#include "render/pdf_date.hpp"
#include "ui/comments/comment_kinds.hpp"
#include "ui/comments/review_history.hpp"

namespace folionix::ui::comment_props {

namespace {

using engine::EditOp;

// Tolerance for colour parts, opacity, widths and font sizes, so that rounding noise from the
// dialog's controls does not count as a change.
constexpr double kCommentSameNumber = 1e-6;

bool comment_same_colour(const std::optional<Rgb>& a, const std::optional<Rgb>& b) {
    // Having a colour and having none always differ. Past this test both are set or both are
    // empty, which makes the dereferences below valid.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs((*a)[i] - (*b)[i]) > kCommentSameNumber)
            return false;
    }
    return true;
}

bool comment_same_number(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value())
        return false;
    // Testing `a` first keeps two empty values from being dereferenced; they count as equal.
    return !a || std::abs(*a - *b) <= kCommentSameNumber;
}

}  // namespace

CommentPropsForm form_for(const annot::CommentStyle& style, engine::CommentRef comment) {
    CommentPropsForm form;
    form.comment = comment;
    form.subtype = style.subtype;
    // Each editable value is set together with its "before" twin, so a fresh form produces no
    // edits. A new editable field needs the same pairing here and a comparison in comment_edits.
    form.line_endings = form.line_endings_before = style.line_endings;
    form.note_icon = form.note_icon_before = style.note_icon;
    form.appearance.colour = style.colour;
    form.appearance.opacity = style.opacity;
    form.appearance.width = style.border_width;
    form.appearance.border_style = style.border_style;
    form.appearance.fill = style.interior_colour;
    form.appearance.font_size = style.font_size;
    // Copied only once the whole appearance is filled in; a field set after this line would look
    // like a change by the user.
    form.appearance_before = form.appearance;
    form.author = form.author_before = style.author;
    form.subject = form.subject_before = style.subject;
    form.modified = style.modified;
    form.appearance_editable = style.restylable;
    form.fillable = style.fillable;
    form.locked = form.locked_before = style.locked;
    return form;
}

std::vector<EditOp> comment_edits(const CommentPropsForm& form) {
    std::vector<EditOp> edits;
    const engine::CommentRef ref = form.comment;
    if (form.locked_before && !form.locked)
        edits.push_back(EditOp{EditOp::SetCommentLocked{ref, false}});
    // A comment whose look cannot be restyled skips this whole block, while its author, subject
    // and lock can still change.
    if (form.appearance_editable) {
        const Appearance& now = form.appearance;
        const Appearance& was = form.appearance_before;
        EditOp::RestyleComment restyle;
        restyle.comment = ref;
        // A colour that was cleared sends nothing, because an unset field in the restyle stands
        // for no change. Width, line endings and border style follow the same rule.
        if (!comment_same_colour(now.colour, was.colour) && now.colour)
            restyle.colour = engine::Colour{(*now.colour)[0], (*now.colour)[1], (*now.colour)[2]};
        if (std::abs(now.opacity - was.opacity) > kCommentSameNumber)
            restyle.opacity = now.opacity;
        if (!comment_same_number(now.width, was.width) && now.width)
            restyle.width = now.width;
        if (form.line_endings && form.line_endings != form.line_endings_before)
            restyle.line_endings = form.line_endings;
        if (now.border_style && now.border_style != was.border_style)
            restyle.border_style = now.border_style;
        // All changed fields share one restyle, and it is dropped when none was set. Changing
        // colour and width gives one edit, not two.
        if (restyle.colour || restyle.opacity || restyle.width || restyle.line_endings ||
            restyle.border_style)
            edits.push_back(EditOp{std::move(restyle)});
        // Unlike the outline colour, an emptied fill is a change in its own right: going from red
        // to none sends SetFillColour without a colour.
        if (form.fillable && !comment_same_colour(now.fill, was.fill)) {
            std::optional<engine::Colour> fill;
            if (now.fill)
                fill = engine::Colour{(*now.fill)[0], (*now.fill)[1], (*now.fill)[2]};
            edits.push_back(EditOp{EditOp::SetFillColour{fill, ref}});
        }
        if (now.font_size && !comment_same_number(now.font_size, was.font_size))
            edits.push_back(EditOp{EditOp::SetFontSize{ref, *now.font_size}});
    }
    // 255 stands for no icon and is never written. The icon also depends on the look being
    // editable, although it is sent along with the texts.
    const bool new_icon = form.appearance_editable && form.note_icon != form.note_icon_before &&
                          form.note_icon != 255;
    // Author, subject and icon share one edit, in which only the changed ones are set. A text that
    // was emptied is still sent, as an empty string.
    if (form.author != form.author_before || form.subject != form.subject_before || new_icon) {
        EditOp::SetNoteProperties texts;
        texts.comment = ref;
        if (new_icon)
            texts.icon = form.note_icon;
        if (form.author != form.author_before)
            texts.author = form.author;
        if (form.subject != form.subject_before)
            texts.subject = form.subject;
        edits.push_back(EditOp{std::move(texts)});
    }
    // Locking comes after everything else, as the edits before it would be refused on a locked
    // comment.
    if (!form.locked_before && form.locked)
        edits.push_back(EditOp{EditOp::SetCommentLocked{ref, true}});
    return edits;
}

std::optional<EditOp> confirmed_edit(const CommentPropsForm& form) {
    std::vector<EditOp> edits = comment_edits(form);
    if (edits.empty())
        return std::nullopt;
    // A single edit is returned bare, without the batch and its name. Moving out of the vector is
    // fine because it is a local about to be destroyed.
    if (edits.size() == 1)
        return std::move(edits.front());
    // The batch keeps the order from comment_edits, which the lock handling relies on.
    return EditOp{EditOp::Batch{"Change comment properties", std::move(edits)}};
}

std::optional<settings::CommentToolKind> tool_for(std::string_view subtype,
                                                  const std::optional<std::vector<std::uint8_t>>& ends) {
    using K = settings::CommentToolKind;
    if (subtype == "Line") {
        // One arrow at either end is enough: ends of {0, 4} give the arrow tool, while {0, 0} or
        // no ends at all give the line tool.
        const bool arrow = ends && std::any_of(ends->begin(), ends->end(), [](std::uint8_t e) {
                               // Open, closed, reverse open and reverse closed arrows.
                               return e == 4 || e == 5 || e == 7 || e == 8;
                           });
        return arrow ? K::Arrow : K::Line;
    }
    struct Row {
        std::string_view subtype;
        K tool;
    };
    // Subtypes match exactly, including case. No row leads to Cloud or Callout, since the subtype
    // is all that is looked at, and a subtype without a row, such as "Stamp", has no tool.
    static constexpr Row rows[] = {
        {"Text", K::Note},           {"FreeText", K::FreeText}, {"Highlight", K::Highlight},
        {"Underline", K::Underline}, {"StrikeOut", K::Strikeout}, {"Squiggly", K::Squiggly},
        {"Ink", K::Ink},             {"Square", K::Square},     {"Circle", K::Circle},
        {"Polygon", K::Polygon},     {"PolyLine", K::Polyline}, {"Caret", K::Caret},
        {"FileAttachment", K::Attach},
    };
    for (const Row& row : rows) {
        if (row.subtype == subtype)
            return row.tool;
    }
    return std::nullopt;
}

std::string date_text(const std::optional<std::string>& pdf_date) {
    if (!pdf_date)
        return "\u2014";
    return render::parse_pdf_date(*pdf_date);
}

std::vector<std::string> review_lines(const std::vector<annot::Comment>& list,
                                      engine::CommentRef comment) {
    std::vector<std::string> lines;
    const auto found = std::find_if(list.begin(), list.end(), [&](const annot::Comment& c) {
        // Page and index together identify the comment. Entries that carry a state are review
        // replies and are passed over, so a reference to one yields no lines.
        return c.page == comment.page && c.index == comment.index && !c.state;
    });
    if (found == list.end())
        return lines;
    std::vector<comments::CommentView> views;
    views.reserve(list.size());
    // Every comment is converted, in list order and without gaps, because the position found in
    // `list` is reused as the index into `views`, and the history is gathered from the whole set.
    for (const annot::Comment& c : list)
        views.push_back(comments::comment_view(c));
    const auto& shown = views[static_cast<std::size_t>(found - list.begin())];
    for (const comments::ReviewStep& step : comments::review_history(views, shown)) {
        std::string line(i18n::tr(step.state));
        line += " \u2014 " + step.author;
        // date_text gives its dash only for a missing optional, and an empty string would be
        // wrapped as a present one. The test leaves the date out instead.
        if (!step.date.empty())
            line += "  " + date_text(step.date);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string_view tool_label(settings::CommentToolKind tool) {
    // Indexed by the numeric value of CommentToolKind, so the labels must keep the order of that
    // enum; adding a tool in its middle shifts every later name. A value of 19 or more falls back
    // to "comment".
    static constexpr std::string_view labels[] = {
        "note",      "text box", "highlight", "underline", "strikethrough", "squiggly",
        "drawing",   "line",     "arrow",     "rectangle", "oval",          "polygon",
        "polyline",  "cloud",    "callout",   "insert text", "replace text", "attachment",
        "eraser"};
    const auto index = static_cast<std::size_t>(tool);
    return index < std::size(labels) ? labels[index] : std::string_view("comment");
}

bool make_style_default(std::vector<settings::CommentStyle>& styles,
                        settings::CommentToolKind tool, const Appearance& look) {
    using K = settings::CommentToolKind;
    auto style = std::find_if(styles.begin(), styles.end(),
                              [tool](const settings::CommentStyle& s) { return s.tool == tool; });
    // Returns before anything is written, so a tool without an entry leaves the styles untouched;
    // no entry is created for it.
    if (style == styles.end())
        return false;
    // A look without a colour keeps the stored one.
    if (look.colour)
        style->color = *look.colour;
    // Only tools that draw a filled shape keep a fill: a highlight's interior colour is not one.
    const bool fills = tool == K::FreeText || tool == K::Square || tool == K::Circle ||
                       tool == K::Polygon || tool == K::Cloud || tool == K::Callout;
    if (look.fill && fills)
        style->fill = look.fill;
    // Nearly invisible or hugely thick defaults would make every later comment unusable.
    style->opacity = std::isfinite(look.opacity) ? std::clamp(look.opacity, 0.1, 1.0) : 1.0;
    // Finiteness is tested first because std::clamp hands a NaN back unchanged. A missing or
    // non-finite width leaves the stored width alone, whereas a non-finite opacity is replaced by
    // 1.
    if (look.width && std::isfinite(*look.width)) {
        const bool borderless_allowed = tool == K::FreeText || tool == K::Callout;
        // Zero means no border and is kept only for the two text box tools. A width of 0 becomes
        // 0.5 for a square but stays 0 for a callout, and 20 becomes 12 for either.
        style->width = std::clamp(*look.width, borderless_allowed ? 0.0 : 0.5, 12.0);
    }
    return true;
}

}  // namespace folionix::ui::comment_props

/*
 * Collects the links, comments and file attachments of a document's pages into the report. Each
 * annotation is sorted by its subtype: a link is resolved to a target, and a comment is summarised
 * field by field, with an attached file recorded besides. Malformed fields mostly leave a value
 * empty or at a default, while a link without a rectangle or a target is dropped. The comments are
 * put into reading order at the end, after the walk over the pages is over; links and attachments
 * stay in the order met.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

#include "annot/annotation_kinds.hpp"
#include "render/float_order.hpp"
#include "render/inspect_actions.hpp"
#include "render/inspect_document.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_stages.hpp"
#include "render/inspect_values.hpp"
#include "render/pdf_date.hpp"

namespace folionix::render::inspect {

namespace {

// Where a link leads; none when the link is not listed.
std::optional<LinkTarget> link_target(const InspectContext& context, const cos::Dictionary& link,
                                      StructureReport& report) {
    const cos::Document& document = context.document();
    // Dest wins over A: when it is present but does not resolve, the link is dropped and its
    // action is not tried.
    if (const cos::Object* dest = link.get("Dest")) {
        auto found = resolve_destination(context, *dest);
        if (!found)
            return std::nullopt;
        return LinkTarget{std::move(*found)};
    }
    const auto action = entry_dict(document, link, "A");
    if (!action)
        return std::nullopt;
    const auto type = dict_name(document, *action, "S");
    if (!type)
        return std::nullopt;
    if (*type == "URI") {
        const cos::Object* uri = action->get("URI");
        // `value` owns the object that `string` points into, so it has to stay in scope until the
        // text is copied.
        const cos::SharedObject value = uri ? resolve_or_self(document, *uri) : nullptr;
        const cos::String* string = value ? value->as_string() : nullptr;
        if (string == nullptr)
            return std::nullopt;
        return LinkTarget{LinkTarget::Uri{utf8_text(string->bytes)}};
    }
    if (*type == "GoTo") {
        const cos::Object* dest = action->get("D");
        auto found = dest ? resolve_destination(context, *dest) : std::nullopt;
        if (!found)
            return std::nullopt;
        return LinkTarget{std::move(*found)};
    }
    // A jump into another file that can't be read is still listed, as Other under the general
    // action name, unlike a GoTo without a usable destination, which drops the link.
    if (*type == "GoToR") {
        if (auto remote = read_remote_goto(context, *action))
            return LinkTarget{std::move(*remote)};
        return LinkTarget{LinkTarget::Other{remote_go_to_summary().action}};
    }
    if (*type == "SetOCGState")
        return LinkTarget{read_set_ocg_state(context, *action)};
    // Only raises the flag; the link itself is listed as Other below, like one with any action
    // type not handled above.
    if (*type == "JavaScript")
        report.has_javascript = true;
    return LinkTarget{LinkTarget::Other{*type}};
}

bool is_passed_over(std::string_view subtype) {
    return subtype != "Link" && !annot::is_comment_subtype(subtype);
}

// A decimal number of a content token; 0 when it is none. Content syntax allows a "+" before
// a number, which from_chars does not take.
float token_number(std::string_view token) {
    // "+5" becomes "5", while "+-5" keeps its plus, so that it fails to parse and gives 0 instead
    // of passing as -5.
    if (token.size() > 1 && token.front() == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The number must fill the whole token: "1.5x" gives 0, not 1.5.
    return error == std::errc() && end == token.data() + token.size() ? value : 0.0f;
}

// The colour comes from C, and only when it has three components; other lengths give none. For
// FreeText, an RGB fill colour in the default appearance string DA takes precedence, and C remains
// the fallback when DA has none.
std::optional<std::array<float, 3>> comment_colour(const cos::Document& document,
                                                   const cos::Dictionary& annot,
                                                   std::string_view subtype) {
    std::optional<std::array<float, 3>> colour;
    if (const cos::Object* entry = annot.get("C")) {
        const cos::SharedObject value = resolve_or_self(document, *entry);
        if (const cos::Array* array = value->as_array(); array && array->size() == 3)
            colour = std::array<float, 3>{number_of((*array)[0]).value_or(0),
                                          number_of((*array)[1]).value_or(0),
                                          number_of((*array)[2]).value_or(0)};
    }
    if (subtype != "FreeText")
        return colour;
    const auto appearance = dict_text(document, annot, "DA");
    if (!appearance)
        return colour;
    std::vector<std::string> tokens;
    std::istringstream stream(*appearance);
    for (std::string token; stream >> token;)
        tokens.push_back(std::move(token));
    // The operands stand before their operator: in "0 0 1 rg /Helv 12 Tf" the first rg is token 3,
    // so tokens 0 to 2 give blue. With fewer than three tokens before it there is nothing to read
    // back to.
    const auto rg = std::find(tokens.begin(), tokens.end(), "rg");
    if (rg == tokens.end() || rg - tokens.begin() < 3)
        return colour;
    return std::array<float, 3>{token_number(*(rg - 3)), token_number(*(rg - 2)),
                                token_number(*(rg - 1))};
}

CommentInfo comment_summary(const cos::Document& document, const cos::Dictionary& annot,
                            std::string subtype, std::size_t page, std::size_t index) {
    CommentInfo comment;
    if (const cos::Object* rect = annot.get("Rect"))
        comment.rect = rect_from_array(*resolve_or_self(document, *rect));
    comment.colour = comment_colour(document, annot, subtype);
    if (const cos::Object* quads = annot.get("QuadPoints")) {
        const cos::SharedObject value = resolve_or_self(document, *quads);
        if (const cos::Array* array = value->as_array()) {
            // Eight numbers make one quadrilateral, and an incomplete last group is left out: 17
            // numbers give two quads.
            for (std::size_t i = 0; i + 8 <= array->size(); i += 8) {
                std::array<float, 8> quad{};
                for (std::size_t k = 0; k < 8; ++k)
                    quad[k] = number_of((*array)[i + k]).value_or(0);
                comment.quad_points.push_back(quad);
            }
        }
    }
    // The reply refers to its parent by the parent's NM, so a parent without one leaves the
    // comment without a link to it.
    if (const auto parent = entry_dict(document, annot, "IRT"))
        comment.in_reply_to = dict_text(document, *parent, "NM");
    comment.fill_and_sign = annot::is_fill_sign_item(document, annot);
    comment.author = dict_text(document, annot, "T");
    comment.contents = dict_text(document, annot, "Contents");
    if (comment.contents) {
        std::string& text = *comment.contents;
        std::string normalised;
        normalised.reserve(text.size());
        // Line ends become a single \n: "a\r\nb\rc" turns into "a\nb\nc". The skip after \r keeps
        // a pair from counting as two breaks.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                normalised.push_back('\n');
                if (i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                normalised.push_back(text[i]);
            }
        }
        text = std::move(normalised);
    }
    if (auto modified = dict_text(document, annot, "M"))
        comment.modified = parse_pdf_date(*modified);
    comment.name = dict_text(document, annot, "NM");
    comment.state = dict_text(document, annot, "State");
    if (const cos::Object* flags = annot.get("F")) {
        const auto value = integer_value(resolver_of(document), *flags);
        // 128 is the Locked bit of the PDF annotation flags: 132 (128 + 4) is locked, 4 is not.
        // Flags that are no integer count as unlocked.
        comment.locked = value && (*value & 128) != 0;
    }
    comment.intent = dict_name(document, annot, "IT");
    // Moved only here, since comment_colour above still reads the subtype.
    comment.subtype = std::move(subtype);
    comment.page = page;
    comment.annotation = index;
    return comment;
}

}  // namespace

// Annotations that don't resolve to a dictionary, or have no subtype of interest, are passed over,
// but the indices stored in the report still count them: they are positions in the page's array.
// After a cancellation the report holds what was read until then, sorted all the same.
void read_annotations(const InspectContext& context, StructureReport& report) {
    const cos::Document& document = context.document();
    for_each_page_annotation(context, [&](std::size_t page, std::size_t k,
                                          const cos::Object& element) {
        const auto annot = resolve_dict(document, element);
        if (!annot)
            return;
        auto subtype = dict_name(document, *annot, "Subtype");
        if (!subtype || is_passed_over(*subtype))
            return;
        if (*subtype == "Link") {
            const cos::Object* rect = annot->get("Rect");
            if (rect == nullptr)
                return;
            // A Rect that is present but malformed does not drop the link; it gives the default
            // box.
            const Box box = rect_from_array(*resolve_or_self(document, *rect));
            if (auto target = link_target(context, *annot, report))
                report.links.push_back(LinkInfo{std::move(*target), page, k, box});
            return;
        }
        // No return at the end of this branch: the annotation is recorded as an attachment and
        // then also as a comment. Without FS it is only a comment.
        if (*subtype == "FileAttachment") {
            if (const cos::Object* spec = annot->get("FS")) {
                std::string fallback =
                    dict_text(document, *annot, "Contents").value_or("attachment");
                report.attachments.push_back(
                    read_attachment(document, std::move(fallback), *spec,
                                    AttachmentOrigin{AttachmentOrigin::Annotation{page, k}}));
            }
        }
        // The subtype is moved away here, so nothing after this line may read it.
        report.comments.push_back(comment_summary(document, *annot, std::move(*subtype), page, k));
    });
    // Pages ascend, and within a page the comment with the higher top edge comes first, as y grows
    // upwards in PDF. The swapped arguments give the descending order: a top of 700 precedes one
    // of 500. Equal tops keep their array order because the sort is stable.
    std::stable_sort(report.comments.begin(), report.comments.end(),
                     [](const CommentInfo& a, const CommentInfo& b) {
                         if (a.page != b.page)
                             return a.page < b.page;
                         return total_less(b.rect[3], a.rect[3]);
                     });
}

}  // namespace folionix::render::inspect

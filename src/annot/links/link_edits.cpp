// Adding, changing and removing link annotations.
#include "annot/links/link_edits.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/comment_builders.hpp"
#include "annot/dict_values.hpp"
#include "base/white_space.hpp"

namespace folionix::annot {
namespace {

constexpr std::array<std::string_view, 4> kHighlightNames = {"N", "I", "O", "P"};

bool is_link_dictionary(const cos::Object& object) {
    const cos::Dictionary* dict = dictionary_of(object);
    return dict && dict->get_name("Subtype") == std::optional<std::string_view>("Link");
}

void write_link_style(cos::Dictionary& link, const LinkStyle& style) {
    cos::Dictionary bs;
    const double width = std::isnan(style.width) ? 0.5 : std::clamp(style.width, 0.5, 12.0);
    dict_set(bs, "W", style.visible ? width : 0.0);
    dict_set(bs, "S", cos::Object::name(style.dashed ? "D" : (style.underline ? "U" : "S")));
    if (style.dashed)
        dict_set(bs, "D", cos::Array{cos::Object(std::int64_t{3})});
    dict_set(link, "BS", cos::Object(std::move(bs)));
    link.remove("Border");
    std::vector<double> colour;
    for (const double c : style.colour)
        colour.push_back(std::isnan(c) ? 0.0 : std::clamp(c, 0.0, 1.0));
    dict_set(link, "C", real_array(colour));
    const auto mode = static_cast<std::size_t>(style.highlight);
    dict_set(link, "H", cos::Object::name(kHighlightNames[std::min<std::size_t>(mode, 3)]));
}

Result<void> write_link_target(const cos::Document& document, cos::Dictionary& link,
                               const LinkTarget& target) {
    if (const auto* page = std::get_if<PageTarget>(&target)) {
        auto pages = page_refs(document);
        if (!pages)
            return std::unexpected(pages.error());
        if (page->index >= pages->size())
            return std::unexpected(AnnotError::page_missing(page->index));
        link.remove("A");
        const cos::ObjectId ref = (*pages)[page->index];
        dict_set(link, "Dest", cos::Array{cos::Object(ref), cos::Object::name("Fit")});
        return {};
    }
    if (const auto* uri = std::get_if<UriTarget>(&target)) {
        const std::string escaped = escaped_link_address(uri->address);
        if (escaped.empty())
            return std::unexpected(AnnotError::message("type the web address first"));
        link.remove("Dest");
        cos::Dictionary action;
        dict_set(action, "S", cos::Object::name("URI"));
        dict_set_string(action, "URI", cos::String{escaped, false});
        dict_set(link, "A", cos::Object(std::move(action)));
    }
    return {};
}

Result<std::vector<cos::ObjectId>> pages_of(const cos::Document& document) {
    return page_refs(document);
}

Result<cos::ObjectId> find_link(const cos::Document& document, std::size_t page,
                                std::size_t position) {
    auto pages = pages_of(document);
    if (!pages)
        return std::unexpected(pages.error());
    if (page >= pages->size())
        return std::unexpected(AnnotError::page_missing(page));
    const cos::Array annots = page_annots(document, (*pages)[page].number);
    if (position >= annots.size())
        return std::unexpected(AnnotError::no_comment(page, position));
    const auto ref = annots[position].as_reference();
    if (!ref)
        return std::unexpected(AnnotError::message("an inline link can't be edited"));
    if (!is_link_dictionary(*document.get_object(ref->number)))
        return std::unexpected(AnnotError::message("that annotation isn't a link"));
    return *ref;
}

}  // namespace

std::string escaped_link_address(std::string_view address) {
    std::string out;
    for (const char ch : base::trim_white_space(address)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x21 && byte <= 0x7E)
            out.push_back(ch);
        else
            out += fmt::format("%{:02X}", byte);
    }
    return out;
}

Result<LinkRect> check_link_rect(const LinkRect& rect) {
    if (!std::all_of(rect.begin(), rect.end(), [](double v) { return std::isfinite(v); }))
        return std::unexpected(AnnotError::message("the link area must have finite coordinates"));
    const LinkRect box{std::min(rect[0], rect[2]), std::min(rect[1], rect[3]),
                       std::max(rect[0], rect[2]), std::max(rect[1], rect[3])};
    const double width = box[2] - box[0];
    const double height = box[3] - box[1];
    if (!(width >= 2) || !(height >= 2) || !std::isfinite(width) || !std::isfinite(height))
        return std::unexpected(AnnotError::message("the link area is too small or too large"));
    return box;
}

Result<std::size_t> create_link(cos::Document& document, std::size_t page, const LinkRect& rect,
                                const LinkTarget& target, const LinkStyle& style) {
    auto pages = pages_of(document);
    if (!pages)
        return std::unexpected(pages.error());
    if (page >= pages->size())
        return std::unexpected(AnnotError::page_missing(page));
    auto box = check_link_rect(rect);
    if (!box)
        return std::unexpected(box.error());
    if (std::holds_alternative<OtherTarget>(target))
        return std::unexpected(AnnotError::message("choose a page or a web address"));
    const cos::ObjectId page_id = (*pages)[page];
    cos::Dictionary link;
    dict_set(link, "Type", cos::Object::name("Annot"));
    dict_set(link, "Subtype", cos::Object::name("Link"));
    dict_set(link, "Rect", real_array({box->begin(), box->end()}));
    dict_set(link, "P", cos::Object(page_id));
    dict_set(link, "F", cos::Object(std::int64_t{4}));
    write_link_style(link, style);
    if (auto written = write_link_target(document, link, target); !written)
        return std::unexpected(written.error());
    const std::uint32_t number = add_object(document, cos::Object(std::move(link)));
    cos::Array annots = page_annots(document, page_id.number);
    const std::size_t position = annots.size();
    annots.push_back(cos::Object(cos::ObjectId{number, 0}));
    if (auto stored = set_page_annots(document, page_id, std::move(annots)); !stored)
        return std::unexpected(stored.error());
    return position;
}

Result<void> set_link_rect(cos::Document& document, std::size_t page, std::size_t position,
                           const std::optional<LinkRect>& rect,
                           const std::optional<LinkTarget>& target,
                           const std::optional<LinkStyle>& style) {
    auto id = find_link(document, page, position);
    if (!id)
        return std::unexpected(id.error());
    cos::Object copy = document.get_object(id->number)->clone();
    cos::Dictionary& link = *dictionary_of(copy);
    if (rect) {
        auto box = check_link_rect(*rect);
        if (!box)
            return std::unexpected(box.error());
        dict_set(link, "Rect", real_array({box->begin(), box->end()}));
    }
    if (style)
        write_link_style(link, *style);
    if (target) {
        if (auto written = write_link_target(document, link, *target); !written)
            return written;
    }
    set_object(document, *id, std::move(copy));
    return {};
}

Result<void> remove_link(cos::Document& document, std::size_t page, std::size_t position) {
    if (auto id = find_link(document, page, position); !id)
        return std::unexpected(id.error());
    const cos::ObjectId page_id = (*pages_of(document))[page];
    cos::Array annots = page_annots(document, page_id.number);
    annots.erase(annots.begin() + static_cast<std::ptrdiff_t>(position));
    return set_page_annots(document, page_id, std::move(annots));
}

Result<std::size_t> remove_links(cos::Document& document,
                                 const std::optional<std::vector<std::size_t>>& pages) {
    auto refs = pages_of(document);
    if (!refs)
        return std::unexpected(refs.error());
    std::size_t removed = 0;
    for (std::size_t index = 0; index < refs->size(); ++index) {
        if (pages && std::find(pages->begin(), pages->end(), index) == pages->end())
            continue;
        const cos::ObjectId page_id = (*refs)[index];
        cos::Array annots = page_annots(document, page_id.number);
        const std::size_t before = annots.size();
        std::erase_if(annots, [&](const cos::Object& element) {
            return is_link_dictionary(*document.resolve(element));
        });
        if (annots.size() == before)
            continue;
        removed += before - annots.size();
        if (auto stored = set_page_annots(document, page_id, std::move(annots)); !stored)
            return std::unexpected(stored.error());
    }
    return removed;
}

Result<std::size_t> create_web_links(cos::Document& document, const std::vector<WebLinkSpec>& specs,
                                     const LinkStyle& style) {
    std::size_t made = 0;
    for (const WebLinkSpec& spec : specs) {
        for (const LinkRect& rect : spec.rects) {
            auto created = create_link(document, spec.page, rect, UriTarget{spec.url}, style);
            if (!created)
                return std::unexpected(created.error());
            ++made;
        }
    }
    return made;
}

}  // namespace folionix::annot

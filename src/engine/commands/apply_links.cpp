// Link edits: each operation is one call of the link library on the working copy. Web addresses
// are checked here, before they reach the file, so a link can only ever open an http, https or
// mailto address.
#include <algorithm>
#include <cctype>

#include "annot/links/link_edits.hpp"
#include "base/white_space.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/links/link_safety.hpp"

namespace folionix::engine {
namespace {

// Link errors are reported under the Comment kind, as only their text is carried over from the
// annotation library.
Error link_error(const annot::AnnotError& error) {
    return Error::wrapped(Error::Kind::Comment, error.to_string());
}

annot::LinkRect link_rect(const Rect& rect) {
    return {rect.x0, rect.y0, rect.x1, rect.y1};
}

annot::LinkStyle link_style(const LinkStyle& look) {
    annot::LinkStyle style;
    style.colour = look.colour;
    style.width = look.width;
    // Numbers above 3 are lowered to 3 before the cast, so 2 stays 2 and 7 becomes 3. The template
    // argument is needed because the literal 3 is an int and std::min wants both sides of one
    // type.
    style.highlight = static_cast<annot::LinkHighlight>(std::min<std::uint8_t>(look.highlight, 3));
    style.visible = look.visible;
    style.dashed = look.dashed;
    style.underline = look.underline;
    return style;
}

bool starts_with_www(std::string_view address) {
    // Keeps the indexing below in range: a bare "www" has three characters and is turned down
    // here.
    if (address.size() < 4)
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != 'w')
            return false;
    }
    return address[3] == '.';
}

// The address as it may be written: a bare www. host gets https://, and only what the link
// check accepts (complete http, https and mailto addresses) passes. An empty address passes
// through for the link code's own "type the web address first".
Result<std::string> checked_address(std::string_view address) {
    std::string candidate(base::trim_white_space(address));
    if (candidate.empty())
        return candidate;
    if (starts_with_www(candidate))
        candidate = "https://" + candidate;
    auto checked = check_link_uri(candidate);
    if (!checked)
        return std::unexpected(Error::message(checked.error().to_string()));
    // Returns the check's own form of the address rather than the candidate, so what was accepted
    // is what gets written.
    return *checked;
}

// Only the web branch can return an error.
Result<annot::LinkTarget> link_target(const LinkTarget& target) {
    if (const auto* page = std::get_if<LinkTarget::Page>(&target.target))
        return annot::LinkTarget{annot::PageTarget{static_cast<std::size_t>(page->page)}};
    if (const auto* web = std::get_if<LinkTarget::Web>(&target.target)) {
        auto address = checked_address(web->address);
        if (!address)
            return std::unexpected(address.error());
        return annot::LinkTarget{annot::UriTarget{std::move(*address)}};
    }
    // std::get throws if the variant holds anything else, so a new kind of target needs a branch
    // above this line.
    return annot::LinkTarget{annot::OtherTarget{std::get<LinkTarget::Other>(target.target).text}};
}

template <typename T>
Result<void> link_result(const annot::Result<T>& result) {
    if (!result)
        return std::unexpected(link_error(result.error()));
    return {};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::AddLink& op, ChangeContext&) {
    // The target is converted before the library is called, so a refused address leaves the
    // document untouched.
    auto target = link_target(op.target);
    if (!target)
        return std::unexpected(target.error());
    return link_result(annot::create_link(document, static_cast<std::size_t>(op.page),
                                          link_rect(op.rect), *target, link_style(op.look)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ChangeLinkProperties& op,
                        ChangeContext&) {
    // These three stay empty unless the operation gives a new value, which lets one call carry any
    // mix of changes.
    std::optional<annot::LinkTarget> target;
    if (op.target) {
        auto converted = link_target(*op.target);
        if (!converted)
            return std::unexpected(converted.error());
        target = std::move(*converted);
    }
    std::optional<annot::LinkRect> rect;
    if (op.rect)
        rect = link_rect(*op.rect);
    std::optional<annot::LinkStyle> style;
    if (op.look)
        style = link_style(*op.look);
    return link_result(annot::set_link_rect(document, static_cast<std::size_t>(op.page),
                                            static_cast<std::size_t>(op.index), rect, target,
                                            style));
}

Result<void> apply_kind(cos::Document& document, const EditOp::DeleteLink& op, ChangeContext&) {
    return link_result(annot::remove_link(document, static_cast<std::size_t>(op.page),
                                          static_cast<std::size_t>(op.index)));
}

Result<void> apply_kind(cos::Document& document, const EditOp::RemoveAllLinks& op, ChangeContext&) {
    // Unset and empty are different here: no page list is passed on as unset, while a list with no
    // pages is passed on as an empty list.
    std::optional<std::vector<std::size_t>> pages;
    if (op.pages)
        pages = std::vector<std::size_t>(op.pages->begin(), op.pages->end());
    auto removed = annot::remove_links(document, pages);
    if (!removed)
        return std::unexpected(link_error(removed.error()));
    // Removing nothing is reported as an error, so an edit without effect does not count as done.
    if (*removed == 0)
        return std::unexpected(Error::message("there are no links to remove"));
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::CreateWebLinks& op, ChangeContext&) {
    // The specs are collected in full before the document is touched. If the third of five
    // addresses is refused, the first two have made no links.
    std::vector<annot::WebLinkSpec> specs;
    for (const FoundAddress& found : op.found) {
        auto address = checked_address(found.address);
        if (!address)
            return std::unexpected(address.error());
        annot::WebLinkSpec spec;
        spec.page = static_cast<std::size_t>(found.page);
        spec.url = std::move(*address);
        // One address may cover several areas, as when it wraps onto a second line. They all go
        // into one spec with a single URL.
        for (const Rect& area : found.areas)
            spec.rects.push_back(link_rect(area));
        specs.push_back(std::move(spec));
    }
    auto made = annot::create_web_links(document, specs, link_style(op.look));
    if (!made)
        return std::unexpected(link_error(made.error()));
    // Also the outcome to report when the library made no link from the specs it was given.
    if (*made == 0)
        return std::unexpected(Error::message("no web addresses were found"));
    return {};
}

}  // namespace folionix::engine

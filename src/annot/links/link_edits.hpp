#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annot/annot_error.hpp"
#include "annot/links/link_info.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

using LinkRect = std::array<double, 4>;

// A web address found in page text, with the areas its text covers.
struct WebLinkSpec {
    std::vector<LinkRect> rects;
    std::size_t page = 0;
    std::string url;
};

// Web addresses must reach these edits already checked by the caller (only http, https and
// mailto are ever written); here they are only trimmed and percent-escaped.

// Adds a link to the page; returns its position in the page's /Annots.
Result<std::size_t> create_link(cos::Document& document, std::size_t page, const LinkRect& rect,
                                const LinkTarget& target, const LinkStyle& style);

// Changes what is given of a link's area, target and look; the link keeps its object number.
Result<void> set_link_rect(cos::Document& document, std::size_t page, std::size_t position,
                           const std::optional<LinkRect>& rect,
                           const std::optional<LinkTarget>& target,
                           const std::optional<LinkStyle>& style);

// Takes the link out of the page's /Annots (the object stays in the file, unreferenced).
Result<void> remove_link(cos::Document& document, std::size_t page, std::size_t position);

// Removes every link of the listed pages (all pages without a list); returns how many.
Result<std::size_t> remove_links(cos::Document& document,
                                 const std::optional<std::vector<std::size_t>>& pages);

// One link per rectangle of each requested address; returns the number made. The first failure
// ends the run; the caller works on a copy and drops it.
Result<std::size_t> create_web_links(cos::Document& document, const std::vector<WebLinkSpec>& specs,
                                     const LinkStyle& style);

// The normalised rectangle, refused when not finite or narrower or lower than 2.
Result<LinkRect> check_link_rect(const LinkRect& rect);

// The address trimmed and escaped for a URI action: bytes outside 0x21..0x7E as %XX.
std::string escaped_link_address(std::string_view address);

}  // namespace folionix::annot

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::annot {

// One comment as the comments panel sees it. (page, index) is its address: index counts every
// element of the page's /Annots, comments or not.
struct Comment {
    std::size_t page = 0;
    std::size_t index = 0;
    std::string subtype;
    std::array<float, 4> rect{0, 0, 0, 0};  // left, bottom, right, top
    std::optional<std::array<float, 3>> colour;
    std::vector<std::array<float, 8>> quad_points;
    std::optional<std::string> author;
    std::optional<std::string> contents;  // line ends as LF
    std::optional<std::string> modified;  // the PDF date text, not parsed
    std::optional<std::string> name;
    std::optional<std::string> in_reply_to;  // the /NM of the comment answered
    std::optional<std::string> state;
    std::optional<std::string> intent;
    bool locked = false;
    bool fill_sign = false;

    bool operator==(const Comment&) const = default;
};

// Every comment of the document, by page, and on a page from the top edge down (equal tops keep
// their /Annots order). Only reads; never fails: what can't be read is left out.
std::vector<Comment> list_comments(const cos::Document& document);

// The comments of page `page` of `page_ids` (the document's pages in order), as list_comments
// gives them for that page. Reads that page's annotations alone, so a viewer of a large
// document reads the pages it shows instead of every comment after each edit.
std::vector<Comment> list_page_comments(const cos::Document& document,
                                        std::span<const cos::ObjectId> page_ids,
                                        std::size_t page);

}  // namespace folionix::annot

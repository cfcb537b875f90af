#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::pages {

// One page of the document: a copy of its dictionary with the inheritable entries (/Resources,
// /MediaBox, /CropBox, /Rotate) of its ancestors appended where it lacks them, and its id.
struct Page {
    cos::Dictionary dict;
    cos::ObjectId id;
};

// A walk of the page tree stops after visiting this many nodes.
inline constexpr std::size_t kMaxPageTreeNodes = 1'000'000;

// The pages in document order. A damaged tree gives fewer pages, never an error: kids that are
// not references, repeated ids, cycles and nodes without usable /Kids are skipped; no usable
// catalog or tree gives none. A large tree's nodes are read a level at a time on several threads.
std::vector<Page> catalog_pages(const cos::Document& document);

// The entries of pages and tree nodes that place a page in the tree and give its size.
inline constexpr std::array<std::string_view, 7> kPageBoxKeys{
    "Type", "Kids", "Parent", "MediaBox", "CropBox", "Rotate", "UserUnit"};

// The pages as catalog_pages lists them, each dictionary read from the file holding only
// kPageBoxKeys (its own and inherited); one already in memory comes whole. What a page list
// needs, without making the rest: a large file's page dictionaries can hold hundreds of
// thousands of comment references.
std::vector<Page> catalog_page_boxes(const cos::Document& document);

// Whether catalog_pages would list any page; stops at the first, so a large document is not
// walked whole to learn that it has pages.
bool has_pages(const cos::Document& document);

}  // namespace folionix::pages

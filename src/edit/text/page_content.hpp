#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "content/joined_content.hpp"
#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"
#include "edit/text/page_lookup.hpp"

namespace folionix::edit {

// Content streams are decoded up to this size each.
inline constexpr std::uint64_t kPageStreamDecodeLimit = 0x40000000;

// One element of a page's /Contents: as written there, and its decoded data when it is a stream
// that decodes.
struct PageContentItem {
    cos::Object element;
    std::optional<cos::Bytes> data;
};

// Operation index to the operations taking its place; an empty list deletes it.
using OperationReplacements = std::map<std::size_t, std::vector<content::Operation>>;
// Operation index to the operations written in front of it; the operation keeps its bytes.
using OperationInsertions = std::map<std::size_t, std::vector<content::Operation>>;

std::vector<PageContentItem> page_content(const cos::Document& document,
                                          const cos::Dictionary& page);

// The items' data joined, each followed by one space, with the stream end offsets.
content::JoinedContent join_content(const std::vector<PageContentItem>& items);

// The new /Contents value: unchanged streams keep their element (and object), changed ones
// become new Flate streams added to the document.
cos::Object store_content_stream(cos::Document& document, const std::vector<PageContentItem>& items,
                                 const std::vector<cos::Bytes>& new_streams);

// The page's streams with the insertions written in front of their operations and the
// replacements in place of theirs (entries past the operation list are ignored).
std::vector<cos::Bytes> rewrite_operations(const content::JoinedContent& joined,
                                           const std::vector<content::Operation>& operations,
                                           OperationReplacements replacements,
                                           OperationInsertions insertions = {});

// A page's content read for editing: the page, its items, the joined bytes and the operations
// parsed from them (indices into this list name operations everywhere).
struct PageText {
    PageRef page;
    std::vector<PageContentItem> items;
    content::JoinedContent joined;
    std::vector<content::Operation> operations;
};

Result<PageText> read_page_text(const cos::Document& document, std::size_t page_index);

// Splices the replacements into the page's streams, stores the changed ones and sets the
// page's /Contents. Fails only when the page object is not a dictionary.
// Stores the page's new streams (unchanged ones keep their objects) and sets the page's
// /Contents. Fails only when the page object is not a dictionary.
Result<void> write_back_streams(cos::Document& document, const PageText& page,
                                const std::vector<cos::Bytes>& streams);

Result<void> write_back_replacements(cos::Document& document, const PageText& page,
                                     OperationReplacements replacements,
                                     OperationInsertions insertions = {});

}  // namespace folionix::edit

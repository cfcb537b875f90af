#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "redact/error.hpp"

namespace folionix::redact {

// A page's content parts as the page names them (a reference stays a reference) and the decoded
// data of each.
struct PageContents {
    std::vector<cos::Object> parts;
    std::vector<cos::Bytes> data;  // empty for a Null part or a missing object
};

// Reads the Contents of a page dictionary. Decoding is strict: a stream that decodes only in
// part could hide marked text from the interpreter while another reader draws it, so any damage
// refuses the page (UnreadableContent with the page counted from 1).
Result<PageContents> read_page_contents(const cos::Document& document, const cos::Dictionary& page,
                                        std::uint64_t page_index);

// The data of the parts that are not overlays of earlier applied redactions (streams marked
// FXMark /Redaction), in order.
std::vector<cos::Bytes> unmarked_contents(const cos::Document& document, const PageContents& contents);

}  // namespace folionix::redact

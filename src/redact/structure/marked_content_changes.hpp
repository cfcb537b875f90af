#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"

namespace folionix::redact {

// What one MCID's marked-content sequences of a content stream hold.
struct MarkedContent {
    cos::Bytes operations;  // every operation inside them, written one after another
    bool paints = false;    // one of them paints something
};

using MarkedContentMap = std::unordered_map<std::int64_t, MarkedContent>;

// The MCIDs of content before redaction that redaction touched.
struct MarkedContentChanges {
    std::unordered_set<std::int64_t> changed;    // operations differ afterwards, or gone
    std::unordered_set<std::int64_t> unpainted;  // paint nothing afterwards, or gone
};

// The content's operations gathered per MCID; an operation inside nested sequences counts for
// each of them. Only the Properties of `resources` are used, to find the MCIDs of named
// property lists.
MarkedContentMap marked_content_by_mcid(const cos::Document& document,
                                        const cos::Dictionary& resources, cos::ByteView content);

// Compares content before and after redaction sequence by sequence. Operations are compared as
// parsed and written again, so whitespace and comments do not count.
MarkedContentChanges compare_marked_content(const cos::Document& document,
                                            const cos::Dictionary& resources, cos::ByteView before,
                                            cos::ByteView after);

}  // namespace folionix::redact

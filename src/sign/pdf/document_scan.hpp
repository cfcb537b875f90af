#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "sign/bytes.hpp"

namespace folionix::sign::pdf {

// A signature dictionary that holds a document time stamp: /SubFilter /ETSI.RFC3161 with /Type
// /Sig or /DocTimeStamp.
bool is_document_timestamp(const cos::Dictionary& dictionary);

// Whether the file's bytes may hold a document time stamp: a signature dictionary sits in the
// file as written (its contents gap is cut from the raw bytes), so one whose bytes never spell
// the time-stamp sub-filter holds none. Lets a document without signed fields skip the search.
bool may_hold_document_timestamp(ByteView file);

// The walk over a document's objects in search of document time stamps, also those that no
// field refers to. `all_loaded` is cleared when an object fails to load, so that the caller
// knows the scan may have missed some.
struct TimestampScan {
    cos::ForkedDocument fork;
    std::vector<std::uint32_t> numbers;  // still to visit, from `next` on
    std::size_t next = 0;
    bool all_loaded = true;
};

// The next object that is a document time-stamp dictionary with a /ByteRange, or nothing once
// the numbers are used up.
std::optional<cos::ObjectId> next_document_timestamp(TimestampScan& scan);

// The bytes of the next item that is a string, following references; the items before it are
// used up. Nothing at the end.
std::optional<Bytes> next_string_item(std::span<const cos::Object>& items,
                                      const cos::Document& document);

}  // namespace folionix::sign::pdf

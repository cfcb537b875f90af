#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/error.hpp"

namespace folionix::redact {

// The operations of the content followed by those of every form it draws that takes its
// resources from the same dictionary (a form without resources of its own), each form once.
// Content the parser cannot read whole, or more than 2,000,000 operations or followed forms,
// fails: a name used there could not be seen.
std::expected<std::vector<content::Operation>, cos::Error> scan_operations(
    const cos::Document& document, const cos::Dictionary& resources,
    std::span<const cos::Bytes> parts);

// A form's Resources value that is no dictionary (a reference followed), so that the form draws
// with the resources of the content that invokes it.
bool lacks_own_resources(const cos::Document& document, const cos::Object& value);

// Removes from the resources' Properties the property lists the content no longer names (with
// BDC or DP), so a list that described removed content, with its texts, is no longer reachable.
// Returns the removed values in removal order. The Properties that remain are written as a
// direct dictionary. Without Properties nothing is read.
std::expected<std::vector<cos::Object>, cos::Error> prune_properties(
    const cos::Document& document, cos::Dictionary& resources, std::span<const cos::Bytes> parts);

// Removes from the resources' XObject the names the content (one part, with the forms it draws
// that share these resources) no longer invokes, so a rewritten form keeps no path to what it
// stopped drawing. The XObject dictionary is written back direct, also when empty or new.
std::expected<void, cos::Error> prune_xobjects(const cos::Document& document,
                                               cos::Dictionary& resources,
                                               const cos::Bytes& content);

// Removes from the resources' Properties each candidate name that none of the contents (each a
// list of parts) names any more. True when an entry went; the resources are then written with
// a direct Properties, or without one when it became empty. Unchanged otherwise.
std::expected<bool, cos::Error> prune_named_properties(
    const cos::Document& document, cos::Dictionary& resources,
    std::span<const std::string> candidates, std::span<const std::vector<cos::Bytes>> contents);

}  // namespace folionix::redact

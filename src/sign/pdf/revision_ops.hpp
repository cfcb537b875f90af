#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"

namespace folionix::sign::pdf {

// The operations the later-changes analysis compares two revisions of one file with: the
// signed revision (the file's bytes up to the end of the signature) and the current document.

// "signature" when every object is a signature widget, "form fill" when every object is a
// widget, "comments" otherwise (an empty list included).
std::string_view annotation_change_category(const cos::Document& document,
                                            std::span<const cos::ObjectId> ids);

// How a new or changed form dictionary changed against `previous` (the signed revision's form
// when none is given): "signature" when only /Fields and /SigFlags changed and the added
// fields are signatures, "form fill" otherwise.
std::string_view form_change_category(const cos::Document& current,
                                      const cos::Document& signed_revision,
                                      std::span<const cos::DictEntry> entries,
                                      std::optional<std::span<const cos::DictEntry>> previous);

// The references of an array value (a reference to an array followed once); empty for anything
// else.
std::vector<cos::ObjectId> array_references(const cos::Document& document,
                                            const cos::Object* value);

// A copy of the entries whose keys are none of `keys`, sorted by key byte by byte (stable).
std::vector<cos::DictEntry> sorted_entries_without(std::span<const cos::DictEntry> entries,
                                                   std::span<const std::string_view> keys);

// The entries of the revision's form dictionary, or nothing without one.
std::optional<std::vector<cos::DictEntry>> acroform_dictionary(const cos::Document& document);

// The kinds of objects of a document security store.
enum class StoreObject : std::uint8_t { Store, ValueList, Stream, VriDictionary, VriEntry };

// The indirect objects of the catalog's /DSS tree, in the order reached (depth first, later
// entries first), each with its kind; at most 100,000 steps.
std::vector<std::pair<cos::ObjectId, StoreObject>> security_store_objects(
    const cos::Document& document);

// Whether the later value (of the current document) keeps everything of the earlier one (of the
// signed revision) and only adds: arrays may gain elements, dictionaries entries; nested values
// are compared down to depth 3.
bool only_extends(const cos::Document& current, const cos::Document& signed_revision,
                  const cos::Object& earlier, const cos::Object& later, unsigned depth = 0);

}  // namespace folionix::sign::pdf

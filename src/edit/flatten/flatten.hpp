#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"

namespace folionix::edit::flatten {

// What is flattened besides form fields.
enum class CommentScope : std::uint8_t {
    NoComments = 0,
    Comments = 1,
    FillSign = 2,  // only what Fill & Sign placed; never widgets
};

// Signed signature fields prove who signed what; flattening them throws that proof away, so
// they are flattened only when the caller asks for it in so many words.
enum class SignedFields : std::uint8_t { Keep, Flatten };

// Draws the chosen annotations' normal appearances into the content of the listed pages (each
// page once) and takes them, their pop-ups and replies off the pages; flattened widgets leave
// the form's field tree. Returns the number of annotations drawn. Refuses, before changing
// anything, an item whose drawn text shows "?" for a character its font lacks. With form fields,
// a form that asks viewers to make its appearances has them drawn from its values first.
Result<std::uint64_t> flatten(cos::Document& document,
                              const std::vector<std::uint64_t>& page_indices, CommentScope scope,
                              bool fields, SignedFields signed_fields = SignedFields::Keep);

bool is_selected(const cos::Document& document, const cos::Dictionary& annotation,
                 CommentScope scope, bool fields, SignedFields signed_fields = SignedFields::Keep);

// The normal appearance stream's id: N itself when it refers to a stream, else N's entry for
// the annotation's AS.
std::optional<cos::ObjectId> normal_appearance_id(const cos::Document& document,
                                                  const cos::Dictionary& annotation);

// An array of numbers (references followed); none when missing, not an array or holding
// anything but numbers.
std::optional<std::vector<double>> read_numbers(const cos::Document& document,
                                                const cos::Object* value);

// Hidden (2) or NoView (32) in F: such annotations are never drawn.
bool is_hidden(const cos::Document& document, const cos::Dictionary& annotation);

}  // namespace folionix::edit::flatten

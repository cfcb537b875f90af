#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

struct PageRef {
    cos::ObjectId id;
    cos::Dictionary dict;  // with the inherited Resources, boxes and Rotate
};

// The page at a 0-based index, or PageMissing.
Result<PageRef> page_at(const cos::Document& document, std::size_t index);

// The numbers of an array (behind one reference), other elements skipped; empty for anything
// that is not an array.
std::vector<double> read_number_array(const cos::Document& document, const cos::Object* object);

// The page's resource dictionaries that the text reader needs: /Font and /Properties, each empty
// when missing or not a dictionary.
struct TextResources {
    cos::Dictionary fonts;
    cos::Dictionary properties;
};
TextResources text_resources(const cos::Document& document, const cos::Dictionary& page);

}  // namespace folionix::edit

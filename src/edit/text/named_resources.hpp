#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// Forms nest at most this deep, and at most this many are opened per interpretation, so that a
// page of self-drawing or endlessly repeated forms stays cheap.
inline constexpr std::size_t kMaxFormNesting = 50;
inline constexpr std::uint64_t kMaxFormsOpened = 50000;

struct FormXObject {
    cos::Bytes content;  // decoded; empty when it can't be
    cos::Dictionary resources;
    geom::Matrix matrix;  // the form's /Matrix followed by the CTM at the Do
    bool indirect = false;
    cos::ObjectId id;
};

struct FormBudget {
    std::uint64_t opened = 0;
    bool exhausted = false;  // a form was refused for the limits
};

// The Form XObject a Do names, ready to be interpreted; none for images, missing names, forms
// already being interpreted (cycles) and forms past the limits (which set `exhausted`).
std::optional<FormXObject> open_form_xobject(const cos::Document& document,
                                             const cos::Dictionary& resources,
                                             std::string_view name, const geom::Matrix& ctm,
                                             const std::vector<cos::ObjectId>& chain,
                                             FormBudget& budget);

// Six finite numbers of an array (references to numbers followed); none otherwise.
std::optional<geom::Matrix> read_matrix(const cos::Document& document, const cos::Object& object);

// A dictionary, or a stream's; none otherwise.
std::optional<cos::Dictionary> read_dictionary(const cos::Object& object);

// The complete embedded program of a page font, when it may be reused for new text: not a
// subset (ABCDEF+ prefix), loadable and accepted by the program check.
std::optional<cos::Bytes> reusable_font_program(const cos::Document& document,
                                                const cos::Dictionary& fonts,
                                                std::string_view name);

}  // namespace folionix::edit

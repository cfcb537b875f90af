#pragma once

#include <cstdint>
#include <optional>

#include "cos/document.hpp"

namespace folionix::sign::pdf {

// The DocMDP permission level (1 no changes, 2 form fill and signing, 3 also comments) of a
// signature dictionary that certifies: one whose /Reference array holds a dictionary. The level
// is the first such dictionary's /TransformParams /P clamped to 1..3, and 2 when it can't be
// read. Nothing for a signature that certifies nothing.
std::optional<std::uint8_t> certification_level(const cos::Document& document,
                                                const cos::Dictionary& signature);

// The level of the certification the catalog's /Perms /DocMDP names; nothing for a document
// without one.
std::optional<std::uint8_t> document_certification_level(const cos::Document& document);

}  // namespace folionix::sign::pdf

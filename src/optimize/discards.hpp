#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cos/document.hpp"
#include "cos/error.hpp"

// The small discards of the optimiser pass. Each loads the object, works on a copy and stores
// it back under its own id, also when nothing was there to remove.
namespace folionix::optimize {

inline constexpr std::array<std::string_view, 7> PRINT_SETTING_KEYS = {
    "PrintScaling", "Duplex",    "PickTrayByPDFSize", "PrintPageRange",
    "NumCopies",    "PrintArea", "PrintClip"};

// Removes StructTreeRoot and MarkInfo from the catalog.
cos::Result<void> remove_structure_tree(cos::Document& document, cos::ObjectId catalog);
cos::Result<void> remove_struct_parents(cos::Document& document, cos::ObjectId page);
// The number of print entries removed from a viewer-preferences object, or from the catalog's
// inline viewer preferences.
cos::Result<std::uint64_t> strip_print_settings(cos::Document& document, cos::ObjectId preferences);
cos::Result<std::uint64_t> strip_catalog_print_settings(cos::Document& document,
                                                        cos::ObjectId catalog);

std::optional<cos::Object> viewer_preferences(const cos::Dictionary& dict);

}  // namespace folionix::optimize

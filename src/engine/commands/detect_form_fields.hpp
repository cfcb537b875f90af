#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/commands/form_field_candidates.hpp"
#include "engine/error.hpp"
#include "render/page_engine.hpp"

namespace folionix::engine {

// The undo name of the step that adds detected fields.
inline constexpr const char* kDetectFormFieldsName = "Detect form fields";
// The field flag that splits a text field into equal character cells.
inline constexpr std::uint32_t kFlagComb = 1u << 24;

// One step adding each candidate as an empty field: text fields taller than 30 points (along
// the page's y axis, or its x axis on a page turned a quarter) are multi-line; a comb gets its
// cell count as character limit; a turned page's widgets are turned with it.
EditOp detect_fields_edit(std::span<const FieldCandidate> candidates);

// Finds the candidates on the pages (all when empty) and adds them as one undoable step named
// "Detect form fields"; gives the added names in order. No candidate: no step and no names.
Result<std::vector<std::string>> detect_form_fields(
    Engine& engine, std::uint64_t document_id, std::span<const std::uint64_t> pages,
    std::shared_ptr<render::PageEngine> page_engine);

}  // namespace folionix::engine

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/error.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {

// One file to combine.
struct CombineInput {
    std::string name;                  // the file name without its extension, for messages
    cos::SharedBuffer bytes;           // a PDF
    std::optional<std::string> pages;  // a page selection such as "1-3, 6"; none takes all
};

// Appends the selected pages of every input, in input order, to one new document and gives its
// bytes. `source_ids` and `passwords` run beside `inputs`; inputs with the source id of an earlier
// input are parts of the same file and reuse its opened document. The session's documents are
// not touched.
Result<cos::SharedBuffer> combine_files(const Engine& engine,
                                        const std::vector<CombineInput>& inputs,
                                        std::span<const std::uint64_t> source_ids,
                                        std::span<const std::optional<std::string>> passwords);

// One file whose form field names are checked against the files before it.
struct FieldCheckInput {
    std::string name;
    cos::SharedBuffer bytes;  // a PDF
    std::optional<std::string> password;
};

// A form field that combining renames, because a file before its own already has the name.
struct FieldNameCollision {
    std::string name;
    std::string new_name;
    bool operator==(const FieldNameCollision&) const = default;
};

// Per input, in input order: its fields whose names collide with fields of the inputs before
// it, each with the name that combining the inputs in this order gives it. An input that can't
// be opened has none and takes no names. Changes nothing.
std::vector<std::vector<FieldNameCollision>> field_name_collisions(
    std::span<const FieldCheckInput> inputs);

}  // namespace folionix::engine

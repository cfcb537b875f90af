#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// The JavaScript name tree is read through at most this many nodes.
inline constexpr std::size_t kMaxScriptTreeNodes = 10'000;

struct DocumentScript {
    std::string name;
    std::string script;
    bool operator==(const DocumentScript&) const = default;
};

// Every (name, script) of the catalog's Names/JavaScript tree, sorted by name, then script.
std::vector<DocumentScript> document_scripts(const cos::Document& document);

// Replaces every script of the name with one new script, or deletes them all (no script), and
// writes the tree back as one flat sorted Names array. A tree split into Kids is refused.
Result<void> set_document_script(cos::Document& document, std::string_view name,
                                 const std::optional<std::string>& script);

}  // namespace folionix::forms

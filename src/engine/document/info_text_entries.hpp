#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

// The text entries of a document information dictionary, in stored order: each key (invalid
// UTF-8 replaced) with its string value decoded as a PDF text string; values that are not
// strings, after following a reference, are left out.
std::vector<std::pair<std::string, std::string>> info_text_entries(const cos::Document& document,
                                                                   const cos::Dictionary& info);

// The entries of the trailer's /Info dictionary; empty when there is none.
std::vector<std::pair<std::string, std::string>> document_info_entries(
    const cos::Document& document);

}  // namespace folionix::engine

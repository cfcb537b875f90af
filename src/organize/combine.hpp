#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/import_pages.hpp"

namespace folionix::organize::import {

struct CombineInput {
    std::string name;  // the title of the source's top-level bookmark
    std::shared_ptr<const cos::Document> document;
    std::uint64_t document_key = 0;                   // inputs with equal keys share one import
    std::optional<std::vector<std::uint64_t>> pages;  // none: every page
};

struct CombineResult {
    cos::Document document;
    std::vector<FieldRename> field_renames;
};

// One new document of the chosen pages in input order, with one closed bookmark per source
// holding its bookmarks, every source's attachments, the output intents when all sources agree,
// clashing field names renamed (unless kept), and equal objects merged.
Result<CombineResult> combine_documents(const std::vector<CombineInput>& inputs,
                                        bool keep_field_names);

}  // namespace folionix::organize::import

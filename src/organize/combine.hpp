#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/embedded_files.hpp"
#include "organize/error.hpp"
#include "organize/import_pages.hpp"
#include "organize/outline_carry.hpp"
#include "organize/output_intents.hpp"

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

namespace folionix::organize {

// One appended source's share of the combined outline: its title, its bookmarks already on the
// page copies, and its first copied page.
using CombinedSource = import::SourceOutline;

// Builds one new document from sources appended one after another: their pages after those
// already there, one bookmark per source holding its bookmarks, every source's attachments,
// the output intents when all sources agree, and equal objects stored once at the end.
class Combiner {
  public:
    explicit Combiner(bool skip_field_renaming = false);

    // Every page of the source in page order, or the listed 0-based pages in the listed order.
    Result<void> append_document(std::string title, std::shared_ptr<const cos::Document> source,
                                 std::optional<std::vector<std::uint64_t>> pages = std::nullopt);

    Result<import::CombineResult> finish_with_renames() &&;
    Result<cos::Document> finish() &&;

    // The document so far, for a caller that orders the pages itself before finishing.
    cos::Document& target() { return target_; }
    // The page copies the last append made, in its page order.
    const std::vector<cos::ObjectId>& last_inserted() const { return last_inserted_; }

  private:
    cos::Document target_;
    std::vector<CombinedSource> sources_;
    std::vector<import::NameTreeEntry> embedded_files_;
    std::vector<import::FieldRename> renamed_fields_;
    // The first source's identification, with the source and the object map of its copy so
    // that its intents' profiles can be copied at the end.
    std::optional<OutputIntentInfo> identification_;
    std::shared_ptr<const cos::Document> first_source_;
    ObjectIdMap first_object_map_;
    bool conditions_agree_ = true;
    bool skip_field_renaming_ = false;
    std::vector<cos::ObjectId> last_inserted_;
};

}  // namespace folionix::organize

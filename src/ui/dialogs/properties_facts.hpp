#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "engine/session/open_document.hpp"

// What Document Properties shows about a document besides its editable entries: read from the
// session's record of it and the inspection report kept with it.
namespace folionix::ui::dialogs {

struct FontFacts {
    std::string name;
    std::string subtype;
    std::optional<std::string> encoding;
    bool embedded = false;
    bool subset = false;
    bool operator==(const FontFacts&) const = default;
};

struct DocumentFacts {
    std::uint64_t document_id = 0;
    std::uint64_t revision = 0;  // the document state the facts were read from
    std::string version;
    std::vector<std::pair<float, float>> page_sizes;  // points
    std::uint64_t comments = 0;                       // comments of every kind, replies included
    std::uint64_t form_fields = 0;  // terminal fields, whether or not the form's list names them
    std::uint64_t layers = 0;
    std::uint64_t attachments = 0;
    std::vector<FontFacts> fonts;
    bool fonts_not_gathered = false;  // the report read had no font list yet
    std::optional<std::string> title, author, subject, keywords, creator, producer;
    std::uint64_t file_size = 0;
    bool tagged = false;
    bool has_javascript = false;
    std::uint64_t revisions = 0;  // saved revisions of the file (its %%EOF ends)
};

DocumentFacts read_document_facts(const engine::OpenDocument& doc);

}  // namespace folionix::ui::dialogs

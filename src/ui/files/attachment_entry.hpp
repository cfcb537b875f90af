#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace folionix::ui::files {

// A file attached to a document, as the attachment actions hold it: where it is found again (a
// file-attachment comment's page and annotation position, or its embedded-file key and which of
// the entries under that key it is), its file name, and the description the document gives it.
struct AttachmentEntry {
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    std::string file_name;
    std::optional<std::string> description;
    std::optional<std::string> key;  // its key in the document's embedded-file list
    std::uint64_t occurrence = 0;     // which of the list's entries under that key, from 0

    bool operator==(const AttachmentEntry&) const = default;
};

}  // namespace folionix::ui::files

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/structure_entries.hpp"

namespace folionix::render::inspect {

// Everything the inspection found out about a document. The session keeps the latest report
// with each open document; readers take a copy, which owns all of its texts and lists, so the
// report can be replaced while a panel still shows an older one.
struct StructureReport {
    std::vector<std::pair<std::string, std::string>> custom_info;  // at most 256
    std::string version;                                           // "1.7"
    std::vector<PageEntry> pages;
    std::vector<OutlineNode> outline;
    std::vector<CommentInfo> comments;
    std::vector<FieldInfo> fields;
    std::vector<LinkInfo> links;
    std::vector<LayerInfo> layers;
    std::vector<std::vector<ObjectId>> layer_radio_groups;
    std::vector<FontInfo> fonts;
    std::vector<AttachmentInfo> attachments;
    std::vector<TransitionInfo> transitions;
    std::vector<std::string> warnings;
    std::optional<std::string> title;
    std::optional<std::string> author;
    std::optional<std::string> subject;
    std::optional<std::string> keywords;
    std::optional<std::string> creator;
    std::optional<std::string> producer;
    std::uint64_t file_size = 0;
    bool encrypted = false;
    bool tagged = false;
    bool has_javascript = false;
    bool outline_truncated = false;
    std::optional<bool> xfa_dynamic;  // absent: no XFA form; false: static; true: dynamic
    // The walk that lists the fonts failed, so `fonts` is not the document's list: a reader
    // that shows fonts may have the structure inspected again.
    bool fonts_not_gathered = false;

    bool operator==(const StructureReport&) const = default;
};

}  // namespace folionix::render::inspect

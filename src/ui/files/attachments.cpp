/*
 * Finds a file-attachment comment's file by walking the report's list in order, so the index
 * returned fits that same report and no other.
 */
#include "ui/files/attachments.hpp"


namespace folionix::ui::files {

std::optional<std::size_t> comment_attachment_index(const render::inspect::StructureReport& report,
                                                    std::uint64_t page, std::uint64_t annotation) {
    using Annotation = render::inspect::AttachmentOrigin::Annotation;
    for (std::size_t i = 0; i < report.attachments.size(); ++i) {
        // get_if gives null for a file with another origin.
        const auto* from = std::get_if<Annotation>(&report.attachments[i].origin.from);
        if (from != nullptr && from->page == page && from->annotation == annotation) return i;
    }
    return std::nullopt;
}

}  // namespace folionix::ui::files

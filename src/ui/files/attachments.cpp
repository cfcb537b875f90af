#include "ui/files/attachments.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "render/attachment_extraction.hpp"
#include "ui/files/file_names.hpp"

namespace folionix::ui::files {

std::optional<std::size_t> comment_attachment_index(const render::inspect::StructureReport& report,
                                                    std::uint64_t page, std::uint64_t annotation) {
    using Annotation = render::inspect::AttachmentOrigin::Annotation;
    for (std::size_t i = 0; i < report.attachments.size(); ++i) {
        const auto* from = std::get_if<Annotation>(&report.attachments[i].origin.from);
        if (from != nullptr && from->page == page && from->annotation == annotation) return i;
    }
    return std::nullopt;
}

std::expected<std::vector<jobs::OutputFile>, std::string> attachment_files(
    const cos::Document& document, const render::inspect::StructureReport& report) {
    std::vector<jobs::OutputFile> files;
    for (const render::inspect::AttachmentInfo& attachment : report.attachments) {
        auto bytes = render::inspect::extract_attachment(document, attachment);
        if (!bytes)
            return std::unexpected(
                i18n::fill_placeholders(i18n::tr("Couldn't read {name}: {e}"),
                                        {{"name", attachment.name}, {"e", bytes.error()}}));
        files.push_back(
            {attachment_file_name(attachment.name), cos::make_buffer(std::move(*bytes))});
    }
    return files;
}

}  // namespace folionix::ui::files

#include "jobs/file_continuations.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/path_text.hpp"
#include "jobs/whole_file.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::jobs {

std::string save_attachment(std::span<const std::uint8_t> bytes,
                            const std::filesystem::path& path) {
    if (auto written = platform::write_file_atomic(path, bytes); !written) {
        return i18n::fill_placeholders(i18n::tr("Couldn't save: {e}"),
                                       {{"e", written.error().to_string()}});
    }
    return i18n::fill_placeholders(i18n::tr("Saved {name}"), {{"name", path_text(path)}});
}

std::optional<PickedSourceFile> read_source_file(const std::filesystem::path& path) {
    auto bytes = read_whole_file_shared(path);
    if (!bytes)
        return std::nullopt;
    return PickedSourceFile{file_name_text(path), std::move(*bytes)};
}

DialogRequest marks_source_dialog(std::string title) {
    DialogRequest request;
    request.kind = DialogKind::OpenOne;
    request.title = std::move(title);
    request.filters.push_back(
        {std::string(i18n::tr("PDF or image")),
         {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}});
    return request;
}

}  // namespace folionix::jobs

/*
 * Writes finished files into a folder under names that were free, and decides whether extracted
 * pages may be deleted afterwards. Each name is first claimed by creating an empty file, then the
 * writer fills that path, and a failed write removes the claimed file again. The first failure
 * ends the run, with the paths written so far still in the result.
 */
#include "jobs/folder_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/path_text.hpp"
#include "platform/atomic_writer.hpp"

namespace folionix::jobs {

namespace {

// Claims a free name by creating it exclusively, so neither another program nor a second file of
// the same list can take it between the check and the write; the atomic writer then replaces
// this empty placeholder.
platform::Result<std::filesystem::path> claim_free_name(const std::filesystem::path& folder,
                                                        std::string_view name) {
    for (unsigned n = 1; n <= kMaxNameNumber; ++n) {
        const std::filesystem::path target =
            folder / (n == 1 ? std::string(name) : numbered_name(name, n));
        // O_EXCL also refuses a symbolic link, even a dangling one, so a link counts as a taken
        // name and is never followed.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0) {
            ::close(fd);
            return target;
        }
        // Only a taken name is worth another number; a missing folder or a refused permission
        // would fail the same way for each of them.
        if (errno != EEXIST) return std::unexpected(platform::Error::from_errno(errno));
    }
    return std::unexpected(platform::Error::from_errno(EEXIST));
}

}  // namespace

std::string numbered_name(std::string_view name, unsigned number) {
    const auto dot = name.rfind('.');
    // The last dot splits the name, so "a.tar.gz" with 2 gives "a.tar (2).gz". A dot at position 0
    // does not count, so ".profile" gives ".profile (2)".
    const bool has_extension = dot != std::string_view::npos && dot > 0;
    const std::string_view stem = has_extension ? name.substr(0, dot) : name;
    const std::string_view extension = has_extension ? name.substr(dot) : std::string_view{};
    return fmt::format("{} ({}){}", stem, number, extension);
}

FolderWriteResult write_files_to_folder(std::span<const OutputFile> files,
                                        const std::filesystem::path& folder,
                                        const FolderFileWriter& writer) {
    FolderWriteResult result;
    for (const OutputFile& file : files) {
        auto target = claim_free_name(folder, file.name);
        platform::Result<void> written;
        if (!target) {
            written = std::unexpected(target.error());
        } else {
            // A file without a buffer is written as an empty file.
            const std::span<const std::uint8_t> bytes =
                file.bytes ? file.bytes->bytes() : std::span<const std::uint8_t>{};
            written = writer ? writer(*target, bytes) : platform::write_file_atomic(*target, bytes);
            if (!written) {
                std::error_code ec;
                std::filesystem::remove(*target, ec);  // only our empty placeholder
            }
        }
        if (!written) {
            const std::string error = written.error().to_string();
            result.message = i18n::fill_placeholders(i18n::tr("Couldn't write {name}: {e}"),
                                                     {{"name", file.name}, {"e", error}});
            return result;
        }
        result.written.push_back(*target);
    }
    result.all_written = true;
    const std::string dir = path_text(folder);
    if (files.size() == 1) {
        result.message = i18n::fill_placeholders(i18n::tr("Wrote 1 file to {dir}"), {{"dir", dir}});
    } else {
        // An empty list also ends here, as a success with a count of 0.
        const std::string n = std::to_string(files.size());
        result.message = i18n::fill_placeholders(i18n::tr("Wrote {n} files to {dir}"),
                                                 {{"n", n}, {"dir", dir}});
    }
    return result;
}

std::string_view pages_kept_message() { return i18n::tr(kPagesKeptMessage); }

bool may_delete_extracted_pages(const ExtractRequest& request,
                                std::optional<std::uint64_t> current_tab_document,
                                std::optional<std::uint64_t> document_revision) {
    // The request's revision must be present, because two empty optionals compare equal: without
    // that test, a closed document would match a request that recorded no revision.
    return request.delete_after && request.revision && document_revision == request.revision &&
           current_tab_document == request.document;
}

std::string_view delete_pages_label(std::size_t page_count) {
    return page_count == 1 ? "Delete page" : "Delete pages";
}

}  // namespace folionix::jobs

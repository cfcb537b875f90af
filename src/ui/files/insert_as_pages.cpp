/*
 * Turns a list of files into pages inserted one after another at a running position. A file's
 * bytes are read, converted to PDF by the host, counted and applied as an edit; a file that fails
 * a step is skipped and the rest go on. Reading can be done ahead with read_sources, because a
 * source that no longer holds a path is left alone. At the end the tab selects the new pages.
 */
#include "ui/files/insert_as_pages.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include <fmt/format.h>

namespace folionix::ui::files {

namespace {

// Closes the descriptor on every way out of the reader.
struct InsertReadFd {
    // A copy of this struct would close the same descriptor a second time, so keep it a single
    // local.
    int fd = -1;
    ~InsertReadFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string too_large_text(std::uint64_t limit) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    // The largest unit that divides the limit exactly is used, so the figure is not rounded:
    // 2097152 gives "2 MiB", 1572864 stays in bytes.
    if (limit >= kGiB && limit % kGiB == 0) {
        return fmt::format("the file is larger than {} GiB", limit / kGiB);
    }
    if (limit >= kMiB && limit % kMiB == 0) {
        return fmt::format("the file is larger than {} MiB", limit / kMiB);
    }
    return fmt::format("the file is larger than {} bytes", limit);
}

std::expected<cos::Bytes, std::string> read_limited(int fd, std::uint64_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::unexpected(std::string(std::strerror(errno)));
    // Opening a directory for reading can succeed, so it is turned away here.
    if (S_ISDIR(info.st_mode))
        return std::unexpected(std::string(std::strerror(EISDIR)));
    // The size is checked before a single byte is read, so a huge drop costs nothing.
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > limit) {
        return std::unexpected(too_large_text(limit));
    }
    cos::Bytes bytes;
    // The size has passed the limit by now, which bounds this reservation; it is a hint, and the
    // loop reads to the real end.
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the read before it delivered data, so it is tried again.
            if (errno == EINTR)
                continue;
            return std::unexpected(std::string(std::strerror(errno)));
        }
        // A file that grows while it is read, or a pipe, is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            return std::unexpected(too_large_text(limit));
        }
        // The sum was tested before this append, so `bytes` stays within the limit; a file of
        // exactly that size is accepted.
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

}  // namespace

std::expected<cos::Bytes, std::string> read_file_to_insert(const std::filesystem::path& path,
                                                           std::uint64_t limit) {
    InsertReadFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return std::unexpected(std::string(std::strerror(errno)));
    // Running out of memory becomes an ordinary error for this one file, and the descriptor is
    // still closed.
    try {
        return read_limited(file.fd, limit);
    } catch (const std::bad_alloc&) {
        return std::unexpected(std::string(std::strerror(ENOMEM)));
    }
}

namespace {

// A file on disk becomes its bytes, or the reason it could not be read.
void read_in_place(FileToInsert& file) {
    const auto* path = std::get_if<std::filesystem::path>(&file.source);
    if (path == nullptr)
        return;
    auto read = read_file_to_insert(*path);
    if (read) {
        // This replaces the path that `path` points to, so the pointer must not be used
        // afterwards.
        file.source = std::move(*read);
    } else {
        file.source = ReadFailure{std::move(read.error())};
    }
}

}  // namespace

// Failures are stored in the entries rather than reported, and neither host nor tab is touched.
void read_sources(std::vector<FileToInsert>& files) {
    for (FileToInsert& file : files)
        read_in_place(file);
}

// A pending position is used as given; otherwise pages go after the highest selected page, or the
// current one. Selection {2, 5} gives 6, cut to 5 in a document of five pages, which appends.
std::uint64_t insertion_start(const std::set<std::uint64_t>& selection, std::uint64_t current_page,
                              std::optional<std::uint64_t> pending, std::uint64_t page_count) {
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t after = selection.empty() ? current_page : *selection.rbegin();
    const std::uint64_t default_start = after == kLast ? kLast : after + 1;
    return std::min(pending.value_or(default_start), page_count);
}

void insert_files_as_pages(InsertionHost& host, settings::DocumentTab* tab,
                           std::optional<std::uint64_t> pending, std::vector<FileToInsert> files) {
    if (tab == nullptr)
        return;
    const std::uint64_t start =
        insertion_start(tab->selection, tab->current_page, pending, host.page_count());
    std::uint64_t position = start;

    for (FileToInsert& file : files) {
        read_in_place(file);
        if (const auto* failed = std::get_if<ReadFailure>(&file.source)) {
            host.set_status_with("Couldn't read {name}: {e}",
                                 {{"name", file.name}, {"e", failed->error}});
            continue;
        }
        // A path has been replaced and a failure handled above, which std::get relies on.
        engine::SharedBytes bytes =
            engine::share_bytes(std::move(std::get<cos::Bytes>(file.source)));

        auto pdf = host.to_pdf(file.name, std::move(bytes));
        if (!pdf) {
            host.set_status_error(pdf.error());
            continue;
        }
        // The count must come before the edit, which moves the PDF's bytes away.
        auto pages = host.count_pages(file.name, *pdf);
        if (!pages) {
            host.set_status_error(pages.error());
            continue;
        }
        engine::EditOp op{engine::EditOp::InsertPagesFromFile{file.name, std::nullopt,
                                                              std::move(*pdf), position, false}};
        if (!host.apply(op))
            continue;
        // The position moves on only after a successful edit, capped so it cannot wrap. From 4,
        // files of 2 and 3 pages go in at 4 and 6 and end at 9, even with a failed file between
        // them.
        const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - position;
        position += std::min(*pages, room);
    }
    files.clear();

    // With no page counted as inserted, the old selection stays.
    if (position > start) {
        // The tab's count still describes the document before the insertions; the selection
        // would otherwise drop every new page past the old end.
        tab->page_count = host.page_count();
        std::vector<std::uint64_t> inserted;
        // The reservation is capped at 1048576 entries, so a huge page count cannot demand memory
        // up front.
        inserted.reserve(
            static_cast<std::size_t>(std::min<std::uint64_t>(position - start, 1u << 20)));
        for (std::uint64_t page = start; page < position && page < tab->page_count; ++page) {
            inserted.push_back(page);
        }
        tab->select_pages(inserted);
    }
}

}  // namespace folionix::ui::files

#include "jobs/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/fresh_memory.hpp"
#include "platform/mapped_file.hpp"

namespace folionix::jobs {

namespace {

// From this size a file is read by several threads at once, each into its own part: copying out
// of the page cache into fresh memory is bound by page faults, which then overlap. An 84 MB file
// took 36 ms in one piece and 20 ms in four into a vector (zeroed first, on one thread), and
// 15-26 ms in four into fresh memory on a machine where one piece took 75-83 ms. Both stay in
// small pages: on a virtual machine that hands freed memory back to its host, asking for 2 MiB
// pages made the same reads take 17-221 ms.
constexpr std::uint64_t kReadInPartsFrom = std::uint64_t{16} << 20;
constexpr std::size_t kReadParts = 4;

// From this size a document's file is mapped from the system's file cache instead of read (see
// platform::MappedFile): below it, the memory a copy takes matters little.
constexpr std::uint64_t kMapFrom = std::uint64_t{1} << 20;

// Whether one part was read whole; a short read means the file changed under the reader.
bool read_part(int fd, std::uint8_t* into, std::size_t offset, std::size_t end) {
    while (offset < end) {
        const ssize_t n = ::pread(fd, into + offset, end - offset, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        offset += static_cast<std::size_t>(n);
    }
    return true;
}

// Fills `into` (`size` bytes) with the file in parts read side by side; false when a part came
// short. Without threads to be had the parts are read one after another.
bool read_in_parts(int fd, std::uint8_t* into, std::size_t size) {
    const std::size_t part = (size + kReadParts - 1) / kReadParts;
    std::array<bool, kReadParts> whole{};
    std::vector<std::thread> readers;
    for (std::size_t i = 1; i < kReadParts; ++i) {
        const auto read = [&, i] {
            whole[i] = read_part(fd, into, i * part, std::min(size, (i + 1) * part));
        };
        try {
            readers.emplace_back(read);
        } catch (const std::system_error&) {
            read();
        }
    }
    whole[0] = read_part(fd, into, 0, std::min(size, part));
    for (std::thread& reader : readers)
        reader.join();
    return std::ranges::all_of(whole, [](bool read) { return read; });
}

// The size of the regular file open as `fd`, or why it is not read.
std::expected<std::uint64_t, platform::Error> readable_size(int fd, std::uint64_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::unexpected(platform::Error::from_errno(errno));
    if (S_ISDIR(info.st_mode))
        return std::unexpected(platform::Error::from_errno(EISDIR));
    // A pipe, socket or device has no end a reader can count on (a FIFO waits for a writer,
    // /dev/zero never ends): only regular files are read whole.
    if (!S_ISREG(info.st_mode))
        return std::unexpected(
            platform::Error::fixed(platform::Error::Kind::Other, "the path is not a regular file"));
    if (static_cast<std::uint64_t>(info.st_size) > limit)
        return std::unexpected(file_over_limit(limit));
    return static_cast<std::uint64_t>(info.st_size);
}

// The file from its start to its end as it is now, in one piece after another: for small files,
// and for a file that changed size while it was read in parts.
std::expected<cos::Bytes, platform::Error> read_sequentially(int fd, std::uint64_t size) {
    cos::Bytes bytes;
    if (size > 0) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return std::unexpected(platform::Error::from_errno(errno));
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(platform::Error::from_errno(errno));
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

// The file as a document's bytes: a large one mapped when it can be, else in fresh memory, read
// in parts.
std::expected<cos::SharedBuffer, platform::Error> read_shared(int fd, std::uint64_t size) {
    if (size >= kMapFrom) {
        if (auto mapped = platform::MappedFile::map(fd, static_cast<std::size_t>(size))) {
            const auto bytes = mapped->bytes();
            return cos::make_buffer_held_by(std::move(mapped), bytes);
        }
    }
    if (size >= kReadInPartsFrom) {
        base::FreshMemory memory(static_cast<std::size_t>(size));
        if (read_in_parts(fd, memory.data(), memory.size()))
            return cos::make_buffer_from_memory(std::move(memory));
    }
    auto bytes = read_sequentially(fd, size);
    if (!bytes)
        return std::unexpected(bytes.error());
    return cos::make_buffer(std::move(*bytes));
}

// Calls `read(fd, size)` on the regular file at `path` once it is open and its size is known,
// with running out of memory reported as an error.
template <typename Result, typename Read>
std::expected<Result, platform::Error> read_path(const std::filesystem::path& path,
                                                 std::uint64_t limit, Read read) {
    // Non-blocking, so opening a FIFO without a writer returns at once and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::unexpected(platform::Error::from_errno(errno));
    std::expected<Result, platform::Error> result;
    try {
        if (const auto size = readable_size(fd, limit))
            result = read(fd, *size);
        else
            result = std::unexpected(size.error());
    } catch (const std::bad_alloc&) {
        result = std::unexpected(platform::Error::from_errno(ENOMEM));
    } catch (const std::length_error&) {
        result = std::unexpected(platform::Error::from_errno(ENOMEM));
    }
    ::close(fd);
    return result;
}

}  // namespace

std::expected<cos::Bytes, platform::Error> read_whole_file(const std::filesystem::path& path,
                                                           std::uint64_t limit) {
    return read_path<cos::Bytes>(
        path, limit, [](int fd, std::uint64_t size) -> std::expected<cos::Bytes, platform::Error> {
            if (size >= kReadInPartsFrom) {
                cos::Bytes bytes(static_cast<std::size_t>(size));
                if (read_in_parts(fd, bytes.data(), bytes.size()))
                    return bytes;
            }
            return read_sequentially(fd, size);
        });
}

std::expected<cos::SharedBuffer, platform::Error> read_whole_file_shared(
    const std::filesystem::path& path, std::uint64_t limit) {
    return read_path<cos::SharedBuffer>(path, limit, read_shared);
}

std::expected<IdentifiedBytes, platform::Error> read_whole_file_identified(
    const std::filesystem::path& path) {
    return read_path<IdentifiedBytes>(
        path, std::numeric_limits<std::uint64_t>::max(),
        [](int fd, std::uint64_t size) -> std::expected<IdentifiedBytes, platform::Error> {
            const auto before = platform::file_identity(fd);
            auto bytes = read_shared(fd, size);
            if (!bytes)
                return std::unexpected(bytes.error());
            const bool unchanged =
                before && before == platform::file_identity(fd) && before->size == (*bytes)->size();
            return IdentifiedBytes{std::move(*bytes), unchanged ? before : std::nullopt};
        });
}

platform::Error file_over_limit(std::uint64_t limit) {
    return platform::Error::fixed(
        platform::Error::Kind::Other,
        fmt::format("the file is larger than {} MB", limit / (1024 * 1024)));
}

}  // namespace folionix::jobs

#include "jobs/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include <fmt/format.h>

#include "base/huge_pages.hpp"

namespace folionix::jobs {

namespace {

std::expected<cos::Bytes, platform::Error> read_open_file(int fd, std::uint64_t limit) {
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
        return std::unexpected(platform::Error::fixed(
            platform::Error::Kind::Other,
            fmt::format("the file is larger than {} MB", limit / (1024 * 1024))));
    cos::Bytes bytes;
    if (info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        base::prefer_huge_pages(bytes.data(), bytes.capacity());
    }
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

}  // namespace

std::expected<cos::Bytes, platform::Error> read_whole_file(const std::filesystem::path& path,
                                                           std::uint64_t limit) {
    // Non-blocking, so opening a FIFO without a writer returns at once and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::unexpected(platform::Error::from_errno(errno));
    std::expected<cos::Bytes, platform::Error> result;
    try {
        result = read_open_file(fd, limit);
    } catch (const std::bad_alloc&) {
        result = std::unexpected(platform::Error::from_errno(ENOMEM));
    } catch (const std::length_error&) {
        result = std::unexpected(platform::Error::from_errno(ENOMEM));
    }
    ::close(fd);
    return result;
}

}  // namespace folionix::jobs

/*
 * Serves reads from an open file until the whole bytes are handed over or the reading is
 * abandoned. Whichever ending comes first is final and closes the descriptor. One mutex guards the
 * descriptor, the bytes and the abandoned flag, and each ending wakes the threads in wait().
 */
#include "render/arriving_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace folionix::render {

std::shared_ptr<ArrivingFile> ArrivingFile::open(const std::filesystem::path& path) {
    // Non-blocking, so a FIFO without a writer returns at once and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    const auto identity = platform::file_identity(fd);
    // Both checks ask the descriptor, not the path, so they concern the file that was opened even
    // if the path now names another.
    if (!identity || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<ArrivingFile>(fd, *identity);
}

ArrivingFile::~ArrivingFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void ArrivingFile::close_file() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::optional<ArrivingFile::Chunk> ArrivingFile::read(std::uint64_t offset,
                                                      std::span<std::uint8_t> into) {
    // Held across pread, so that no ending can close the descriptor in the middle of a read.
    std::lock_guard lock(mutex_);
    if (abandoned_)
        return std::nullopt;
    // The offset plays no part here: the caller gets the whole buffer and finds its own place in
    // it.
    if (bytes_)
        return Chunk{bytes_->bytes(), true};
    if (offset >= size())
        return Chunk{};
    for (;;) {
        const ssize_t n = ::pread(fd_, into.data(), into.size(), static_cast<off_t>(offset));
        if (n >= 0)
            return Chunk{into.first(static_cast<std::size_t>(n)), false};
        // A read interrupted by a signal is tried again; another error fails this read without
        // abandoning the file.
        if (errno != EINTR)
            return std::nullopt;
    }
}

bool ArrivingFile::hand_over(cos::SharedBuffer bytes,
                             const std::optional<platform::FileIdentity>& read) {
    bool taken = false;
    {
        std::lock_guard lock(mutex_);
        if (abandoned_ || bytes_)
            return false;
        // Compared again once no read can reach the file any more: a change before this point
        // shows in its modification time, whatever the reader read of it.
        taken = bytes && read == identity_ && bytes->size() == identity_.size &&
                platform::file_identity(fd_) == identity_;
        if (taken)
            bytes_ = std::move(bytes);
        else
            abandoned_ = true;
        // Must follow the identity check above, which still needs the open descriptor.
        close_file();
    }
    settled_.notify_all();
    return taken;
}

void ArrivingFile::abandon() {
    {
        std::lock_guard lock(mutex_);
        if (bytes_ || abandoned_)
            return;
        abandoned_ = true;
        close_file();
    }
    settled_.notify_all();
}

cos::SharedBuffer ArrivingFile::wait() {
    std::unique_lock lock(mutex_);
    // The condition also covers an ending that came before the wait, and spurious wake-ups.
    settled_.wait(lock, [this] { return bytes_ || abandoned_; });
    return bytes_;
}

}  // namespace folionix::render

#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "cos/byte_buffer.hpp"
#include "platform/file_identity.hpp"

namespace folionix::render {

// A file for a reader that starts before the session has read the same file whole: reads come
// from the file itself, through a descriptor of its own, until the session hands over the bytes
// it read; from then on they come from those bytes, so that what the reader reads later is what
// the session holds. A hand-over is refused, and the reader abandoned, unless the session read
// the very file this one opened, unchanged from its opening to the hand-over.
class ArrivingFile {
  public:
    // Nothing when the path cannot be opened or is no regular file.
    static std::shared_ptr<ArrivingFile> open(const std::filesystem::path& path);
    ~ArrivingFile();
    ArrivingFile(const ArrivingFile&) = delete;
    ArrivingFile& operator=(const ArrivingFile&) = delete;

    std::uint64_t size() const { return identity_.size; }

    // What a reader at `offset` is given next: until the hand-over, up to `into.size()` bytes read
    // from the file into `into`; after it, the whole of the session's bytes, flagged so. Empty at
    // the end; nothing once abandoned or when the file cannot be read.
    struct Chunk {
        cos::ByteView bytes;
        bool session_bytes = false;
    };
    std::optional<Chunk> read(std::uint64_t offset, std::span<std::uint8_t> into);

    // The session's bytes of the file, and the identity the file kept while they were read
    // (nothing: it changed). False, and the reader abandoned, when they may not be this file's.
    bool hand_over(cos::SharedBuffer bytes, const std::optional<platform::FileIdentity>& read);
    // Ends the reading without bytes: later reads fail and wait() gives nothing.
    void abandon();
    // Waits for hand_over or abandon: the session's bytes, or nothing.
    cos::SharedBuffer wait();

    ArrivingFile(int fd, platform::FileIdentity identity) : fd_(fd), identity_(identity) {}

  private:
    void close_file();  // with mutex_ held

    std::mutex mutex_;
    std::condition_variable settled_;
    int fd_ = -1;
    const platform::FileIdentity identity_;
    cos::SharedBuffer bytes_;
    bool abandoned_ = false;
};

}  // namespace folionix::render

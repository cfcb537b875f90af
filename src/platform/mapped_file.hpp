#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace folionix::platform {

// A regular file's bytes mapped from the system's file cache rather than copied into the
// program's own memory: a large document is then in memory once (the cache holds it anyway after
// a read), and pages the program no longer touches can leave its resident set.
//
// The bytes stay what they were when mapped. The file holds a read lease while mapped: another
// program (or this one) that opens it to write or truncates it waits until the bytes have been
// copied into private memory at the same addresses, then goes ahead. Without that, a file written
// in place would change the document under its readers, and a truncated one would end the program
// at the first read past the new end. Files replaced by renaming a new one over them (as saves
// do) keep their old bytes in the mapping without a copy.
class MappedFile {
public:
    // The file open for reading as `fd` (which is not taken over), `size` bytes long; nothing when
    // it cannot be held this way: the lease is refused (the file is open for writing elsewhere,
    // belongs to another user, leases are off) or it lies on a file system other programs may
    // write to from elsewhere. The caller then reads it.
    static std::shared_ptr<const MappedFile> map(int fd, std::size_t size);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

    // Whether the bytes were copied into private memory because the file was about to change.
    bool copied() const;

    MappedFile(int fd, std::uint8_t* data, std::size_t size) : fd_(fd), data_(data), size_(size) {}

private:
    friend struct MappedFiles;
    int fd_;
    std::uint8_t* data_;
    std::size_t size_;
    bool copied_ = false;  // guarded by the registry's lock
};

// Takes the pages of every mapped file that is still the file's out of the program's resident
// set; the file cache keeps them, and a later read maps them again without reading the disk
// (unless the system needed the memory meanwhile). The number of bytes whose pages were let go.
// For after a burst of reading, such as a document's open: a few milliseconds for a large file.
std::size_t release_mapped_pages();

}  // namespace folionix::platform

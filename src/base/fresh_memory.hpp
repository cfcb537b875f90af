#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace folionix::base {

// A block of memory mapped straight from the system, for a buffer that is about to be written
// whole, such as a file read into memory. A vector would zero every byte first, on one thread,
// before the read writes it again; here the system's own zeroed pages arrive as the read first
// touches them, so threads filling different parts fault in their pages side by side. It stays in
// small pages (why: kReadInPartsFrom, where jobs read whole files).
class FreshMemory {
public:
    FreshMemory() = default;
    // Throws std::bad_alloc when the system refuses the mapping.
    explicit FreshMemory(std::size_t size) {
        if (size == 0) return;
        void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                              -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<std::uint8_t*>(mapped);
        size_ = size;
    }
    ~FreshMemory() {
        if (data_) ::munmap(data_, size_);
    }
    FreshMemory(FreshMemory&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    FreshMemory& operator=(FreshMemory&& other) noexcept {
        if (this != &other) {
            FreshMemory gone(std::move(*this));
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace folionix::base

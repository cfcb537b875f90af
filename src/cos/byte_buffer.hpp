#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "base/fresh_memory.hpp"

namespace folionix::cos {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class ByteBuffer;

// The one handle to a document's bytes: the session, the open worker and the renderers all hold
// the same buffer, so a file is in memory once however many of them read it.
using SharedBuffer = std::shared_ptr<const ByteBuffer>;

// Immutable bytes shared by every holder: the whole bytes of an opened file, or the data of a
// stream built in memory. Streams read from a file keep a window into the file's buffer, so
// loading objects copies no stream data. Nobody writes to a buffer once it is shared.
//
// A buffer may also be a file followed by an update appended to it, kept as those two pieces: an
// edit of a large file then costs the size of its update, not a second copy of the file. Readers
// that can take pieces (the renderer) use pieces(); the first call of bytes() joins them, once.
//
// A large file read whole is held in fresh memory of its own rather than a vector (see
// base::FreshMemory), or by an owner that maps it from the system's file cache.
class ByteBuffer {
public:
    explicit ByteBuffer(Bytes bytes) : bytes_(std::move(bytes)) {}
    explicit ByteBuffer(base::FreshMemory memory) : fresh_(std::move(memory)) {}
    // `bytes`, which stay valid and unchanged as long as `owner` lives.
    ByteBuffer(std::shared_ptr<const void> owner, ByteView bytes)
        : owner_(std::move(owner)), held_(bytes) {}
    // `base` must not be empty; see make_pieced_buffer.
    ByteBuffer(SharedBuffer base, Bytes appended)
        : base_(std::move(base)), appended_(std::move(appended)) {}

    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    ByteView bytes() const {
        if (owner_) return held_;
        if (fresh_.size() != 0) return {fresh_.data(), fresh_.size()};
        return storage();
    }
    // The bytes as a vector: a pieced buffer is joined, and one held apart copied, once.
    const Bytes& storage() const {
        if (base_ || held_apart()) std::call_once(joined_, [this] { join(); });
        return bytes_;
    }
    // Whether the bytes are held outside a vector: in fresh memory or by an owner.
    bool held_apart() const { return owner_ || fresh_.size() != 0; }
    const std::uint8_t* data() const { return bytes().data(); }
    std::size_t size() const {
        if (base_) return base_->size() + appended_.size();
        if (owner_) return held_.size();
        return fresh_.size() != 0 ? fresh_.size() : bytes_.size();
    }
    bool empty() const { return size() == 0; }

    // The bytes in order as one or more views, without joining them.
    std::vector<ByteView> pieces() const;

private:
    void join() const;

    SharedBuffer base_;
    Bytes appended_;
    base::FreshMemory fresh_;
    std::shared_ptr<const void> owner_;
    ByteView held_;
    mutable Bytes bytes_;
    mutable std::once_flag joined_;
};

inline SharedBuffer make_buffer(Bytes bytes) {
    return std::make_shared<const ByteBuffer>(std::move(bytes));
}

inline SharedBuffer make_buffer_from_memory(base::FreshMemory memory) {
    return std::make_shared<const ByteBuffer>(std::move(memory));
}

inline SharedBuffer make_buffer_held_by(std::shared_ptr<const void> owner, ByteView bytes) {
    return std::make_shared<const ByteBuffer>(std::move(owner), bytes);
}

// `base` followed by `appended`, sharing `base` rather than copying it.
SharedBuffer make_pieced_buffer(SharedBuffer base, Bytes appended);

// The same bytes as a shared vector that keeps the buffer alive, for edit records that hold that
// type: a document's bytes are never copied only to change the handle (a pieced buffer is joined).
// A buffer held apart has no vector to share: its holder gets a copy of its own, let go with
// it rather than kept beside the buffer for the document's lifetime.
inline std::shared_ptr<const Bytes> shared_vector(const SharedBuffer& buffer) {
    if (!buffer) return std::make_shared<const Bytes>();
    if (buffer->held_apart()) {
        const ByteView bytes = buffer->bytes();
        return std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    }
    return {buffer, &buffer->storage()};
}

inline ByteView as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view as_text(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline void append_text(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace folionix::cos

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace folionix::cos {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Immutable bytes shared by every holder: the whole bytes of an opened file, or the data of a
// stream built in memory. Streams read from a file keep a window into the file's buffer, so
// loading objects copies no stream data. Nobody writes to a buffer once it is shared.
class ByteBuffer {
public:
    explicit ByteBuffer(Bytes bytes) : bytes_(std::move(bytes)) {}

    ByteView bytes() const { return bytes_; }
    const Bytes& storage() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

using SharedBuffer = std::shared_ptr<const ByteBuffer>;

inline SharedBuffer make_buffer(Bytes bytes) {
    return std::make_shared<const ByteBuffer>(std::move(bytes));
}

// The same bytes as a shared vector that keeps the buffer alive, for readers that take that type
// (the renderer): a document's bytes are never copied only to change the handle.
inline std::shared_ptr<const Bytes> shared_vector(const SharedBuffer& buffer) {
    if (!buffer) return std::make_shared<const Bytes>();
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

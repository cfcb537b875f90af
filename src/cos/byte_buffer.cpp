/*
 * Presents a buffer as ordered views and joins them into bytes_ when ByteBuffer::storage() asks
 * for a vector.
 */
#include "cos/byte_buffer.hpp"

namespace folionix::cos {

std::vector<ByteView> ByteBuffer::pieces() const {
    if (!base_) return {bytes()};
    // The base may itself be pieced, so this recurses and yields its pieces first.
    std::vector<ByteView> out = base_->pieces();
    if (!appended_.empty()) out.emplace_back(appended_);
    return out;
}

// For a buffer held apart, pieces() returns bytes(), which does not go through storage(), so the
// once-only call is not entered again.
void ByteBuffer::join() const {
    Bytes whole;
    whole.reserve(size());
    for (const ByteView piece : pieces()) whole.insert(whole.end(), piece.begin(), piece.end());
    bytes_ = std::move(whole);
}

SharedBuffer make_pieced_buffer(SharedBuffer base, Bytes appended) {
    // Keeps the constructor's rule that a base is never empty.
    if (!base || base->empty()) return make_buffer(std::move(appended));
    if (appended.empty()) return base;
    return std::make_shared<const ByteBuffer>(std::move(base), std::move(appended));
}

}  // namespace folionix::cos

#pragma once

#include <cstdint>

namespace folionix::cos {

// Where the object of one number lives: nowhere (Free), at a byte offset of the file (InUse), or
// inside an object stream (Compressed, always generation 0). Kept at 16 bytes because the ordered
// maps of damaged files hold one per listed number.
class XrefEntry {
  public:
    enum class Kind : std::uint8_t { Free, InUse, Compressed };

    static constexpr XrefEntry free(std::uint16_t generation) {
        return XrefEntry(Kind::Free, 0, generation);
    }
    static constexpr XrefEntry in_use(std::uint64_t offset, std::uint16_t generation) {
        return XrefEntry(Kind::InUse, offset, generation);
    }
    static constexpr XrefEntry compressed(std::uint32_t stream, std::uint32_t index) {
        return XrefEntry(Kind::Compressed, (std::uint64_t{stream} << 32) | index, 0);
    }

    constexpr Kind kind() const { return kind_; }
    constexpr bool is_free() const { return kind_ == Kind::Free; }
    // Free and InUse: the generation; Compressed: 0.
    constexpr std::uint16_t generation() const { return generation_; }
    // InUse: the byte offset of the object's header.
    constexpr std::uint64_t offset() const { return kind_ == Kind::InUse ? value_ : 0; }
    // Compressed: the object number of the object stream and the index inside it.
    constexpr std::uint32_t stream() const {
        return kind_ == Kind::Compressed ? static_cast<std::uint32_t>(value_ >> 32) : 0;
    }
    constexpr std::uint32_t index() const {
        return kind_ == Kind::Compressed ? static_cast<std::uint32_t>(value_) : 0;
    }

    // Same kind and same fields of that kind (unused fields are always zero).
    constexpr bool operator==(const XrefEntry&) const = default;

  private:
    constexpr XrefEntry(Kind kind, std::uint64_t value, std::uint16_t generation)
        : value_(value), generation_(generation), kind_(kind) {}

    std::uint64_t value_;
    std::uint16_t generation_;
    Kind kind_;
};

static_assert(sizeof(XrefEntry) == 16);

}  // namespace folionix::cos

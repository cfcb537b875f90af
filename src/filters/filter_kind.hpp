#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace folionix::filters {

// The kind of one filter of a stream's chain. Only the first five decode here; the image filters
// and Crypt are known by name so that they can be refused by their standard names.
class FilterKind {
public:
    enum class Tag : std::uint8_t {
        Flate,
        Lzw,
        AsciiHex,
        Ascii85,
        RunLength,
        Dct,
        Jpx,
        Jbig2,
        CcittFax,
        Crypt,
        Unknown,
    };

    // A known kind; for Unknown use unknown().
    constexpr FilterKind(Tag tag) : tag_(tag) {}
    static FilterKind unknown(std::string name);

    // The kind for the bytes of a PDF name: one leading "/" is dropped, then the full names and
    // the standard abbreviations are compared exactly. Anything else is Unknown, holding the name
    // as text (invalid UTF-8 replaced by U+FFFD).
    static FilterKind from_name(std::string_view name);

    Tag tag() const { return tag_; }
    // The standard name ("FlateDecode", ...); for Unknown the name as held.
    std::string_view name() const;
    // True for the five kinds this module can decode.
    bool is_supported() const;

    bool operator==(const FilterKind&) const = default;

private:
    Tag tag_;
    std::string unknown_name_;
};

}  // namespace folionix::filters

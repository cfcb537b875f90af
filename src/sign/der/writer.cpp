#include "sign/der/writer.hpp"

#include <algorithm>

#include "sign/der/oid.hpp"

namespace folionix::sign::der {

Bytes encode_element(std::uint8_t tag, ByteView content) {
    Bytes out;
    out.reserve(content.size() + 10);
    out.push_back(tag);
    const std::uint64_t length = content.size();
    if (length < 0x80) {
        out.push_back(static_cast<std::uint8_t>(length));
    } else {
        int count = 0;
        for (std::uint64_t rest = length; rest != 0; rest >>= 8) {
            ++count;
        }
        out.push_back(static_cast<std::uint8_t>(0x80 + count));
        for (int i = count - 1; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        }
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

Bytes concat(const std::vector<Bytes>& encodings) {
    std::size_t size = 0;
    for (const Bytes& e : encodings) {
        size += e.size();
    }
    Bytes out;
    out.reserve(size);
    for (const Bytes& e : encodings) {
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

Bytes encode_sequence(const std::vector<Bytes>& members) {
    return encode_element(0x30, concat(members));
}

Bytes encode_set_of(const std::vector<Bytes>& members) {
    std::vector<Bytes> sorted = members;
    // Octet by octet as unsigned values, a proper prefix first: the vector's own order.
    std::stable_sort(sorted.begin(), sorted.end());
    return encode_element(0x31, concat(sorted));
}

Bytes encode_unsigned_integer(ByteView magnitude) {
    std::size_t skip = 0;
    while (skip < magnitude.size() && magnitude[skip] == 0) {
        ++skip;
    }
    Bytes content;
    if (skip == magnitude.size() || magnitude[skip] >= 0x80) {
        content.push_back(0);
    }
    content.insert(content.end(), magnitude.begin() + skip, magnitude.end());
    return encode_element(0x02, content);
}

Bytes encode_null() { return {0x05, 0x00}; }

Bytes encode_bit_string(ByteView bytes) {
    Bytes content;
    content.reserve(bytes.size() + 1);
    content.push_back(0);
    content.insert(content.end(), bytes.begin(), bytes.end());
    return encode_element(0x03, content);
}

Bytes encode_algorithm_identifier(std::string_view oid, std::optional<ByteView> parameters) {
    Bytes content = encode_oid(oid);
    if (parameters) {
        content.insert(content.end(), parameters->begin(), parameters->end());
    }
    return encode_element(0x30, content);
}

}  // namespace folionix::sign::der

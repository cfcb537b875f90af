#include "sign/pdf/document_scan.hpp"

#include <cstring>
#include <string_view>

#include "cos/bulk_reading.hpp"

namespace folionix::sign::pdf {

bool is_document_timestamp(const cos::Dictionary& dictionary) {
    const auto type = dictionary.get_name("Type");
    return dictionary.get_name("SubFilter") == "ETSI.RFC3161" &&
           (type == "Sig" || type == "DocTimeStamp");
}

bool may_hold_document_timestamp(ByteView file) {
    constexpr std::string_view kSubFilter = "/ETSI.RFC3161";
    // The search goes from one 'E' to the next with the C library's byte search, which passes
    // over many bytes an instruction, since a capital E is rare in PDF files (one byte in 900 of
    // big.pdf's 84 MB; one in 256 of compressed data): 14 M instructions against the 81 M of the
    // C library's substring search, which looks at every pair of bytes. Where E comes often (more
    // than one byte in 64 so far) the substring search takes the rest.
    constexpr std::size_t kAfterE = kSubFilter.size() - 2;
    constexpr std::size_t kDenseAfter = 1024;
    constexpr std::size_t kDenseSpacing = 64;
    if (file.size() < kSubFilter.size())
        return false;
    const std::uint8_t* const begin = file.data();
    const std::uint8_t* const end = begin + file.size();
    // The first E that can start the name's rest, with its '/' before and its rest after it.
    const std::uint8_t* from = begin + 1;
    for (std::size_t found = 1;; ++found) {
        const auto room = static_cast<std::size_t>(end - from);
        if (room <= kAfterE)
            return false;
        const auto* e = static_cast<const std::uint8_t*>(::memchr(from, 'E', room - kAfterE));
        if (e == nullptr)
            return false;
        if (e[-1] == '/' && std::memcmp(e + 1, kSubFilter.data() + 2, kAfterE) == 0)
            return true;
        from = e + 1;
        if (found > kDenseAfter && static_cast<std::size_t>(from - begin) < found * kDenseSpacing) {
            // Every name starting before this E was looked at.
            return ::memmem(e, static_cast<std::size_t>(end - e), kSubFilter.data(),
                            kSubFilter.size()) != nullptr;
        }
    }
}

std::optional<cos::ObjectId> next_document_timestamp(TimestampScan& scan) {
    while (scan.next < scan.numbers.size()) {
        const std::uint32_t number = scan.numbers[scan.next++];
        const std::uint16_t generation = scan.fork.document.generation_of(number);
        const auto loaded = cos::load_object_trimmed(scan.fork, number);
        if (!loaded) {
            scan.all_loaded = false;
            continue;
        }
        const cos::Object& object = **loaded;
        const cos::Dictionary* dictionary = object.as_dict();
        if (const cos::Stream* stream = object.as_stream()) {
            dictionary = &stream->dict;
        }
        if (dictionary != nullptr && is_document_timestamp(*dictionary) &&
            dictionary->contains_key("ByteRange")) {
            return cos::ObjectId{number, generation};
        }
    }
    return std::nullopt;
}

std::optional<Bytes> next_string_item(std::span<const cos::Object>& items,
                                      const cos::Document& document) {
    while (!items.empty()) {
        const cos::SharedObject item = document.resolve(items.front());
        items = items.subspan(1);
        if (const cos::String* text = item->as_string()) {
            return Bytes(text->bytes.begin(), text->bytes.end());
        }
    }
    return std::nullopt;
}

}  // namespace folionix::sign::pdf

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
    // The C library's search skips by pairs of bytes: a skip by the last byte alone, a digit
    // here, moves little in a PDF full of numbers (84 MB: 28 ms against 45).
    return ::memmem(file.data(), file.size(), kSubFilter.data(), kSubFilter.size()) != nullptr;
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

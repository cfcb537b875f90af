#include "cos/object_stream_batch.hpp"

#include "cos/crypt_object.hpp"
#include "cos/save_options.hpp"
#include "cos/stream_data.hpp"
#include "cos/writer.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint32_t kNoNumber = 4294967295u;

}  // namespace

void RewriteEntries::set(std::uint32_t number, XrefEntry entry) {
    if (number >= by_number_.size()) {
        by_number_.resize(std::size_t{number} + 1);
    }
    by_number_[number] = entry;
}

StreamEntries RewriteEntries::sorted() const {
    StreamEntries out;
    out.reserve(by_number_.size());
    for (std::size_t n = 0; n < by_number_.size(); ++n) {
        if (by_number_[n]) {
            out.emplace_back(static_cast<std::uint32_t>(n), *by_number_[n]);
        }
    }
    return out;
}

Result<void> ObjectStreamBatch::flush(std::uint32_t& next_number, const ForkedDocument& fork,
                                      RewriteEntries& entries, Bytes& out) {
    if (count == 0) {
        return {};
    }
    if (next_number == kNoNumber) {
        return std::unexpected(Error::syntax("too many objects to save", 0));
    }
    const std::uint32_t number = next_number;
    Bytes bytes;
    bytes.reserve(header.size() + data.size());
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    Object stream =
        Stream::new_flate(Dictionary{{"Type", Object::name("ObjStm")},
                                     {"N", count},
                                     {"First", static_cast<std::int64_t>(header.size())}},
                          bytes);
    header.clear();
    data.clear();
    count = 0;

    entries.set(number, XrefEntry::in_use(out.size(), 0));
    const WritingEncryption writing = writing_encryption(fork.document);
    if (writing.handler) {
        stream = crypt_object(stream, *writing.handler, number, 0, false);
    }
    write_indirect_object(number, 0, stream, out);
    next_number = number + 1;
    return {};
}

}  // namespace folionix::cos

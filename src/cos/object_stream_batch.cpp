/*
 * Writes a batch of collected objects as one compressed object stream and gathers the
 * cross-reference entries of a rewrite. Each flush of a filled batch uses up one object number and
 * records where its stream starts; sorted gives the list away, so it comes last.
 */
#include "cos/object_stream_batch.hpp"

#include <algorithm>

#include "cos/crypt_object.hpp"
#include "cos/save_options.hpp"
#include "cos/stream_data.hpp"
#include "cos/writer.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint32_t kNoNumber = 4294967295u;

}  // namespace

void RewriteEntries::set(std::uint32_t number, XrefEntry entry) {
    // An equal number clears the flag too, because sorted drops repeats only when it is cleared.
    if (!items_.empty() && number <= items_.back().first) {
        ascending_ = false;
    }
    items_.emplace_back(number, entry);
}

XrefEntries RewriteEntries::sorted() && {
    if (!ascending_) {
        // Stability keeps repeats in the order they were set, so the last one wins below: 5a, 3b,
        // 5c sorts to 3b, 5a, 5c and leaves 3b, 5c.
        std::ranges::stable_sort(items_, {}, &std::pair<std::uint32_t, XrefEntry>::first);
        std::size_t kept = 0;
        for (const auto& item : items_) {
            if (kept > 0 && items_[kept - 1].first == item.first) {
                items_[kept - 1] = item;
            } else {
                items_[kept++] = item;
            }
        }
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
        ascending_ = true;
    }
    return std::move(items_);
}

Result<void> ObjectStreamBatch::flush(std::uint32_t& next_number, const ForkedDocument& fork,
                                      RewriteEntries& entries, Bytes& out) {
    if (count == 0) {
        return {};
    }
    // Refused before anything changes. The highest number handed out is 4294967294, so the
    // increment at the end cannot wrap.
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

    // Must precede the write, while out.size() is still the position where the object will begin.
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

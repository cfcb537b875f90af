/*
 * Records edits as slots keyed by object number and leaves the file bytes and the index untouched.
 * A slot holds a generation and an object, or no object when the number is freed. Added and
 * replaced objects are compacted before they are stored, and new numbers are drawn from a moving
 * hint. The same slots serve to carry the edits of one document over to a fresh reading of the
 * file.
 */
#include <algorithm>

#include "base/numeric.hpp"
#include "base/try.hpp"
#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint32_t kNoNumber = 0xFFFFFFFFu;

// The highest generation stays where it is; adding one to 65535 would wrap to 0.
std::uint16_t next_generation(std::uint16_t generation) {
    return generation == 0xFFFF ? generation : static_cast<std::uint16_t>(generation + 1);
}

}  // namespace

Document Document::new_document() {
    Document doc;
    // The page tree is added first because the catalog needs its id.
    const ObjectId pages = doc.add_object(Dictionary{
        {"Type", Object::name("Pages")}, {"Kids", Array{}}, {"Count", 0}});
    const ObjectId catalog =
        doc.add_object(Dictionary{{"Type", Object::name("Catalog")}, {"Pages", pages}});
    doc.trailer.set("Root", catalog);
    return doc;
}

std::uint32_t Document::next_free_number() {
    std::uint32_t candidate = (next_number == 0 || next_number == kNoNumber) ? 1 : next_number;
    const ByteView file = file_bytes->bytes();
    while (xref->lookup(candidate, file) || changes.contains(candidate)) {
        // Wraps to 1 before reaching kNoNumber, so that value is not handed out and candidate + 1
        // below cannot overflow. With a hint of 10 and numbers 10 and 11 taken, the result is 12
        // and the hint becomes 13.
        candidate = candidate >= kNoNumber - 1 ? 1 : candidate + 1;
    }
    next_number = std::max(next_number, candidate + 1);
    return candidate;
}

ObjectId Document::add_object(Object value) {
    const std::uint32_t number = next_free_number();
    changes.insert_or_assign(number, ChangedSlot{0, share(compact_object(std::move(value)))});
    return ObjectId{number, 0};
}

void Document::replace_object(std::uint32_t number, std::uint16_t generation, Object value) {
    changes.insert_or_assign(number,
                             ChangedSlot{generation, share(compact_object(std::move(value)))});
    if (number >= next_number) {
        next_number = number == kNoNumber ? kNoNumber : number + 1;
    }
}

void Document::free_object(ObjectId id) {
    // The slot stays in the changes, so the number remains taken and loads as Null. Freeing 7 at
    // generation 2 records generation 3.
    changes.insert_or_assign(id.number, ChangedSlot{next_generation(id.generation), nullptr});
}

Object Document::compact_object(Object object) const {
    Stream* stream = object.as_stream();
    // Streams that are slices of this document's own file stay slices, since that buffer is held
    // anyway.
    if (!stream || stream->buffer == file_bytes) {
        return object;
    }
    const ByteView data = stream->raw_data();
    if (stream->buffer && data.size() == stream->buffer->size()) {
        return object;
    }
    // The bytes are copied before the assignment lets go of the old buffer, into which data
    // points. The old start and end were positions in that buffer, so both are set anew.
    stream->buffer = make_buffer(Bytes(data.begin(), data.end()));
    stream->start = 0;
    stream->end = stream->buffer->size();
    return object;
}

void Document::add_warning(std::string text) {
    // Copies of the document share the list, so a new one is built and theirs stays as it was.
    auto updated = std::make_shared<std::vector<std::string>>(*warnings);
    updated->push_back(std::move(text));
    warnings = std::move(updated);
}

Result<void> Document::rebase_changes(const Document& edited) {
    const std::vector<std::uint32_t> base_numbers = object_numbers(*this);
    const std::vector<std::uint32_t> edited_numbers = object_numbers(edited);
    ForkedDocument base_fork = fork();
    ForkedDocument edited_fork = edited.fork();

    std::vector<std::uint32_t> changed;
    // Only numbers are gathered in this pass, and a failed load returns before this document is
    // altered.
    for (std::uint32_t n : edited_numbers) {
        const bool in_base = std::binary_search(base_numbers.begin(), base_numbers.end(), n);
        if (!in_base || generation_of(n) != edited.generation_of(n)) {
            changed.push_back(n);
            continue;
        }
        const SharedObject before = FOLIONIX_TRY(load_object_trimmed(base_fork, n));
        const SharedObject after = FOLIONIX_TRY(load_object_trimmed(edited_fork, n));
        if (!(*before == *after)) {
            changed.push_back(n);
        }
    }
    for (std::uint32_t n : base_numbers) {
        // The binary searches rely on object_numbers giving sorted lists.
        if (!std::binary_search(edited_numbers.begin(), edited_numbers.end(), n)) {
            changes.insert_or_assign(n, ChangedSlot{next_generation(generation_of(n)), nullptr});
        }
    }
    ForkedDocument source = edited.fork();
    for (std::uint32_t n : changed) {
        const SharedObject object = FOLIONIX_TRY(load_object_trimmed(source, n));
        // Compacting compares with this document's file bytes, so a stream that is a slice of
        // another buffer is copied and does not pin it.
        replace_object(n, edited.generation_of(n), object->clone());
    }
    trailer = edited.trailer;
    return {};
}

bool Document::entry_matches(std::uint32_t number) const {
    const auto entry = xref->lookup(number, file_bytes->bytes());
    if (!entry || entry->is_free()) {
        return true;
    }
    if (entry->kind() == XrefEntry::Kind::Compressed) {
        auto index = load_object_stream(entry->stream());
        // Stricter than load_compressed, which would search the other members: here the number
        // must stand at the very index listed.
        return index && entry->index() < (*index)->entries.size() &&
               (*index)->entries[entry->index()].number == number;
    }
    const parser::LengthResolver never;
    auto carries = [&](std::uint64_t offset) {
        auto parsed =
            parser::parse_indirect_object(file_bytes->bytes(), file_bytes, offset, never);
        return parsed && parsed->id.number == number;
    };
    if (carries(entry->offset())) {
        return true;
    }
    return header_offset != 0 && carries(base::add_saturating(entry->offset(), header_offset));
}

UnchangedWalk unchanged_walk(const Document& document, std::vector<std::uint32_t> numbers) {
    UnchangedWalk walk{document.fork(), std::move(numbers), 0};
    // Loading asks the changes first, so they are cleared, on the fork alone.
    walk.fork.document.changes.clear();
    return walk;
}

}  // namespace folionix::cos

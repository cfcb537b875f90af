/*
 * Finds the object behind a number. A load asks the in-memory changes first, then the object
 * cache, then the file, where the cross-reference index gives a byte offset or a place in an
 * object stream; a search for object headers stands in where an offset fails. An object with a
 * header of its own is decrypted under the number and generation written there, while a member of
 * an object stream comes out of a stream already decrypted. Loads nest, since a stream's /Length
 * or the holding object stream may itself need loading, and a guard on the number ends cycles.
 */
#include "cos/document.hpp"

#include <algorithm>
#include <cstring>

#include "base/numeric.hpp"
#include "base/try.hpp"
#include "cos/crypt_object.hpp"
#include "cos/lexer.hpp"
#include "cos/loading_stack.hpp"
#include "cos/parser.hpp"
#include "cos/stream_data.hpp"

namespace folionix::cos {

namespace {

// An object stream never yields more members than this, whatever its /N says.
constexpr std::int64_t kMaxObjectStreamEntries = 1'000'000;

SharedObject shared_null() {
    return share(Object());
}

}  // namespace

Document::Document() = default;
Document::Document(const Document& other) = default;
// Leaves the source's cache and index pointers empty, so a moved-from document can only be
// assigned to or destroyed.
Document::Document(Document&& other) noexcept = default;
Document& Document::operator=(const Document& other) = default;
Document& Document::operator=(Document&& other) noexcept = default;
Document::~Document() = default;

Result<SharedObject> Document::load_object(std::uint32_t number) const {
    return load_object_keeping(number, true, std::nullopt);
}

Result<SharedObject> Document::load_object_uncached(std::uint32_t number) const {
    return load_object_keeping(number, false, std::nullopt);
}

Result<SharedObject> Document::load_object_entries(std::uint32_t number,
                                                   parser::KeptKeys keys) const {
    return load_object_keeping(number, false, keys);
}

// A part of an object (`keys`) is never kept: the cache holds whole objects only.
Result<SharedObject> Document::load_object_keeping(std::uint32_t number, bool keep,
                                                   std::optional<parser::KeptKeys> keys) const {
    // Changes come before the cache, so an edit needs no eviction: a stale cached copy of the same
    // number is simply not reached. A freed slot reads as Null, not as an error.
    if (auto it = changes.find(number); it != changes.end()) {
        return it->second.freed() ? shared_null() : it->second.object;
    }
    if (auto cached = FOLIONIX_TRY(object_cache->find(number))) {
        return *cached;
    }
    // Entered only when neither the changes nor the cache had an answer, so it refuses just those
    // numbers whose read from the file is still under way. If stream 7 has /Length 7 0 R, loading
    // 7 asks for 7 again; the inner load fails here and resolve_length yields nothing.
    auto guard = LoadingGuard::enter(number);
    if (!guard) {
        return std::unexpected(
            Error::syntax(fmt::format("reference cycle while loading object {}", number), 0));
    }
    // A failure returns from here, before the insert, so the object cache does not remember it and
    // a later load tries again.
    Object object = FOLIONIX_TRY(load_from_file(number, keys));
    SharedObject handle = share(std::move(object));
    if (keep) {
        FOLIONIX_TRY_VOID(object_cache->insert(number, handle));
        FOLIONIX_TRY_VOID(object_cache->trim(number, *handle, file_bytes));
    }
    return handle;
}

Result<Object> Document::load_from_file(std::uint32_t number,
                                        std::optional<parser::KeptKeys> keys) const {
    const auto entry = xref->lookup(number, file_bytes->bytes());
    // A number that is not listed, or is listed as free, is Null, as PDF defines a reference to an
    // absent object. The error at the end is left for entries that lead to no such object.
    if (!entry || entry->is_free()) {
        return Object();
    }
    if (entry->kind() == XrefEntry::Kind::Compressed) {
        return load_compressed(number, entry->stream(), entry->index(), keys);
    }
    if (auto object = read_object_at(entry->offset(), number, keys)) {
        return std::move(*object);
    }
    // Some files count offsets from their header, not from the first byte. With header_offset 100
    // and an entry of 500, byte 500 is tried first, then byte 600. The sum saturates, so a huge
    // offset cannot wrap round to a low one.
    if (header_offset != 0) {
        if (auto object = read_object_at(base::add_saturating(entry->offset(), header_offset),
                                         number, keys)) {
            return std::move(*object);
        }
    }
    // This search takes no keys, so a caller that asked for some entries gets the whole object
    // here.
    if (auto found = find_object_header(number)) {
        return decrypt_loaded(std::move(found->object), found->id);
    }
    return std::unexpected(Error::missing(number));
}

Result<Object> Document::load_compressed(std::uint32_t number, std::uint32_t stream,
                                         std::uint32_t index,
                                         std::optional<parser::KeptKeys> keys) const {
    const SharedObjectStreamIndex members = FOLIONIX_TRY(load_object_stream(stream));
    std::optional<std::uint64_t> offset;
    // The index is only a hint and is checked against the number. If the entry says index 3 but
    // the fourth member carries another number, the first member with the right number is used
    // instead.
    if (index < members->entries.size() && members->entries[index].number == number) {
        offset = members->entries[index].offset;
    } else {
        auto it = std::find_if(members->entries.begin(), members->entries.end(),
                               [&](const ObjectStreamEntry& e) { return e.number == number; });
        if (it != members->entries.end()) {
            offset = it->offset;
        }
    }
    if (!offset) {
        return std::unexpected(Error::missing(number));
    }
    // The result needs no decrypting: load_object_stream decrypted the holding stream as a whole,
    // and its members carry no encryption of their own.
    parser::Lexer lexer(members->decoded->bytes(), *offset);
    return keys ? parser::parse_object_keeping(lexer, *keys) : parser::parse_object(lexer, 0);
}

SharedObject Document::get_object(std::uint32_t number) const {
    auto loaded = load_object(number);
    return loaded ? std::move(*loaded) : shared_null();
}

// Follows one step only: if the object loaded is itself a reference, that reference is what the
// caller gets.
SharedObject Document::resolve(const Object& object) const {
    if (auto id = object.as_reference()) {
        return get_object(id->number);
    }
    return share(object);
}

std::optional<Dictionary> Document::resolve_dict(const Object& object) const {
    SharedObject resolved = resolve(object);
    if (const Dictionary* d = resolved->as_dict()) {
        return *d;
    }
    if (const Stream* s = resolved->as_stream()) {
        return s->dict;
    }
    return std::nullopt;
}

std::optional<ObjectId> Document::root_id() const {
    return trailer.get_reference("Root");
}

std::uint16_t Document::generation_of(std::uint32_t number) const {
    if (auto it = changes.find(number); it != changes.end()) {
        return it->second.generation;
    }
    const auto entry = xref->lookup(number, file_bytes->bytes());
    // Free entries report their generation too; members of object streams have generation 0 by
    // definition.
    if (entry && entry->kind() != XrefEntry::Kind::Compressed) {
        return entry->generation();
    }
    return 0;
}

Result<SharedObjectStreamIndex> Document::load_object_stream(std::uint32_t number) const {
    if (auto cached = FOLIONIX_TRY(stream_cache->find(number))) {
        return *cached;
    }
    SharedObject holder;
    if (auto loaded = load_object(number); loaded && (*loaded)->as_stream()) {
        holder = std::move(*loaded);
    } else {
        // A number changed in memory must not fall back to the file, or the search would bring
        // back a stream that was replaced or freed. An entry marked free stops the search
        // likewise, while a number with no entry at all is still searched for.
        if (changes.contains(number)) {
            return std::unexpected(Error::missing(number));
        }
        const auto entry = xref->lookup(number, file_bytes->bytes());
        if (entry && entry->is_free()) {
            return std::unexpected(Error::missing(number));
        }
        auto found = find_object_header(number);
        if (!found) {
            return std::unexpected(Error::missing(number));
        }
        holder = share(decrypt_loaded(std::move(found->object), found->id));
    }
    const Stream* stream = holder->as_stream();
    if (!stream) {
        return std::unexpected(Error::missing(number));
    }
    // A missing or negative /N gives no members, and 2,000,000 is cut to 1,000,000.
    const std::int64_t count =
        std::clamp<std::int64_t>(stream->dict.get_integer("N").value_or(0), 0,
                                 kMaxObjectStreamEntries);
    const std::int64_t first = std::max<std::int64_t>(stream->dict.get_integer("First").value_or(0), 0);
    Bytes decoded = FOLIONIX_TRY(stream->decode(decode_limit));

    auto index = std::make_shared<ObjectStreamIndex>();
    index->decoded = make_buffer(std::move(decoded));
    // /N comes from the file: never reserve by it; the decoded data bounds the real count.
    index->entries.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), index->decoded->size() / 4)));
    parser::Lexer lexer(index->decoded->bytes(), 0);
    // The decoded data opens with pairs of number and offset, the offsets counted from /First.
    // With /First 20, "11 0 12 15" puts object 11 at byte 20 and object 12 at byte 35. The first
    // pair that does not read as two integers ends the loop, and the members before it are kept.
    for (std::int64_t i = 0; i < count; ++i) {
        auto n = parser::parse_object(lexer, 0);
        if (!n || !n->as_integer()) {
            break;
        }
        auto offset = parser::parse_object(lexer, 0);
        if (!offset || !offset->as_integer()) {
            break;
        }
        const std::int64_t num = std::max<std::int64_t>(*n->as_integer(), 0);
        const std::int64_t off = std::max<std::int64_t>(*offset->as_integer(), 0);
        const auto number_u32 = static_cast<std::uint32_t>(
            std::min<std::int64_t>(num, std::numeric_limits<std::uint32_t>::max()));
        index->entries.push_back(ObjectStreamEntry{
            number_u32, base::add_saturating(static_cast<std::uint64_t>(first),
                                       static_cast<std::uint64_t>(off))});
    }
    SharedObjectStreamIndex shared = std::move(index);
    FOLIONIX_TRY_VOID(stream_cache->insert(number, shared));
    FOLIONIX_TRY_VOID(stream_cache->trim(number));
    return shared;
}

// The last match wins because incremental updates append newer versions of an object. The empty
// resolver keeps the search from loading an indirect /Length, and so from starting further loads.
// The object is returned as stored; callers decrypt it.
std::optional<parser::IndirectObject> Document::find_object_header(std::uint32_t number) const {
    std::optional<parser::IndirectObject> last;
    const parser::LengthResolver never;
    for (std::uint64_t offset : header_index->offsets_of(file_bytes, number)) {
        auto parsed = parser::parse_indirect_object(file_bytes->bytes(), file_bytes, offset, never);
        if (parsed && parsed->id.number == number) {
            last = std::move(*parsed);
        }
    }
    return last;
}

std::optional<Object> Document::read_object_at(std::uint64_t offset, std::uint32_t number,
                                               std::optional<parser::KeptKeys> keys) const {
    auto parsed = parser::parse_indirect_object(file_bytes->bytes(), file_bytes, offset,
                                                length_resolver(), keys);
    // A parse failure and a foreign number give the same empty answer, which lets load_from_file
    // go on to its next place.
    if (!parsed || parsed->id.number != number) {
        return std::nullopt;
    }
    return decrypt_loaded(std::move(parsed->object), parsed->id);
}

Object Document::decrypt_loaded(Object object, ObjectId header_id) const {
    // The encryption dictionary is stored in the clear, since the keys are derived from it;
    // decrypting it would spoil its strings.
    if (!read_handler || read_encrypt_number == header_id.number) {
        return object;
    }
    return crypt_object(object, *read_handler, header_id.number, header_id.generation, true);
}

// Called back by the parser in the middle of a load, so load_object here nests inside that load. A
// length that cannot be found is memoized as well, which spares repeating the failed attempt.
std::optional<std::int64_t> Document::resolve_length(std::uint32_t number,
                                                     std::uint16_t /*generation*/) const {
    if (auto memo = memoized_length(number)) {
        return *memo;
    }
    std::optional<std::int64_t> value;
    if (auto loaded = load_object(number)) {
        value = (*loaded)->as_whole_number();
    }
    // Outside a load nothing would empty the memo again, so it is kept only during one.
    if (load_in_progress()) {
        memoize_length(number, value);
    }
    return value;
}

parser::LengthResolver Document::length_resolver() const {
    return [this](std::uint32_t number, std::uint16_t generation) {
        return resolve_length(number, generation);
    };
}

// Only the two caches are replaced, so a bulk read neither fills nor trims those of the original.
// The header index stays shared, and the changes are copied.
ForkedDocument Document::fork() const {
    ForkedDocument forked{*this, 0};
    forked.document.object_cache = std::make_shared<ObjectCache>();
    forked.document.stream_cache = std::make_shared<ObjectStreamCache>();
    return forked;
}

}  // namespace folionix::cos

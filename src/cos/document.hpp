#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/changed_objects.hpp"
#include "cos/credentials.hpp"
#include "cos/error.hpp"
#include "cos/indirect_object.hpp"
#include "cos/object_headers.hpp"
#include "cos/object.hpp"
#include "cos/object_cache.hpp"
#include "cos/xref_index.hpp"
#include "cos/xref_records.hpp"
#include "crypt/encryption_settings.hpp"
#include "crypt/security_handler.hpp"

namespace folionix::cos {

// Decoded stream data never exceeds this; a document opened with a smaller limit is read-only.
inline constexpr std::uint64_t kFullDecodeLimit = 1ull << 30;

using SharedWarnings = std::shared_ptr<const std::vector<std::string>>;
using SharedHandler = std::shared_ptr<const crypt::SecurityHandler>;

struct ForkedDocument;
struct SaveOptions;

// One PDF document in memory: the bytes it was read from, what opening learned of them, the
// changes made since, the security handlers and two caches of what has been read. Objects load
// lazily by number. Copies (clone, fork) share the file bytes, the index and the handlers.
class Document {
public:
    Dictionary trailer;
    std::string version = "1.7";
    std::optional<std::uint32_t> read_encrypt_number;
    std::optional<std::uint32_t> save_encrypt_number;
    SharedBuffer file_bytes = make_buffer({});
    Identity identity = new_identity();
    SharedXrefIndex xref = std::make_shared<const XrefIndex>();
    SharedRevisions revisions = std::make_shared<const std::vector<Revision>>();
    SharedAnomalies anomalies = std::make_shared<const std::vector<XrefAnomaly>>();
    SharedWarnings warnings = std::make_shared<const std::vector<std::string>>();
    std::shared_ptr<ObjectCache> object_cache = std::make_shared<ObjectCache>();
    std::shared_ptr<ObjectStreamCache> stream_cache = std::make_shared<ObjectStreamCache>();
    std::shared_ptr<HeaderIndex> header_index = std::make_shared<HeaderIndex>();
    std::uint64_t decode_limit = kFullDecodeLimit;
    ChangedObjects changes;
    std::uint64_t header_offset = 0;
    SharedHandler read_handler;
    SharedHandler save_handler;
    std::uint32_t next_number = 1;
    bool encryption_changed = false;
    bool rewrite_required = false;

    // Made, copied, moved and destroyed in document.cpp, so that the many files holding a
    // document do not each compile its teardown.
    Document();
    Document(const Document& other);
    Document(Document&& other) noexcept;
    Document& operator=(const Document& other);
    Document& operator=(Document&& other) noexcept;
    ~Document();

    // The object numbered n: from the changes, the cache, the file or an object stream.
    Result<SharedObject> load_object(std::uint32_t number) const;
    // As load_object, without keeping what it reads from the file in the cache: for a walk that
    // reads each object at most once in a while, where the cache's upkeep would be wasted.
    Result<SharedObject> load_object_uncached(std::uint32_t number) const;
    // As load_object_uncached for a reader that wants only some entries of a dictionary: one
    // read from the file keeps just the entries `keys` name (see parser::parse_object_keeping);
    // an object at hand (changed or cached) comes whole.
    Result<SharedObject> load_object_entries(std::uint32_t number, parser::KeptKeys keys) const;
    // As load_object, with every failure read as Null.
    SharedObject get_object(std::uint32_t number) const;
    // A Reference loaded leniently (by number alone); any other object copied into a handle.
    SharedObject resolve(const Object& object) const;
    // The dictionary of the resolved object, or of its stream; none for other kinds.
    std::optional<Dictionary> resolve_dict(const Object& object) const;
    std::optional<ObjectId> root_id() const;
    std::uint16_t generation_of(std::uint32_t number) const;

    Result<SharedObjectStreamIndex> load_object_stream(std::uint32_t number) const;
    // The last indirect object in the file whose header carries the number (a last resort).
    std::optional<parser::IndirectObject> find_object_header(std::uint32_t number) const;
    // The object at a byte offset of the file when its header carries the number, decrypted.
    std::optional<Object> read_object_at(std::uint64_t offset, std::uint32_t number,
                                         std::optional<parser::KeptKeys> keys = std::nullopt) const;
    // The value of an indirect /Length while loading.
    std::optional<std::int64_t> resolve_length(std::uint32_t number, std::uint16_t generation) const;

    // Reads a file: header, cross-reference chain, catalog check, repair from object headers
    // when needed, encryption, the next-number hint. Fails only when nothing usable is found or
    // the credentials do not open it.
    static Result<Document> open(SharedBuffer file_bytes, Credentials credentials,
                                 std::uint64_t decode_limit = kFullDecodeLimit);
    // Other bytes of the same file (another revision) opened with this document's keys.
    Result<Document> open_sibling(SharedBuffer file_bytes) const;

    // An empty document: page tree 1 0, catalog 2 0, trailer /Root 2 0 R.
    static Document new_document();

    // The lowest unused number from the hint on; numbers the file lists (even as free) and
    // numbers freed in memory stay taken.
    std::uint32_t next_free_number();
    ObjectId add_object(Object value);
    void replace_object(std::uint32_t number, std::uint16_t generation, Object value);
    void free_object(ObjectId id);
    // A stream that would pin a larger buffer than its data gets a buffer of its own.
    Object compact_object(Object object) const;
    void add_warning(std::string text);

    // Makes this base (a fresh reading of the file) hold exactly the objects in which `edited`
    // differs from the file, and the edited trailer.
    Result<void> rebase_changes(const Document& edited);
    // Whether the index entry of the number agrees with what the file holds there.
    bool entry_matches(std::uint32_t number) const;

    // Sets up the read side from the trailer's /Encrypt value; renews the identity and empties
    // the caches, since objects loaded before were not decrypted.
    Result<void> read_encryption(const Object& encrypt, Credentials credentials);
    // Moves an open document from user to owner access.
    Result<void> unlock_owner(std::optional<std::string_view> password);
    // New passwords for the next save (always a full rewrite).
    void set_encryption(const crypt::EncryptionSettings& settings);
    // The next save writes the file in the clear.
    void remove_encryption();
    // The bytes of a String entry (a Reference followed), empty otherwise.
    Bytes string_entry(const Dictionary& dict, std::string_view key) const;

    Document clone() const { return *this; }
    // A clone with empty caches of its own, for bulk readers.
    ForkedDocument fork() const;

    // Saving returns the bytes of a whole file and leaves the document as it is: an incremental
    // update after the file bytes where that is possible, else a new file (write_full).
    Result<Bytes> save(const SaveOptions& options) const;
    Result<Bytes> write_full(const SaveOptions& options) const;
    // Sets /ModDate of the information dictionary when the options carry a date; applied by
    // both forms of saving to the copy they write.
    void stamp_modification_date(const SaveOptions& options);

    DocumentStamp stamp() const { return DocumentStamp{identity, trailer, changes}; }
    bool matches(const DocumentStamp& stamp) const {
        return stamp.matches(identity, trailer, changes);
    }

private:
    Result<SharedObject> load_object_keeping(std::uint32_t number, bool keep,
                                             std::optional<parser::KeptKeys> keys) const;
    Object decrypt_loaded(Object object, ObjectId header_id) const;
    Result<Object> load_from_file(std::uint32_t number,
                                  std::optional<parser::KeptKeys> keys) const;
    Result<Object> load_compressed(std::uint32_t number, std::uint32_t stream, std::uint32_t index,
                                   std::optional<parser::KeptKeys> keys) const;
    parser::LengthResolver length_resolver() const;
};

struct ForkedDocument {
    Document document;
    std::uint64_t trim_counter = 0;
};

// A fork without changes, so that each listed object loads as the file has it.
struct UnchangedWalk {
    ForkedDocument fork;
    std::vector<std::uint32_t> numbers;
    std::size_t next = 0;
};

// The values of an encryption dictionary as the security handler takes them; references are
// followed where the format allows them.
crypt::EncryptionDict encryption_values(const Document& document, const Dictionary& encrypt);

UnchangedWalk unchanged_walk(const Document& document, std::vector<std::uint32_t> numbers);

}  // namespace folionix::cos

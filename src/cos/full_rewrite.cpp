#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/try.hpp"
#include "cos/crypt_object.hpp"
#include "cos/number_format.hpp"
#include "cos/object_stream_batch.hpp"
#include "cos/rewrite_reserve.hpp"
#include "cos/rewrite_walk.hpp"
#include "cos/save_options.hpp"
#include "cos/trailer_id.hpp"
#include "cos/writer.hpp"
#include "cos/xref_writer.hpp"

namespace folionix::cos {

namespace {

constexpr std::uint64_t kNumberLimit = 4294967296ull;
// Four bytes above 127 on the second line tell transfer tools that the file is binary.
constexpr std::array<std::uint8_t, 6> kBinaryComment = {0x25, 0xE2, 0xE3, 0xCF, 0xD3, 0x0A};

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// The first three characters of the version (UTF-8), raised to 1.5 when object streams need it.
std::string header_version(const std::string& version, bool object_streams) {
    std::size_t end = 0;
    for (int characters = 0; characters < 3 && end < version.size(); ++characters) {
        ++end;
        while (end < version.size() && (static_cast<std::uint8_t>(version[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    std::string v = version.substr(0, end);
    if (object_streams && v < "1.5") {
        v = "1.5";
    }
    return v;
}

// A catalog whose /Pages leads to no dictionary (a missing or unreadable object) would be written
// with /Pages null, which readers take for a broken file; an empty page tree says the same, that
// there are no pages, in a form every reader accepts.
void give_catalog_a_page_tree(Document& doc) {
    const auto root = doc.trailer.get_reference("Root");
    if (!root) {
        return;
    }
    const SharedObject catalog = doc.get_object(root->number);
    const Dictionary* dict = catalog->as_dict();
    if (!dict) {
        return;
    }
    if (const Object* pages = dict->get("Pages")) {
        const auto id = pages->as_reference();
        if (pages->as_dict() || (id && doc.get_object(id->number)->as_dict())) {
            return;
        }
    }
    Object copy = catalog->clone();
    copy.as_dict()->set("Pages", doc.add_object(Dictionary{{"Type", Name{"Pages"}},
                                                           {"Kids", Array{}},
                                                           {"Count", std::int64_t{0}}}));
    doc.replace_object(root->number, root->generation, std::move(copy));
}

// A write_full in progress: the fork it reads, what the walk numbered and what is written.
struct Rewrite {
    Rewrite(ForkedDocument forked, const SaveOptions& save_options)
        : fork(std::move(forked)), options(save_options) {}

    ForkedDocument fork;
    const SaveOptions& options;
    WritingEncryption writing;
    Dictionary trailer;
    RewriteWalk walk;
    std::unordered_set<ObjectId> closure;
    std::optional<ObjectId> excluded_catalog;
    RewriteEntries entries;
    std::vector<std::uint32_t> deferred;  // new numbers, in walk order
    std::uint32_t next_number = 1;
    Bytes out;

    bool packable(const WalkRecord& record) const {
        return options.object_streams && !record.is_stream && !closure.contains(record.id) &&
               record.id != excluded_catalog;
    }

    // Writes one object the walk has just numbered (every reference inside it numbered too), or
    // keeps its number for an object stream written after the walk.
    Result<void> write_object(const RewriteWalk& so_far, std::uint32_t number,
                              const Object& loaded) {
        const WalkRecord& record = so_far.order[number - 1];
        if (options.progress) {
            // Every object the file numbers is a bound of those the walk reaches.
            const std::uint64_t bound = fork.document.next_number - 1;
            options.progress(number, std::max<std::uint64_t>(bound, number));
        }
        if (packable(record)) {
            deferred.push_back(number);
            return {};
        }
        entries.set(number, XrefEntry::in_use(out.size(), 0));
        if (writing.encrypts(record.id.number)) {
            const Object object = crypt_object(loaded.renumber(so_far.numbers), *writing.handler,
                                               number, 0, false);
            write_indirect_object(number, 0, object, out);
        } else {
            write_indirect_renumbered(number, loaded, so_far.numbers, out);
        }
        return {};
    }

    Result<void> write_objects() {
        walk = FOLIONIX_TRY(walk_for_rewrite(
            fork, trailer, [this](const RewriteWalk& so_far, std::uint32_t number, const Object& object) {
                return write_object(so_far, number, object);
            }));
        if (walk.order.size() + 1 >= kNumberLimit) {
            return std::unexpected(Error::syntax("too many objects to save", 0));
        }
        next_number = static_cast<std::uint32_t>(walk.order.size() + 1);
        return {};
    }

    Result<void> write_object_streams() {
        ObjectStreamBatch batch;
        Bytes serialised;
        for (std::uint32_t number : deferred) {
            const WalkRecord& record = walk.order[number - 1];
            const SharedObject loaded =
                FOLIONIX_TRY(load_for_rewrite(fork, record.id.number, record.id.generation, false));
            serialised.clear();
            write_renumbered(*loaded, walk.numbers, serialised);
            if (batch.count > 0 && batch.data.size() + serialised.size() >= kObjectStreamMaxBytes) {
                FOLIONIX_TRY_VOID(batch.flush(next_number, fork, entries, out));
            }
            batch.header += std::to_string(number);
            batch.header += ' ';
            batch.header += std::to_string(batch.data.size());
            batch.header += ' ';
            batch.data.insert(batch.data.end(), serialised.begin(), serialised.end());
            batch.data.push_back('\n');
            entries.set(number, XrefEntry::compressed(next_number, batch.count));
            ++batch.count;
            if (batch.count >= kObjectStreamMaxMembers ||
                batch.data.size() >= kObjectStreamMaxBytes) {
                FOLIONIX_TRY_VOID(batch.flush(next_number, fork, entries, out));
            }
        }
        return batch.flush(next_number, fork, entries, out);
    }

    Dictionary new_trailer() const {
        Dictionary w;
        for (std::string_view key : {"Root", "Info", "Encrypt"}) {
            if (auto id = trailer.get_reference(key)) {
                if (auto found = walk.numbers.find(*id); found != walk.numbers.end()) {
                    w.set(key, ObjectId{found->second, 0});
                }
            }
        }
        if (const Object* encrypt = trailer.get("Encrypt"); encrypt && encrypt->as_dict()) {
            w.set("Encrypt", encrypt->clone());
        }
        if (const Object* id = trailer.get("ID")) {
            w.set("ID", id->clone());
        }
        for (const DictEntry& entry : trailer) {
            if (!is_regenerated_trailer_key(entry.key)) {
                w.set(entry.key, entry.value.renumber(walk.numbers));
            }
        }
        if (!writing.handler) {
            ensure_trailer_id(w, options.id_seed, fork.document.file_bytes->bytes());
        }
        return w;
    }

    void write_cross_reference(Dictionary w) {
        XrefEntries sorted = std::move(entries).sorted();
        if (options.object_streams) {
            write_xref_stream(out, 0, w, sorted, next_number);
            return;
        }
        w.set("Size", static_cast<std::int64_t>(next_number));
        const std::uint64_t xref_offset = out.size();
        write_xref_table(out, sorted, true);
        append(out, "trailer\n");
        w.write_to(out);
        write_file_end(out, xref_offset);
    }
};

}  // namespace

std::uint64_t full_rewrite_reserve(const Document& doc) {
    // A page, an image's dictionary or a font descriptor written out: its keys, values and
    // "n 0 obj … endobj" frame, and 20 bytes in the cross-reference table.
    constexpr std::uint64_t kPerChangedObject = 512;
    std::uint64_t total = doc.file_bytes->size() + 4096;
    for (const auto& change : doc.changes) {
        total += kPerChangedObject;
        if (const SharedObject& object = change.second.object)
            if (const Stream* stream = object->as_stream())
                total += stream->raw_data().size();
    }
    return total;
}

Result<Bytes> Document::write_full(const SaveOptions& options) const {
    if (decode_limit < kFullDecodeLimit) {
        return std::unexpected(Error::decode_limited_read_only());
    }
    Rewrite rewrite(fork(), options);
    Document& doc = rewrite.fork.document;
    doc.stamp_modification_date(options);
    give_catalog_a_page_tree(doc);
    rewrite.writing = writing_encryption(doc);
    rewrite.trailer = doc.trailer;

    Bytes& out = rewrite.out;
    // Most rewrites come out near the size they went in plus what was made since; reserving that
    // avoids growing (and copying) the output on the way.
    out.reserve(full_rewrite_reserve(doc));
    append(out, "%PDF-");
    append(out, header_version(doc.version, options.object_streams));
    out.push_back('\n');
    out.insert(out.end(), kBinaryComment.begin(), kBinaryComment.end());

    rewrite.closure = encryption_closure(rewrite.fork, rewrite.trailer);
    if (rewrite.writing.handler) {
        // Readers need the catalog before they can read object streams of an encrypted file.
        rewrite.excluded_catalog = rewrite.trailer.get_reference("Root");
    }

    FOLIONIX_TRY_VOID(rewrite.write_objects());
    if (options.object_streams) {
        FOLIONIX_TRY_VOID(rewrite.write_object_streams());
    }
    rewrite.write_cross_reference(rewrite.new_trailer());
    // The bytes outlive the save as the document's own file bytes, so what the reserve left
    // unused is given back before they are handed on.
    out.shrink_to_fit();
    return std::move(out);
}

}  // namespace folionix::cos

/*
 * Saves a document either by appending its changes to the unchanged file bytes or by rewriting it
 * whole. save and save_in_pieces share one test: appending needs an existing revision, unchanged
 * encryption and no demand for a rewrite. write_incremental_appendix builds the appended part,
 * namely changed objects, cross-reference section and trailer, with offsets that continue from the
 * original file; its callers join it to the file bytes or keep the two apart.
 */
#include "cos/incremental_save.hpp"

#include <string_view>

#include "base/numeric.hpp"
#include "cos/crypt_object.hpp"
#include "cos/trailer_id.hpp"
#include "cos/writer.hpp"
#include "cos/xref_writer.hpp"

namespace folionix::cos {

// The size must not fall below what the file declared: next_number 50 with Size 60 gives 60, with
// Size 40 gives 50. A whole real such as 60.0 counts too; 60.5 is ignored.
std::uint32_t update_size(std::uint32_t next_number, const Dictionary& trailer) {
    const Object* size = trailer.get("Size");
    std::optional<std::uint32_t> declared;
    if (size) {
        if (auto integer = size->as_integer()) {
            declared = static_cast<std::uint32_t>(*integer);
        } else if (auto real = size->as_real(); real && base::is_whole(*real)) {
            declared = static_cast<std::uint32_t>(base::saturating_i64(*real));
        }
    }
    return declared && *declared > next_number ? *declared : next_number;
}

Bytes write_incremental_update(const Document& document, const SaveOptions& options) {
    const Bytes appended = write_incremental_appendix(document, options);
    const ByteView file = document.file_bytes->bytes();
    Bytes result;
    result.reserve(file.size() + appended.size());
    result.insert(result.end(), file.begin(), file.end());
    result.insert(result.end(), appended.begin(), appended.end());
    return result;
}

// Needs at least one revision, which save and save_in_pieces check first, since it takes the last
// one. Working on a clone keeps the new date stamp out of the caller's document.
Bytes write_incremental_appendix(const Document& document, const SaveOptions& options) {
    Document copy = document.clone();
    copy.stamp_modification_date(options);
    const WritingEncryption writing = writing_encryption(copy);

    const ByteView file = copy.file_bytes->bytes();
    const bool line_break = file.empty() || (file.back() != '\n' && file.back() != '\r');
    const Revision& newest = copy.revisions->back();
    // Offsets already allow for the line break that is put in front of body at the very end: a
    // 1000-byte file without a final newline has base 1001, or 991 if offsets count from a header
    // at byte 10.
    std::uint64_t base = file.size() + (line_break ? 1 : 0);
    if (newest.relative_to_header) {
        // The file counts offsets from its header; the update must count the same way, or a
        // reader that found the older sections by that rule would miss the new one.
        base = base > copy.header_offset ? base - copy.header_offset : 0;
    }

    Bytes body;
    XrefEntries table;
    table.reserve(copy.changes.size() + 1);
    std::uint64_t written = 0;
    for (const auto& [number, slot] : copy.changes) {
        if (options.progress) options.progress(++written, copy.changes.size());
        if (slot.freed()) {
            table.emplace_back(number, XrefEntry::free(slot.generation));
            continue;
        }
        table.emplace_back(number, XrefEntry::in_use(base + body.size(), slot.generation));
        if (writing.encrypts(number)) {
            write_indirect_object(
                number, slot.generation,
                crypt_object(*slot.object, *writing.handler, number, slot.generation, false), body);
        } else {
            write_indirect_object(number, slot.generation, *slot.object, body);
        }
    }

    Dictionary trailer = copy.trailer;
    // An encrypted file keeps its ID as it stands, because the first string goes into its security
    // handler.
    if (!writing.handler) {
        ensure_trailer_id(trailer, options.id_seed, file);
    }
    trailer.set("Prev", static_cast<std::int64_t>(newest.offset));
    const std::uint32_t size = update_size(copy.next_number, copy.trailer);

    // The new section takes the same form as the newest one, stream or table.
    if (newest.is_stream) {
        write_xref_stream(body, base, trailer, table, size);
    } else {
        trailer.set("Size", static_cast<std::int64_t>(size));
        // Taken before the table is written, as it must point at the table's start.
        const std::uint64_t xref_offset = base + body.size();
        write_xref_table(body, table, false);
        append_text(body, "trailer\n");
        trailer.write_to(body);
        write_file_end(body, xref_offset);
    }

    if (line_break) {
        body.insert(body.begin(), '\n');
    }
    return body;
}

Bytes SavedPieces::joined() const {
    Bytes whole;
    whole.reserve(size());
    if (base) {
        const ByteView file = base->bytes();
        whole.insert(whole.end(), file.begin(), file.end());
    }
    whole.insert(whole.end(), appended.begin(), appended.end());
    return whole;
}

Result<SavedPieces> save_in_pieces(const Document& document, const SaveOptions& options) {
    if (document.decode_limit < kFullDecodeLimit) {
        return std::unexpected(Error::decode_limited_read_only());
    }
    // An update leaves the old bytes under their old keys, so changed encryption forces the full
    // rewrite. When appending, base is the document's own file buffer; after a rewrite it is null
    // and appended holds the whole file.
    if (!document.revisions->empty() && !document.encryption_changed &&
        !document.rewrite_required) {
        return SavedPieces{document.file_bytes, write_incremental_appendix(document, options)};
    }
    auto whole = document.write_full(options);
    if (!whole) return std::unexpected(std::move(whole).error());
    return SavedPieces{nullptr, std::move(*whole)};
}

Result<SharedBuffer> save_shared(const Document& document, const SaveOptions& options) {
    auto saved = save_in_pieces(document, options);
    if (!saved) return std::unexpected(std::move(saved).error());
    return make_pieced_buffer(std::move(saved->base), std::move(saved->appended));
}

Result<Bytes> Document::save(const SaveOptions& options) const {
    if (decode_limit < kFullDecodeLimit) {
        return std::unexpected(Error::decode_limited_read_only());
    }
    if (!revisions->empty() && !encryption_changed && !rewrite_required) {
        return write_incremental_update(*this, options);
    }
    return write_full(options);
}

}  // namespace folionix::cos

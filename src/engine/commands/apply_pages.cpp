// Page operations: each edit operation runs one page-organisation operation on the working copy.
#include <filesystem>
#include <memory>
#include <numeric>

#include <fmt/format.h>

#include "create/images_pdf.hpp"
#include "create/input_kind.hpp"
#include "engine/commands/apply_kinds.hpp"
#include "engine/output/organize_error.hpp"
#include "engine/session/engine.hpp"
#include "organize/delete_pages.hpp"
#include "organize/insert_pages.hpp"
#include "organize/page_box_edit.hpp"
#include "organize/page_copies.hpp"
#include "organize/page_order.hpp"
#include "organize/page_tree.hpp"

namespace folionix::engine {
namespace {

Result<void> organized(const organize::Result<void>& result) {
    if (!result)
        return std::unexpected(organize_error(result.error()));
    return {};
}

// The other file of an operation, opened for taking pages from it. A file that forbids
// assembling its pages is refused, as it is for combining.
Result<std::shared_ptr<const cos::Document>> other_document(std::string_view name,
                                                            const SharedBytes& bytes) {
    // The buffer is dereferenced just below, so a null one has to be refused here, under the
    // file's name.
    if (!bytes)
        return std::unexpected(Error::could_not_use(std::string(name)));
    auto opened = open_for_combine(cos::make_buffer(*bytes), std::nullopt);
    if (!opened) {
        // The file name goes in front of the reason, because an operation that takes pages from
        // another file involves two documents and the reason alone would not say which one failed.
        return std::unexpected(
            Error::could_not_use(fmt::format("{}: {}", name, opened.error().to_string())));
    }
    return std::make_shared<const cos::Document>(std::move(*opened));
}

// The name the inserted pages' bookmark takes: the file name without its extension.
std::string source_name(const std::string& file_name) {
    // Only the last extension goes: "report.pdf" gives "report" and "a.b.pdf" gives "a.b". A name
    // with no stem, such as one ending in a slash, is used whole so that the bookmark still gets
    // its text.
    const std::string stem = std::filesystem::path(file_name).stem().string();
    return stem.empty() ? file_name : stem;
}

// A file without a PDF header is a picture: it is stored in the document and shown on one new
// page of the size it asks for, filling it.
Result<void> insert_picture_page(cos::Document& document, const EditOp::InsertPagesFromFile& op) {
    // `op.bytes` must not be null here; the caller tests it before choosing this path.
    auto placed = create::image_file_to_pages(document, op.file_name, *op.bytes);
    if (!placed) return std::unexpected(Error::message(placed.error().display()));
    auto page = organize::insert_blank_page(document, op.at, placed->width, placed->height);
    if (!page) return std::unexpected(organize_error(page.error()));
    // PDF draws an image in a square one unit wide and high, so the matrix scales that square to
    // the page size. A 612 by 792 page gives "q 612.000 0 0 792.000 0 0 cm /Im0 Do Q", and q and Q
    // keep the scaling from outlasting the drawing.
    const std::string text =
        fmt::format("q {:.3f} 0 0 {:.3f} 0 0 cm /Im0 Do Q\n", placed->width, placed->height);
    const cos::ObjectId content = document.add_object(
        cos::Stream::new_flate({}, cos::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                 text.size())));
    // This is a copy of the new page's object. The changes below reach the document only through
    // `replace_object`, which puts the copy back under the same number and generation, so
    // references to the page still hold.
    cos::Object object = *document.get_object(page->number);
    cos::Dictionary* dict = object.as_dict();
    if (dict == nullptr) return std::unexpected(Error::could_not_use(op.file_name));
    // The key has to match the name the content stream draws, Im0; if only one of them changes,
    // the page no longer finds its picture.
    dict->set("Resources", cos::Dictionary{{"XObject", cos::Dictionary{{"Im0", placed->image}}}});
    dict->set("Contents", content);
    document.replace_object(page->number, page->generation, std::move(object));
    return {};
}

// Turns the requested change into the library's own variant. Anything that is neither a rectangle
// nor margins counts as removal, so a new alternative needs its own branch here or it would remove
// the box. Margins are passed in the order left, bottom, right, top.
organize::boxes::BoxChange box_change(const BoxChange& change) {
    if (const auto* rect = std::get_if<Rect>(&change.change)) {
        return organize::boxes::SetBox{{rect->x0, rect->y0, rect->x1, rect->y1}};
    }
    if (const auto* m = std::get_if<BoxChange::Margins>(&change.change)) {
        return organize::boxes::BoxMargins{m->left, m->bottom, m->right, m->top};
    }
    return organize::boxes::RemoveBox{};
}

}  // namespace

Result<void> apply_kind(cos::Document& document, const EditOp::RotatePages& op,
                        ChangeContext& context) {
    return organized(organize::rotate_pages(document, op.pages, op.degrees, context.page_ids));
}

Result<void> apply_kind(cos::Document& document, const EditOp::DeletePages& op, ChangeContext&) {
    return organized(organize::delete_pages(document, op.pages));
}

Result<void> apply_kind(cos::Document& document, const EditOp::MovePages& op, ChangeContext&) {
    return organized(organize::move_pages(document, op.pages, op.to));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ReversePages& op, ChangeContext&) {
    return organized(organize::reverse_pages(document, op.pages));
}

Result<void> apply_kind(cos::Document& document, const EditOp::InsertBlankPage& op,
                        ChangeContext&) {
    auto inserted = organize::insert_blank_page(document, op.at, op.width, op.height);
    if (!inserted)
        return std::unexpected(organize_error(inserted.error()));
    return {};
}

Result<void> apply_kind(cos::Document& document, const EditOp::DuplicatePages& op, ChangeContext&) {
    return organized(organize::duplicate_pages(document, op.pages, op.to));
}

Result<void> apply_kind(cos::Document& document, const EditOp::ReplacePages& op, ChangeContext&) {
    // Opened before any page is replaced, so a file that can't be used leaves the document as it
    // was.
    auto source = other_document(op.file_name, op.bytes);
    if (!source)
        return std::unexpected(std::move(source.error()));
    return organized(organize::replace_pages(document, op.pages, *source, op.source_pages));
}

Result<void> apply_kind(cos::Document& document, const EditOp::SetPageBoxes& op,
                        ChangeContext& context) {
    // ArtBox is the highest number accepted. The check comes before the cast below, which would
    // take any number.
    if (op.box_kind > static_cast<std::uint8_t>(organize::boxes::BoxKind::ArtBox)) {
        return std::unexpected(Error::message(fmt::format("there is no page box {}", op.box_kind)));
    }
    return organized(organize::boxes::set_page_boxes(
        document, op.pages, static_cast<organize::boxes::BoxKind>(op.box_kind),
        box_change(op.change), context.page_ids));
}

Result<void> apply_kind(cos::Document& document, const EditOp::InsertPagesFromFile& op,
                        ChangeContext& context) {
    // The null test must come first, since detection reads the bytes. A null buffer falls through
    // to `other_document`, which refuses it; input detected as anything but an image also goes
    // there, to be opened as a document.
    if (op.bytes && create::detect_input_kind(op.file_name, *op.bytes) == create::InputKind::Image)
        return insert_picture_page(document, op);
    auto source = other_document(op.file_name, op.bytes);
    if (!source)
        return std::unexpected(std::move(source.error()));
    std::vector<std::uint64_t> pages;
    // With no page list the whole file is taken, in its own order: a count of 3 gives the indices
    // 0, 1, 2. A list that is given is passed on as it stands, even when empty.
    if (op.pages) {
        pages = *op.pages;
    } else {
        // `source` is a result holding a shared pointer, so two dereferences reach the document;
        // the insertion below takes the pointer itself.
        auto count = organize::page_count(**source);
        if (!count)
            return std::unexpected(organize_error(count.error()));
        pages.resize(*count);
        std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    }
    auto inserted = organize::import::insert_pages_from(
        document, *source, source_name(op.file_name), pages, op.at, op.keep_field_names);
    if (!inserted)
        return std::unexpected(organize_error(inserted.error()));
    // Form fields that got a new name on the way in are reported through the context, and only
    // after the insertion has succeeded. The strings are moved out, so `inserted` no longer holds
    // usable names after the loop.
    for (organize::import::FieldRename& rename : inserted->field_renames) {
        context.renamed_fields.push_back(
            RenamedField{std::move(rename.old_name), std::move(rename.new_name)});
    }
    return {};
}

}  // namespace folionix::engine

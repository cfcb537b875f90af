#include "ui/files/attachments.hpp"

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "cos/text_string.hpp"
#include "organize/embedded_files.hpp"

namespace folionix::ui::files {

namespace {

// The document's embedded-file list, as stored; empty when it has none.
std::vector<organize::import::NameTreeEntry> embedded_file_list(const cos::Document& document) {
    std::vector<organize::import::NameTreeEntry> entries;
    const cos::Object* root = document.trailer.get("Root");
    if (root == nullptr) return entries;
    const cos::SharedObject catalog = document.resolve(*root);
    const cos::Dictionary* catalog_dict = annot::dictionary_of(*catalog);
    const cos::Object* names_value = catalog_dict ? catalog_dict->get("Names") : nullptr;
    if (names_value == nullptr) return entries;
    const cos::SharedObject names = document.resolve(*names_value);
    const cos::Dictionary* names_dict = annot::dictionary_of(*names);
    const cos::Object* tree = names_dict ? names_dict->get("EmbeddedFiles") : nullptr;
    if (tree != nullptr) organize::import::read_name_tree(document, *tree, entries);
    return entries;
}

// The file name a file specification gives: /UF, else /F, else `fallback`.
std::string spec_file_name(const cos::Document& document, const cos::Object& spec_value,
                           std::string fallback) {
    const cos::SharedObject spec = document.resolve(spec_value);
    if (const cos::String* text = spec->as_string()) return cos::decode_text_string(text->bytes);
    if (const cos::Dictionary* dict = annot::dictionary_of(*spec)) {
        for (const char* key : {"UF", "F"}) {
            if (auto name = annot::dict_get_text(document, *dict, key)) return *name;
        }
    }
    return fallback;
}

// The page's annotation element `index`, resolved; null when there is none.
cos::SharedObject page_annotation(const cos::Document& document,
                                  std::span<const engine::PageInfo> pages, std::uint64_t page,
                                  std::uint64_t index) {
    if (page >= pages.size()) return nullptr;
    const cos::Array annots = annot::page_annots(document, pages[page].id.number);
    if (index >= annots.size()) return nullptr;
    return document.resolve(annots[index]);
}

std::expected<cos::Bytes, std::string> embedded_bytes(const cos::Document& document,
                                                      const cos::Object& spec_value) {
    const cos::SharedObject spec = document.resolve(spec_value);
    const cos::Dictionary* dict = annot::dictionary_of(*spec);
    const cos::Object* ef_value = dict ? dict->get("EF") : nullptr;
    if (ef_value == nullptr)
        return std::unexpected(std::string("the file is not embedded in the document"));
    const cos::SharedObject ef = document.resolve(*ef_value);
    const cos::Dictionary* ef_dict = annot::dictionary_of(*ef);
    for (const char* key : {"UF", "F"}) {
        const cos::Object* file_value = ef_dict ? ef_dict->get(key) : nullptr;
        if (file_value == nullptr) continue;
        const cos::SharedObject file = document.resolve(*file_value);
        const cos::Stream* stream = file->as_stream();
        if (stream == nullptr) continue;
        auto bytes = stream->decode_strict();
        if (!bytes) return std::unexpected(bytes.error().to_string());
        return std::move(*bytes);
    }
    return std::unexpected(std::string("the file is not embedded in the document"));
}

}  // namespace

bool has_embedded_files(const cos::Document& document) {
    return !embedded_file_list(document).empty();
}

std::vector<AttachmentEntry> list_attachments(const cos::Document& document,
                                              std::span<const engine::PageInfo> pages) {
    std::vector<AttachmentEntry> list;
    for (const organize::import::NameTreeEntry& entry : embedded_file_list(document)) {
        AttachmentEntry attachment;
        attachment.key = entry.key;
        attachment.file_name =
            spec_file_name(document, entry.value, cos::decode_text_string(entry.key));
        const cos::SharedObject spec = document.resolve(entry.value);
        if (const cos::Dictionary* dict = annot::dictionary_of(*spec))
            attachment.description = annot::dict_get_text(document, *dict, "Desc");
        list.push_back(std::move(attachment));
    }
    for (std::uint64_t page = 0; page < pages.size(); ++page) {
        const cos::Array annots = annot::page_annots(document, pages[page].id.number);
        for (std::uint64_t index = 0; index < annots.size(); ++index) {
            const cos::SharedObject value = document.resolve(annots[index]);
            const cos::Dictionary* dict = annot::dictionary_of(*value);
            if (dict == nullptr || dict->get_name("Subtype") != "FileAttachment") continue;
            const cos::Object* spec = dict->get("FS");
            if (spec == nullptr) continue;
            AttachmentEntry attachment;
            attachment.page = page;
            attachment.annotation = index;
            attachment.file_name = spec_file_name(document, *spec, "attachment");
            attachment.description = annot::dict_get_text(document, *dict, "Contents");
            list.push_back(std::move(attachment));
        }
    }
    return list;
}

std::expected<cos::Bytes, std::string> read_attachment(const cos::Document& document,
                                                       std::span<const engine::PageInfo> pages,
                                                       const AttachmentEntry& entry) {
    if (entry.key) {
        for (const organize::import::NameTreeEntry& listed : embedded_file_list(document)) {
            if (listed.key == *entry.key) return embedded_bytes(document, listed.value);
        }
        return std::unexpected(std::string("the attachment is no longer in the document"));
    }
    const cos::SharedObject value =
        page_annotation(document, pages, entry.page, entry.annotation);
    const cos::Dictionary* dict = value ? annot::dictionary_of(*value) : nullptr;
    const cos::Object* spec = dict ? dict->get("FS") : nullptr;
    if (spec == nullptr || dict->get_name("Subtype") != "FileAttachment")
        return std::unexpected(std::string("the attachment is no longer in the document"));
    return embedded_bytes(document, *spec);
}

}  // namespace folionix::ui::files

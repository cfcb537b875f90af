#include "ui/files/attachments.hpp"

#include <map>

#include "annot/annot_store.hpp"
#include "annot/dict_values.hpp"
#include "cos/text_string.hpp"
#include "organize/embedded_files.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "render/attachment_extraction.hpp"
#include "ui/files/file_names.hpp"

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

}  // namespace

std::vector<AttachmentEntry> list_attachments(const cos::Document& document,
                                              std::span<const engine::PageInfo> pages) {
    std::vector<AttachmentEntry> list;
    std::map<std::string, std::uint64_t> seen;
    for (const organize::import::NameTreeEntry& entry : embedded_file_list(document)) {
        AttachmentEntry attachment;
        attachment.key = entry.key;
        attachment.occurrence = seen[entry.key]++;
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
        std::uint64_t seen = 0;
        for (const organize::import::NameTreeEntry& listed : embedded_file_list(document)) {
            if (listed.key == *entry.key && seen++ == entry.occurrence)
                return render::inspect::embedded_file_bytes(document, listed.value);
        }
        return std::unexpected(std::string("the attachment is no longer in the document"));
    }
    const cos::SharedObject value =
        page_annotation(document, pages, entry.page, entry.annotation);
    const cos::Dictionary* dict = value ? annot::dictionary_of(*value) : nullptr;
    const cos::Object* spec = dict ? dict->get("FS") : nullptr;
    if (spec == nullptr || dict->get_name("Subtype") != "FileAttachment")
        return std::unexpected(std::string("the attachment is no longer in the document"));
    return render::inspect::embedded_file_bytes(document, *spec);
}

std::expected<std::vector<jobs::OutputFile>, std::string> attachment_files(
    const cos::Document& document, std::span<const engine::PageInfo> pages) {
    std::vector<jobs::OutputFile> files;
    for (const AttachmentEntry& entry : list_attachments(document, pages)) {
        auto bytes = read_attachment(document, pages, entry);
        if (!bytes)
            return std::unexpected(
                i18n::fill_placeholders(i18n::tr("Couldn't read {name}: {e}"),
                                        {{"name", entry.file_name}, {"e", bytes.error()}}));
        files.push_back(
            {attachment_file_name(entry.file_name), cos::make_buffer(std::move(*bytes))});
    }
    return files;
}

}  // namespace folionix::ui::files

/*
 * Builds one StructureReport by running a fixed sequence of readers over a parsed document, each
 * adding its own part to the same report. The Info texts need only the trailer, so they are read
 * even when there is no catalog; the later stages need the catalog and are skipped without it.
 * Whatever a reader cannot resolve is left unset and the next one carries on. Attachments come
 * from the EmbeddedFiles name tree, one record per pair, and a pair whose file specification is
 * unreadable still gives a record under its key.
 */
#include "render/inspect_document.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "render/inspect_fonts.hpp"
#include "render/inspect_readers.hpp"
#include "render/inspect_stages.hpp"
#include "xfa/packets.hpp"

namespace folionix::render::inspect {

namespace {

// Compared byte for byte with the keys as stored, so a key spelled "title" is listed as a custom
// entry.
constexpr std::array<std::string_view, 9> kStandardInfoKeys{"Title",        "Author",  "Subject",
                                                            "Keywords",     "Creator", "Producer",
                                                            "CreationDate", "ModDate", "Trapped"};

void read_info(const cos::Document& document, StructureReport& report) {
    const auto info = entry_dict(document, document.trailer, "Info");
    if (!info)
        return;
    report.title = dict_text(document, *info, "Title");
    report.author = dict_text(document, *info, "Author");
    report.subject = dict_text(document, *info, "Subject");
    report.keywords = dict_text(document, *info, "Keywords");
    report.creator = dict_text(document, *info, "Creator");
    report.producer = dict_text(document, *info, "Producer");
    report.custom_info = custom_info_entries(document, *info);
}

bool is_tagged(const cos::Document& document, const cos::Dictionary& catalog) {
    const auto mark_info = entry_dict(document, catalog, "MarkInfo");
    if (!mark_info)
        return false;
    const cos::Object* marked = mark_info->get("Marked");
    // Taken as written: a reference to true does not count.
    return marked != nullptr && marked->as_bool() == true;
}

void read_names(const cos::Document& document, const cos::Dictionary& catalog,
                StructureReport& report) {
    const auto names = entry_dict(document, catalog, "Names");
    if (!names)
        return;
    if (const cos::Object* files = names->get("EmbeddedFiles")) {
        // A key listed twice names two files: each entry keeps which of them it is.
        std::map<std::string, std::uint64_t> seen;
        // The count starts at zero and is taken before it is raised: keys "a", "b", "a" get 0, 0
        // and 1. Keys that are not Strings all arrive empty, so they share one count.
        for (auto& [key, value] : name_tree_entries(document, *files)) {
            AttachmentOrigin origin{AttachmentOrigin::EmbeddedFile{key, seen[key]++}};
            report.attachments.push_back(read_attachment(document, key, value, std::move(origin)));
        }
    }
    // The presence of the entry is enough; its scripts are not walked. Stages only ever raise this
    // flag, so their order does not matter to it.
    if (names->get("JavaScript") != nullptr)
        report.has_javascript = true;
}

std::optional<std::int64_t> attachment_size(const cos::Document& document,
                                            const cos::Dictionary& spec) {
    const auto embedded = entry_dict(document, spec, "EF");
    if (!embedded)
        return std::nullopt;
    // The stream is looked for under F before UF, the reverse of the order read_attachment uses
    // for the name.
    const cos::Object* file = embedded->get("F");
    if (file == nullptr)
        file = embedded->get("UF");
    if (file == nullptr)
        return std::nullopt;
    const cos::SharedObject target = resolve_or_self(document, *file);
    const cos::Stream* stream = target->as_stream();
    if (stream == nullptr)
        return std::nullopt;
    // The size the file declares wins; without an integer Size the length of the stream's raw data
    // is used instead.
    if (const auto params = entry_dict(document, stream->dict, "Params")) {
        if (const cos::Object* size = params->get("Size"))
            if (const auto value = size->as_integer())
                return *value;
    }
    return static_cast<std::int64_t>(stream->raw_data().size());
}

}  // namespace

std::vector<std::pair<std::string, std::string>> custom_info_entries(const cos::Document& document,
                                                                     const cos::Dictionary& info) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const cos::DictEntry& entry : info) {
        // Counts the entries kept, not those looked at: standard keys, non-strings and blank texts
        // use up none of the limit.
        if (entries.size() >= kMaxCustomInfo)
            break;
        if (std::find(kStandardInfoKeys.begin(), kStandardInfoKeys.end(), entry.key) !=
            kStandardInfoKeys.end())
            continue;
        const cos::SharedObject value = resolve_or_self(document, entry.value);
        const cos::String* string = value->as_string();
        if (string == nullptr)
            continue;
        // Emptiness is tested after the trim, so a text that trims away to nothing is dropped too.
        std::string text = trim_text_once(decode_text(string->bytes));
        if (text.empty())
            continue;
        entries.emplace_back(utf8_text(entry.key), std::move(text));
    }
    return entries;
}

AttachmentInfo read_attachment(const cos::Document& document, std::string fallback_name,
                               const cos::Object& file_spec, AttachmentOrigin origin) {
    AttachmentInfo info;
    // Set before the specification is resolved, so that even a record with nothing but a fallback
    // name can be traced to its place in the document.
    info.origin = std::move(origin);
    const auto spec = resolve_dict(document, file_spec);
    if (!spec) {
        info.name = std::move(fallback_name);
        return info;
    }
    info.size = attachment_size(document, *spec);
    // UF, then F, then the caller's name: with no UF, an F of "a.txt" and a tree key of "k", the
    // name is "a.txt".
    auto name = dict_text(document, *spec, "UF");
    if (!name)
        name = dict_text(document, *spec, "F");
    info.name = name ? std::move(*name) : std::move(fallback_name);
    info.description = dict_text(document, *spec, "Desc");
    return info;
}

StructureReport inspect_document(const cos::Document& document, std::vector<PageEntry> pages,
                                 std::uint64_t file_size, const std::atomic<bool>* cancel) {
    StructureReport report;
    report.version = document.version;
    // The entries have to be in the report before read_page_labels runs, since that stage relabels
    // them.
    report.pages = std::move(pages);
    report.file_size = file_size;
    report.encrypted = document.read_handler != nullptr;
    read_info(document, report);
    // The context keeps references to this list and to the document, so the list is declared first
    // and outlives it.
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    const InspectContext context(document, page_list, cancel);
    const auto& catalog = context.catalog();
    if (!catalog)
        return report;
    report.tagged = is_tagged(document, *catalog);
    read_page_labels(context, report);
    read_outline(context, report);
    read_annotations(context, report);
    // A pass cancelled during the annotations ends here, before the remaining stages start. Past
    // this point the flag only shortens the page loops that test it, such as the one in
    // document_fonts.
    if (context.cancelled())
        return report;
    read_transitions(context, report);
    read_fields(context, report);
    report.xfa_dynamic = xfa::dynamic_form(document);
    read_layers(context, report);
    report.fonts = document_fonts(document, page_list, cancel);
    read_names(document, *catalog, report);
    // OpenAction may also be a destination array, which is no dictionary and so is passed over
    // here.
    if (const auto open_action = entry_dict(document, *catalog, "OpenAction")) {
        if (dict_name(document, *open_action, "S") == "JavaScript")
            report.has_javascript = true;
    }
    return report;
}

StructureReport inspect_layers(const cos::Document& document) {
    StructureReport report;
    const auto root = document.root_id();
    // This overload takes the catalog itself, so no page list or InspectContext is built; a
    // document without a root id hands it no catalog.
    read_layers(document, root ? resolve_dict(document, cos::Object(*root)) : std::nullopt, report);
    return report;
}

}  // namespace folionix::render::inspect

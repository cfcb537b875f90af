#include "render/inspect_document.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "render/inspect_fonts.hpp"
#include "render/inspect_readers.hpp"
#include "xfa/packets.hpp"

namespace folionix::render::inspect {

namespace {

constexpr std::array<std::string_view, 9> kStandardInfoKeys{"Title",        "Author",  "Subject",
                                                            "Keywords",     "Creator", "Producer",
                                                            "CreationDate", "ModDate", "Trapped"};

bool is_javascript_action(const cos::Document& document, const cos::Object& action) {
    const auto dict = resolve_dict(document, action);
    return dict && dict_name(document, *dict, "S") == "JavaScript";
}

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

// Links that run scripts, and the attachments of file-attachment comments, page by page.
void read_annotations(const cos::Document& document, const std::vector<pages::Page>& pages,
                      StructureReport& report) {
    std::set<cos::ObjectId> visited;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (!visited.insert(pages[index].id).second)
            continue;
        const cos::Object* annots_entry = pages[index].dict.get("Annots");
        if (annots_entry == nullptr)
            continue;
        const cos::SharedObject annots = resolve_or_self(document, *annots_entry);
        const cos::Array* array = annots->as_array();
        if (array == nullptr)
            continue;
        for (std::size_t k = 0; k < array->size(); ++k) {
            const auto annot = resolve_dict(document, (*array)[k]);
            if (!annot)
                continue;
            const auto subtype = dict_name(document, *annot, "Subtype");
            if (!subtype)
                continue;
            if (*subtype == "Link" && annot->get("Rect") != nullptr &&
                annot->get("Dest") == nullptr) {
                if (const cos::Object* action = annot->get("A");
                    action != nullptr && is_javascript_action(document, *action))
                    report.has_javascript = true;
            } else if (*subtype == "Widget") {
                // A field's widget in the page but not under the form's Fields still acts.
                const bool is_field = annot->get("FT") != nullptr || annot->get("T") != nullptr ||
                                      annot->get("Parent") != nullptr;
                if (is_field && (*array)[k].as_reference() &&
                    (annot->get("A") != nullptr || annot->get("AA") != nullptr))
                    report.has_javascript = true;
            } else if (*subtype == "FileAttachment") {
                const cos::Object* spec = annot->get("FS");
                if (spec == nullptr)
                    continue;
                std::string fallback =
                    dict_text(document, *annot, "Contents").value_or("attachment");
                report.attachments.push_back(
                    read_attachment(document, std::move(fallback), *spec,
                                    AttachmentOrigin{AttachmentOrigin::Annotation{index, k}}));
            }
        }
    }
}

// Whether a field of the form, or one of its widgets, carries an action.
bool fields_have_actions(const cos::Document& document, const cos::Dictionary& catalog) {
    const auto acro_form = entry_dict(document, catalog, "AcroForm");
    const cos::Object* fields_entry = acro_form ? acro_form->get("Fields") : nullptr;
    if (fields_entry == nullptr)
        return false;
    const cos::SharedObject fields = resolve_or_self(document, *fields_entry);
    const cos::Array* roots = fields->as_array();
    if (roots == nullptr)
        return false;
    std::set<cos::ObjectId> visited;
    std::vector<std::pair<cos::Object, int>> stack;
    for (auto it = roots->rbegin(); it != roots->rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        auto [node, depth] = std::move(stack.back());
        stack.pop_back();
        if (depth > kMaxFieldDepth)
            continue;
        if (const auto id = node.as_reference()) {
            if (!visited.insert(*id).second)
                continue;
        }
        const auto dict = resolve_dict(document, node);
        if (!dict)
            continue;
        if (dict->get("A") != nullptr || dict->get("AA") != nullptr)
            return true;
        const cos::Object* kids_entry = dict->get("Kids");
        if (kids_entry == nullptr)
            continue;
        const cos::SharedObject kids = resolve_or_self(document, *kids_entry);
        if (const cos::Array* array = kids->as_array())
            for (auto it = array->rbegin(); it != array->rend(); ++it)
                stack.emplace_back(*it, depth + 1);
    }
    return false;
}

void read_names(const cos::Document& document, const cos::Dictionary& catalog,
                StructureReport& report) {
    const auto names = entry_dict(document, catalog, "Names");
    if (!names)
        return;
    if (const auto files = entry_dict(document, *names, "EmbeddedFiles")) {
        for (auto& [key, value] : name_tree_entries(document, *files)) {
            AttachmentOrigin origin{AttachmentOrigin::EmbeddedFile{key}};
            report.attachments.push_back(read_attachment(document, key, value, std::move(origin)));
        }
    }
    if (names->get("JavaScript") != nullptr)
        report.has_javascript = true;
}

void walk_name_tree(const cos::Document& document, const cos::Dictionary& node, int depth,
                    std::set<const void*>& visited_nodes, std::set<cos::ObjectId>& visited_ids,
                    std::vector<std::pair<std::string, cos::Object>>& out) {
    if (depth > kMaxNameTreeDepth)
        return;
    if (const cos::Object* names_entry = node.get("Names")) {
        const cos::SharedObject names = resolve_or_self(document, *names_entry);
        if (const cos::Array* array = names->as_array()) {
            for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                const cos::SharedObject key = resolve_or_self(document, (*array)[i]);
                const cos::String* text = key->as_string();
                if (text == nullptr)
                    continue;
                out.emplace_back(cos::decode_text_string(text->bytes), (*array)[i + 1]);
            }
        }
    }
    const cos::Object* kids_entry = node.get("Kids");
    if (kids_entry == nullptr)
        return;
    const cos::SharedObject kids = resolve_or_self(document, *kids_entry);
    const cos::Array* array = kids->as_array();
    if (array == nullptr)
        return;
    for (const cos::Object& kid : *array) {
        // Each node once, however it is reached: a cycle ends here.
        if (const auto id = kid.as_reference()) {
            if (!visited_ids.insert(*id).second)
                continue;
        } else if (!visited_nodes.insert(&kid).second) {
            continue;
        }
        if (const auto child = resolve_dict(document, kid))
            walk_name_tree(document, *child, depth + 1, visited_nodes, visited_ids, out);
    }
}

std::optional<std::int64_t> attachment_size(const cos::Document& document,
                                            const cos::Dictionary& spec) {
    const auto embedded = entry_dict(document, spec, "EF");
    if (!embedded)
        return std::nullopt;
    const cos::Object* file = embedded->get("F");
    if (file == nullptr)
        file = embedded->get("UF");
    if (file == nullptr)
        return std::nullopt;
    const cos::SharedObject target = resolve_or_self(document, *file);
    const cos::Stream* stream = target->as_stream();
    if (stream == nullptr)
        return std::nullopt;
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
        if (entries.size() >= kMaxCustomInfo)
            break;
        if (std::find(kStandardInfoKeys.begin(), kStandardInfoKeys.end(), entry.key) !=
            kStandardInfoKeys.end())
            continue;
        const cos::SharedObject value = resolve_or_self(document, entry.value);
        const cos::String* string = value->as_string();
        if (string == nullptr)
            continue;
        std::string text = trim_text_once(cos::decode_text_string(string->bytes));
        if (text.empty())
            continue;
        entries.emplace_back(utf8_text(entry.key), std::move(text));
    }
    return entries;
}

std::vector<std::pair<std::string, cos::Object>> name_tree_entries(const cos::Document& document,
                                                                   const cos::Dictionary& root) {
    std::vector<std::pair<std::string, cos::Object>> out;
    std::set<const void*> visited_nodes;
    std::set<cos::ObjectId> visited_ids;
    walk_name_tree(document, root, 0, visited_nodes, visited_ids, out);
    return out;
}

AttachmentInfo read_attachment(const cos::Document& document, std::string fallback_name,
                               const cos::Object& file_spec, AttachmentOrigin origin) {
    AttachmentInfo info;
    info.origin = std::move(origin);
    const auto spec = resolve_dict(document, file_spec);
    if (!spec) {
        info.name = std::move(fallback_name);
        return info;
    }
    info.size = attachment_size(document, *spec);
    auto name = dict_text(document, *spec, "UF");
    if (!name)
        name = dict_text(document, *spec, "F");
    info.name = name ? std::move(*name) : std::move(fallback_name);
    info.description = dict_text(document, *spec, "Desc");
    return info;
}

StructureReport inspect_document(const cos::Document& document, std::vector<PageEntry> pages,
                                 std::uint64_t file_size) {
    StructureReport report;
    report.version = document.version;
    report.pages = std::move(pages);
    report.file_size = file_size;
    report.encrypted = document.read_handler != nullptr;
    read_info(document, report);
    const auto root = document.root_id();
    const auto catalog = root ? resolve_dict(document, cos::Object(*root)) : std::nullopt;
    if (!catalog)
        return report;
    report.tagged = is_tagged(document, *catalog);
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    read_annotations(document, page_list, report);
    if (fields_have_actions(document, *catalog))
        report.has_javascript = true;
    report.xfa_dynamic = xfa::dynamic_form(document);
    report.fonts = document_fonts(document, page_list);
    read_names(document, *catalog, report);
    if (const auto open_action = entry_dict(document, *catalog, "OpenAction")) {
        if (dict_name(document, *open_action, "S") == "JavaScript")
            report.has_javascript = true;
    }
    return report;
}

}  // namespace folionix::render::inspect

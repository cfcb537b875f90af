#include "ui/dialogs/properties_facts.hpp"

#include <set>

#include "cos/bulk_reading.hpp"
#include "engine/document/document_facts.hpp"
#include "organize/embedded_files.hpp"
#include "organize/info_entries.hpp"
#include "pages/page.hpp"

namespace folionix::ui::dialogs {

namespace {

std::optional<cos::Dictionary> facts_dict(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* entry = dict.get(key);
    return entry != nullptr ? document.resolve_dict(*entry) : std::nullopt;
}

// A subset font's name starts with six capitals and a plus sign.
bool props_subset_name(std::string_view name) {
    if (name.size() < 7 || name[6] != '+')
        return false;
    for (std::size_t i = 0; i < 6; ++i) {
        if (name[i] < 'A' || name[i] > 'Z')
            return false;
    }
    return true;
}

bool props_has_font_file(const cos::Document& document, const cos::Dictionary& font) {
    const auto descriptor = facts_dict(document, font, "FontDescriptor");
    if (!descriptor)
        return false;
    return descriptor->get("FontFile") != nullptr || descriptor->get("FontFile2") != nullptr ||
           descriptor->get("FontFile3") != nullptr;
}

FontFacts props_font_facts(const cos::Document& document, const cos::Dictionary& font) {
    FontFacts facts;
    facts.name = std::string(font.get_name("BaseFont").value_or(""));
    facts.subtype = std::string(font.get_name("Subtype").value_or(""));
    if (const auto encoding = font.get_name("Encoding")) {
        facts.encoding = std::string(*encoding);
    } else if (const auto dict = facts_dict(document, font, "Encoding")) {
        if (const auto base = dict->get_name("BaseEncoding"))
            facts.encoding = std::string(*base);
    }
    facts.embedded = props_has_font_file(document, font);
    // A composite font's program lives with its descendant.
    if (!facts.embedded && facts.subtype == "Type0") {
        const cos::Object* kids = font.get("DescendantFonts");
        const auto list = kids != nullptr ? document.resolve(*kids) : nullptr;
        const cos::Array* array = list ? list->as_array() : nullptr;
        if (array != nullptr && !array->empty()) {
            if (const auto descendant = document.resolve_dict((*array)[0]))
                facts.embedded = props_has_font_file(document, *descendant);
        }
    }
    // Type 3 glyphs are drawn by the document itself.
    if (facts.subtype == "Type3")
        facts.embedded = true;
    facts.subset = facts.embedded && props_subset_name(facts.name);
    return facts;
}

bool props_is_tagged(const cos::Document& document, const cos::Dictionary& catalog) {
    if (const auto mark_info = facts_dict(document, catalog, "MarkInfo")) {
        const cos::Object* marked = mark_info->get("Marked");
        if (marked != nullptr) {
            if (const auto value = document.resolve(*marked)->as_bool())
                return *value;
        }
    }
    return false;
}

bool props_has_document_scripts(const cos::Document& document, const cos::Dictionary& catalog) {
    if (const auto names = facts_dict(document, catalog, "Names")) {
        if (names->get("JavaScript") != nullptr)
            return true;
    }
    if (const auto action = facts_dict(document, catalog, "OpenAction")) {
        return action->get_name("S") == std::optional<std::string_view>("JavaScript");
    }
    return false;
}

std::uint64_t props_attachment_count(const cos::Document& document, const cos::Dictionary& catalog) {
    const auto names = facts_dict(document, catalog, "Names");
    const cos::Object* tree = names ? names->get("EmbeddedFiles") : nullptr;
    if (tree == nullptr)
        return 0;
    std::vector<folionix::organize::import::NameTreeEntry> entries;
    folionix::organize::import::read_name_tree(document, *tree, entries);
    return entries.size();
}

}  // namespace

std::vector<FontFacts> page_fonts(const cos::Document& document) {
    std::vector<FontFacts> fonts;
    std::set<cos::ObjectId> seen_ids;
    std::size_t walked = 0;
    for (const folionix::pages::Page& page : folionix::pages::catalog_pages(document)) {
        if (++walked > max_font_pages || fonts.size() >= max_listed_fonts)
            break;
        const auto resources = facts_dict(document, page.dict, "Resources");
        const auto font_dict = resources ? facts_dict(document, *resources, "Font") : std::nullopt;
        if (!font_dict)
            continue;
        for (const auto& [key, value] : *font_dict) {
            if (const auto id = value.as_reference()) {
                if (!seen_ids.insert(*id).second)
                    continue;
            }
            const auto font = document.resolve_dict(value);
            if (!font)
                continue;
            fonts.push_back(props_font_facts(document, *font));
            if (fonts.size() >= max_listed_fonts)
                break;
        }
    }
    return fonts;
}

DocumentFacts read_document_facts(const engine::OpenDocument& doc) {
    DocumentFacts facts;
    facts.document_id = doc.id;
    facts.revision = doc.revision();
    facts.file_size = doc.file_bytes ? doc.file_bytes->size() : 0;
    for (const engine::PageInfo& page : doc.pages)
        facts.page_sizes.emplace_back(page.width, page.height);
    facts.layers = doc.layer_set.layers.size();
    if (!doc.document)
        return facts;
    const cos::Document& document = *doc.document;
    facts.version = document.version;
    const engine::ContentFacts content = engine::content_facts(doc);
    facts.comments = content.comments;
    facts.form_fields = content.form_fields;
    facts.fonts = page_fonts(document);
    facts.title = folionix::organize::info_string(document, "Title");
    facts.author = folionix::organize::info_string(document, "Author");
    facts.subject = folionix::organize::info_string(document, "Subject");
    facts.keywords = folionix::organize::info_string(document, "Keywords");
    facts.creator = folionix::organize::info_string(document, "Creator");
    facts.producer = folionix::organize::info_string(document, "Producer");
    facts.revisions = cos::revision_ends(document).size();
    if (const auto root = document.root_id()) {
        if (const auto catalog = document.resolve_dict(cos::Object(*root))) {
            facts.tagged = props_is_tagged(document, *catalog);
            facts.has_javascript = props_has_document_scripts(document, *catalog);
            facts.attachments = props_attachment_count(document, *catalog);
        }
    }
    return facts;
}

}  // namespace folionix::ui::dialogs

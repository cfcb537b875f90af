#include "preflight/document_access.hpp"

#include <unordered_set>

#include "base/utf8.hpp"
#include "cos/bulk_reading.hpp"
#include "content/parse.hpp"
#include "pages/page.hpp"

namespace folionix::preflight {
namespace {

constexpr std::uint64_t kMetadataLimit = 8u << 20;
constexpr std::uint64_t kStreamLimit = 1ull << 30;
constexpr std::size_t kMaxCharProcDepth = 8;

struct IdHash {
    std::size_t operator()(const cos::ObjectId& id) const {
        return std::hash<std::uint64_t>()((std::uint64_t{id.number} << 16) | id.generation);
    }
};
using IdSet = std::unordered_set<cos::ObjectId, IdHash>;


void add_content_refs(const cos::Document& document, const cos::Object* contents, IdSet& set) {
    if (contents == nullptr) return;
    const auto add = [&](const cos::Array& items) {
        for (const cos::Object& item : items)
            if (const auto id = item.as_reference()) set.insert(*id);
    };
    if (const cos::Array* items = contents->as_array()) return add(*items);
    if (const auto id = contents->as_reference()) {
        const cos::SharedObject target = document.get_object(id->number);
        if (const cos::Array* items = target->as_array()) return add(*items);
        set.insert(*id);
    }
}

void collect_char_procs(const cos::Document& document, const cos::Dictionary& dict,
                        std::size_t depth, IdSet& set);

void visit_char_proc_value(const cos::Document& document, const cos::Object& value,
                           std::size_t depth, IdSet& set) {
    if (depth > kMaxCharProcDepth) return;
    if (const cos::Array* items = value.as_array()) {
        for (const cos::Object& item : *items) visit_char_proc_value(document, item, depth + 1, set);
    } else if (const cos::Dictionary* dict = value.as_dict()) {
        collect_char_procs(document, *dict, depth, set);
    }
}

void collect_char_procs(const cos::Document& document, const cos::Dictionary& dict,
                        std::size_t depth, IdSet& set) {
    if (dict.get_name("Subtype") == "Type3") {
        const cos::SharedObject procs = resolved(document, dict.get("CharProcs"));
        if (const cos::Dictionary* glyphs = dictionary_like(*procs))
            for (const cos::DictEntry& entry : *glyphs)
                if (const auto id = entry.value.as_reference()) set.insert(*id);
    }
    for (const cos::DictEntry& entry : dict) visit_char_proc_value(document, entry.value, depth + 1, set);
}

void note_default_spaces(const cos::Document& document, const cos::Dictionary& dict,
                         ColourUsage& usage) {
    const cos::SharedObject spaces = resolved(document, dict.get("ColorSpace"));
    const cos::Dictionary* names = dictionary_like(*spaces);
    if (names == nullptr || names->empty()) return;
    if (names->contains_key("DefaultRGB")) usage.default_rgb = true;
    if (names->contains_key("DefaultCMYK")) usage.default_cmyk = true;
}

void scan_content(const cos::Stream& stream, ColourUsage& usage) {
    const auto bytes = stream.decode(kStreamLimit);
    if (!bytes) return;
    for (const content::Operation& operation : content::parse(*bytes).operations) {
        const std::string_view op = operation.op;
        if (op == "g" || op == "G") {
            usage.gray = true;
        } else if (op == "rg" || op == "RG") {
            usage.rgb = true;
        } else if (op == "k" || op == "K") {
            usage.cmyk = true;
        } else if (op == "cs" || op == "CS") {
            if (!operation.operands.empty())
                if (const auto name = operation.operands.front().as_name())
                    device_colour_space(*name, false, usage);
        } else if (operation.inline_image) {
            const cos::Dictionary& image = operation.inline_image->dict;
            const cos::Object* space = image.get("CS");
            if (space == nullptr) space = image.get("ColorSpace");
            if (space == nullptr) continue;
            if (const auto name = space->as_name()) {
                device_colour_space(*name, true, usage);
            } else if (const cos::Array* indexed = space->as_array(); indexed && indexed->size() >= 2) {
                const auto kind = (*indexed)[0].as_name();
                const auto base = (*indexed)[1].as_name();
                if (kind && (*kind == "Indexed" || *kind == "I") && base)
                    device_colour_space(*base, true, usage);
            }
        }
    }
}

}  // namespace

const cos::Dictionary* dictionary_like(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) return dict;
    if (const cos::Stream* stream = object.as_stream()) return &stream->dict;
    return nullptr;
}

cos::SharedObject resolved(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return std::make_shared<cos::Object>();
    if (const auto id = value->as_reference()) return document.get_object(id->number);
    return std::make_shared<cos::Object>(*value);
}

cos::Dictionary catalog_dict(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    if (root == nullptr || !root->as_reference()) return {};
    const cos::SharedObject catalog = document.get_object(root->as_reference()->number);
    const cos::Dictionary* dict = dictionary_like(*catalog);
    return dict ? *dict : cos::Dictionary{};
}

std::optional<std::string> metadata_text(const cos::Document& document) {
    const cos::Dictionary catalog = catalog_dict(document);
    const cos::SharedObject metadata = resolved(document, catalog.get("Metadata"));
    const cos::Stream* stream = metadata->as_stream();
    if (stream == nullptr) return std::nullopt;
    const auto bytes = stream->decode(kMetadataLimit);
    if (!bytes) return std::nullopt;
    return base::to_valid_utf8(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::vector<std::pair<cos::ObjectId, cos::SharedObject>> all_objects(const cos::Document& document) {
    std::vector<std::pair<cos::ObjectId, cos::SharedObject>> out;
    for (const std::uint32_t number : cos::object_numbers(document))
        out.emplace_back(cos::ObjectId{number, document.generation_of(number)},
                         document.get_object(number));
    return out;
}

void device_colour_space(std::string_view name, bool abbreviations, ColourUsage& usage) {
    if (name == "DeviceGray" || (abbreviations && name == "G"))
        usage.gray = true;
    else if (name == "DeviceRGB" || (abbreviations && name == "RGB"))
        usage.rgb = true;
    else if (name == "DeviceCMYK" || (abbreviations && name == "CMYK"))
        usage.cmyk = true;
}

ColourUsage colour_usage(const cos::Document& document,
                         const std::vector<std::pair<cos::ObjectId, cos::SharedObject>>& objects) {
    IdSet content;
    for (const pages::Page& page : pages::catalog_pages(document))
        add_content_refs(document, page.dict.get("Contents"), content);
    for (const auto& [id, object] : objects)
        if (const cos::Dictionary* dict = dictionary_like(*object))
            collect_char_procs(document, *dict, 0, content);

    ColourUsage usage;
    for (const auto& [id, object] : objects) {
        const cos::Dictionary* dict = dictionary_like(*object);
        if (dict == nullptr) continue;
        const cos::SharedObject resources = resolved(document, dict->get("Resources"));
        note_default_spaces(document, *dict, usage);
        if (const cos::Dictionary* own = dictionary_like(*resources)) note_default_spaces(document, *own, usage);
        // An indexed space over a device space paints in that device space too.
        const cos::SharedObject space = resolved(document, dict->get("ColorSpace"));
        if (const auto name = space->as_name()) {
            device_colour_space(*name, false, usage);
        } else if (const cos::Array* indexed = space->as_array(); indexed && indexed->size() >= 2 &&
                                                                  (*indexed)[0].as_name() == "Indexed") {
            const cos::SharedObject base_space = resolved(document, &(*indexed)[1]);
            if (const auto base = base_space->as_name()) device_colour_space(*base, false, usage);
        }
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr || (usage.gray && usage.rgb && usage.cmyk)) continue;
        const cos::Object* subtype = dict->get("Subtype");
        const auto subtype_name = subtype ? subtype->as_name() : std::nullopt;
        const bool is_content =
            content.contains(id) || subtype_name == "Form" ||
            (!subtype_name && dict->contains_key("BBox") && !dict->contains_key("ShadingType"));
        if (is_content) scan_content(*stream, usage);
    }
    return usage;
}

PdfaOutputIntent pdfa_output_intent(const cos::Document& document) {
    const cos::Dictionary catalog = catalog_dict(document);
    const cos::SharedObject intents = resolved(document, catalog.get("OutputIntents"));
    const cos::Array* list = intents->as_array();
    if (list == nullptr) return NoOutputIntent{};
    for (const cos::Object& item : *list) {
        const cos::SharedObject intent = resolved(document, &item);
        const cos::Dictionary* dict = dictionary_like(*intent);
        if (dict == nullptr || dict->get_name("S") != "GTS_PDFA1") continue;
        const cos::Object* profile_entry = dict->get("DestOutputProfile");
        if (profile_entry == nullptr) continue;
        const cos::SharedObject profile = resolved(document, profile_entry);
        const cos::Stream* stream = profile->as_stream();
        if (stream == nullptr) return UndeterminedProfile{};
        if (const cos::Object* n = stream->dict.get("N"))
            if (const auto count = n->as_whole_number()) return *count;
        const auto bytes = stream->decode(kStreamLimit);
        if (!bytes || bytes->size() < 20) return UndeterminedProfile{};
        const std::string_view space(reinterpret_cast<const char*>(bytes->data()) + 16, 4);
        if (space == "CMYK") return std::int64_t{4};
        if (space == "RGB ") return std::int64_t{3};
        if (space == "GRAY") return std::int64_t{1};
        return UndeterminedProfile{};
    }
    return NoOutputIntent{};
}

}  // namespace folionix::preflight

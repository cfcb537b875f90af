#include "preflight/fixes.hpp"

#include <algorithm>
#include <array>

#include "cos/text_string.hpp"
#include "pages/page.hpp"
#include "preflight/document_access.hpp"
#include "preflight/icc.hpp"
#include "preflight/rule_names.hpp"
#include "preflight/xmp.hpp"

namespace folionix::preflight {
namespace {

// Invisible, Hidden, NoView and ToggleNoView go; Print is set.
constexpr std::int64_t kClearedFlags = 1 | 2 | 32 | 256;
constexpr std::int64_t kPrintFlag = 4;

// A copy of an object's dictionary, or NotDictionary for it.
std::expected<cos::Object, cos::Error> fetched(const cos::Document& document, cos::ObjectId id) {
    cos::Object object = *document.get_object(id.number);
    if (dictionary_like(object) == nullptr) return std::unexpected(cos::Error::not_dictionary(id));
    return object;
}

cos::Dictionary& dictionary_of(cos::Object& object) {
    return object.as_stream() ? object.as_stream()->dict : *object.as_dict();
}

// Removes forbidden actions written inline anywhere inside `value`: a dictionary loses the
// entry, an array keeps the place as null (a /Next list, say). True when something went.
bool drop_inline_actions(cos::Object& value, int depth = 0) {
    if (depth >= kInlineDepthLimit) return false;
    const auto forbidden = [](const cos::Object& item) {
        const cos::Dictionary* dict = item.as_dict();
        return dict != nullptr && is_forbidden_action_dictionary(*dict);
    };
    bool changed = false;
    const auto in_dictionary = [&](cos::Dictionary& dict) {
        std::vector<cos::DictEntry>& entries = dict.entries();
        const auto before = entries.size();
        std::erase_if(entries, [&](const cos::DictEntry& entry) { return forbidden(entry.value); });
        changed = changed || entries.size() != before;
        for (cos::DictEntry& entry : entries) changed = drop_inline_actions(entry.value, depth + 1) || changed;
    };
    if (cos::Dictionary* dict = value.as_dict()) {
        in_dictionary(*dict);
    } else if (cos::Stream* stream = value.as_stream()) {
        in_dictionary(stream->dict);
    } else if (cos::Array* array = value.as_array()) {
        for (cos::Object& item : *array) {
            if (forbidden(item)) {
                item = cos::Object();
                changed = true;
            } else {
                changed = drop_inline_actions(item, depth + 1) || changed;
            }
        }
    }
    return changed;
}

// The findings the identification packet itself answers: no metadata, no or another PDF/A
// identification, a metadata title that differs from the information dictionary's.
bool answered_by_identification(const Issue& issue) {
    return issue.clause == "6.6.2.1" || issue.clause == "6.6.4" || issue.clause == "6.6.3";
}

void add_srgb_intent(cos::Document& document, cos::Dictionary& catalog) {
    const icc::Bytes profile = icc::srgb_profile();
    const cos::ObjectId stream = add_object(document, cos::Stream::new_flate(
        cos::Dictionary{{"N", cos::Object(std::int64_t{3})}}, cos::ByteView(profile.data(), profile.size())));
    cos::Dictionary intent{{"Type", cos::Object::name("OutputIntent")},
                           {"S", cos::Object::name("GTS_PDFA1")},
                           {"OutputConditionIdentifier", cos::Object(cos::text_string("sRGB IEC61966-2.1"))},
                           {"Info", cos::Object(cos::text_string("sRGB IEC61966-2.1"))},
                           {"DestOutputProfile", stream}};
    cos::Array intents;
    const cos::SharedObject old_intents = resolved(document, catalog.get("OutputIntents"));
    if (const cos::Array* old = old_intents->as_array()) intents = *old;
    intents.push_back(std::move(intent));
    catalog.set("OutputIntents", std::move(intents));
}

std::expected<void, cos::Error> drop_from_pages(cos::Document& document,
                                                const std::vector<pages::Page>& pages, cos::ObjectId id) {
    for (const pages::Page& page : pages) {
        // The page as stored now: an earlier removal from the same page must stay removed.
        const cos::SharedObject current = document.get_object(page.id.number);
        const cos::Dictionary* page_dict = dictionary_like(*current);
        if (page_dict == nullptr) continue;
        const cos::SharedObject annots = resolved(document, page_dict->get("Annots"));
        const cos::Array* list = annots->as_array();
        if (list == nullptr) continue;
        cos::Array kept;
        for (const cos::Object& item : *list)
            if (item.as_reference() != id) kept.push_back(item);
        if (kept.size() == list->size()) continue;
        auto object = fetched(document, page.id);
        if (!object) return std::unexpected(object.error());
        dictionary_of(*object).set("Annots", std::move(kept));
        set_object(document, page.id.number, page.id.generation, std::move(*object));
    }
    return {};
}

// Annotations and fields lose their additional and forbidden actions; annotations other than
// pop-ups print and show.
void fix_annotation(cos::Document& document, cos::ObjectId id, const cos::Object& object) {
    cos::Object copy = object;
    cos::Dictionary& dict = dictionary_of(copy);
    bool changed = dict.remove("AA").has_value();
    if (const cos::Object* action = dict.get("A"); action && is_forbidden_action(document, *action))
        changed = dict.remove("A").has_value() || changed;
    if (dict.get_name("Type") == "Annot" && dict.get_name("Subtype") != "Popup") {
        const cos::Object* f = dict.get("F");
        std::optional<std::int64_t> flags;
        if (f != nullptr) {
            if (f->as_integer())
                flags = *f->as_integer();
            else if (f->as_real())
                flags = f->as_whole_number().value_or(0);
        }
        const std::int64_t wanted = ((flags ? *flags : 0) & ~kClearedFlags) | kPrintFlag;
        if (!flags || wanted != *flags) {
            dict.set("F", cos::Object(wanted));
            changed = true;
        }
    }
    if (changed) set_object(document, id.number, id.generation, std::move(copy));
}

void fix_image(cos::Document& document, cos::ObjectId id, const cos::Object& object) {
    cos::Object copy = object;
    cos::Dictionary& dict = dictionary_of(copy);
    bool changed = false;
    if (const cos::Object* interpolate = dict.get("Interpolate"); interpolate && interpolate->as_bool() == true) {
        dict.set("Interpolate", cos::Object(false));
        changed = true;
    }
    changed = dict.remove("Alternates").has_value() || changed;
    changed = dict.remove("OPI").has_value() || changed;
    if (changed) set_object(document, id.number, id.generation, std::move(copy));
}

}  // namespace

void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object) {
    document.replace_object(number, generation, std::move(object));
}

cos::ObjectId add_object(cos::Document& document, cos::Object object) {
    return document.add_object(std::move(object));
}

bool is_forbidden_action(const cos::Document& document, const cos::Object& action) {
    const cos::SharedObject target = resolved(document, &action);
    if (target->is_null()) return true;
    const cos::Dictionary* dict = target->as_dict();
    return dict != nullptr && one_of(dict->get_name("S"), kForbiddenActions);
}

std::expected<void, cos::Error> fix_pdfa(cos::Document& document, PdfaLevel level) {
    if (document.trailer.contains_key("Encrypt")) document.remove_encryption();
    const cos::Object* root = document.trailer.get("Root");
    if (root == nullptr || !root->as_reference()) return std::unexpected(cos::Error::syntax("no catalog", 0));
    const cos::ObjectId root_id = *root->as_reference();
    cos::Dictionary catalog = catalog_dict(document);

    catalog.remove("AA");
    if (const cos::Object* open = catalog.get("OpenAction"))
        if (resolved(document, open)->as_dict() && is_forbidden_action(document, *open)) catalog.remove("OpenAction");
    if (const cos::Object* names_entry = catalog.get("Names")) {
        const cos::SharedObject names = resolved(document, names_entry);
        if (const cos::Dictionary* dict = dictionary_like(*names)) {
            cos::Dictionary copy = *dict;
            if (copy.remove("JavaScript")) catalog.set("Names", std::move(copy));
        }
    }
    if (const cos::Object* form = catalog.get("AcroForm")) {
        if (const auto id = form->as_reference()) {
            auto object = fetched(document, *id);
            if (!object) return std::unexpected(object.error());
            dictionary_of(*object).remove("NeedAppearances");
            set_object(document, id->number, id->generation, std::move(*object));
        } else if (const cos::Dictionary* dict = form->as_dict()) {
            cos::Dictionary copy = *dict;
            if (copy.remove("NeedAppearances")) catalog.set("AcroForm", std::move(copy));
        }
    }
    if (std::holds_alternative<NoOutputIntent>(pdfa_output_intent(document)) &&
        !colour_usage(document, all_objects(document)).cmyk)
        add_srgb_intent(document, catalog);
    auto root_object = fetched(document, root_id);
    if (!root_object) return std::unexpected(root_object.error());
    dictionary_of(*root_object) = std::move(catalog);
    set_object(document, root_id.number, root_id.generation, std::move(*root_object));

    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    for (const pages::Page& page : pages) {
        auto object = fetched(document, page.id);
        if (!object) return std::unexpected(object.error());
        dictionary_of(*object).remove("AA");
        set_object(document, page.id.number, page.id.generation, std::move(*object));
    }

    for (const auto& [id, object] : all_objects(document)) {
        const cos::Dictionary* dict = dictionary_like(*object);
        if (dict == nullptr) continue;
        const auto type = dict->get_name("Type");
        const auto subtype = dict->get_name("Subtype");
        if (object->as_dict() && type == "Annot" && one_of(subtype, kMultimediaAnnotations)) {
            if (auto dropped = drop_from_pages(document, pages, id); !dropped)
                return std::unexpected(dropped.error());
        } else if (object->as_dict() && (type == "Annot" || dict->contains_key("FT"))) {
            fix_annotation(document, id, *object);
        } else if (object->as_stream() && subtype == "Image") {
            fix_image(document, id, *object);
        } else if (level == PdfaLevel::A3b && object->as_dict() && type == "Filespec" &&
                   dict->contains_key("EF") && !dict->contains_key("AFRelationship")) {
            cos::Dictionary copy = *dict;
            copy.set("AFRelationship", cos::Object::name("Unspecified"));
            set_object(document, id.number, id.generation, std::move(copy));
        }
    }
    // Forbidden actions anywhere else become null, so every reference to one reads as none, and
    // those written inline go from the object that holds them.
    for (const auto& [id, object] : all_objects(document)) {
        if (const cos::Dictionary* dict = object->as_dict(); dict && is_forbidden_action_dictionary(*dict)) {
            set_object(document, id.number, id.generation, cos::Object());
            continue;
        }
        cos::Object copy = *object;
        if (drop_inline_actions(copy)) set_object(document, id.number, id.generation, std::move(copy));
    }

    // The file claims the level only when nothing is left that the claim would make untrue;
    // otherwise the new packet claims no PDF/A at all, which withdraws an earlier claim (a
    // PDF/A-1a file with a font that isn't embedded claims nothing afterwards).
    const std::vector<Issue> left = check_pdfa(document, level);
    const bool claim = std::ranges::all_of(left, answered_by_identification);
    const std::string packet =
        xmp::identification_packet(document, claim ? std::optional(level_part(level)) : std::nullopt);
    const cos::ObjectId metadata = add_object(document, cos::Stream::make(
        cos::Dictionary{{"Type", cos::Object::name("Metadata")}, {"Subtype", cos::Object::name("XML")}},
        cos::Bytes(packet.begin(), packet.end())));
    auto claimed = fetched(document, root_id);
    if (!claimed) return std::unexpected(claimed.error());
    dictionary_of(*claimed).set("Metadata", metadata);
    set_object(document, root_id.number, root_id.generation, std::move(*claimed));
    return {};
}

}  // namespace folionix::preflight

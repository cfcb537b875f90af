/*
 * Writes a finished layout into a PDF document, replacing the pages in its page tree and adding
 * the new fields to its AcroForm. It first gathers reusable pictures and signed signatures from
 * the existing document, because the page tree is about to be overwritten. Writing the pages then
 * fills a shared WriteContext with fields, radio groups and notes, which the later steps turn into
 * dictionaries. The catalog is written last, and only if it changed.
 */
#include "xfa/form_writer.hpp"

#include <optional>

#include "cos/text_string.hpp"
#include "xfa/page_writer.hpp"
#include "xfa/pdf_objects.hpp"
#include "xfa/widget_writer.hpp"

namespace folionix::xfa {
namespace {

// Bounds for scanning the existing document. Reaching one ends or narrows the scan without an
// error, and the layout is still written with what was found.
constexpr std::size_t kMaxPageScan = 10'000;
constexpr std::size_t kMaxFieldScan = 20'000;
constexpr unsigned kMaxFieldDepth = 32;

// Pairs of resource name and base font, added to the form's default resources where the name is
// still free.
constexpr const char* kStandardFonts[][2] = {
    {"Helv", "Helvetica"},         {"HeBo", "Helvetica-Bold"},
    {"HeOb", "Helvetica-Oblique"}, {"HeBO", "Helvetica-BoldOblique"},
    {"Cour", "Courier"},           {"CoBo", "Courier-Bold"},
    {"CoOb", "Courier-Oblique"},   {"CoBO", "Courier-BoldOblique"},
    {"TiRo", "Times-Roman"},       {"TiBo", "Times-Bold"},
    {"TiIt", "Times-Italic"},      {"TiBI", "Times-BoldItalic"},
};

const cos::Dictionary* as_dictionary(const cos::Object& object) {
    if (const auto* dict = object.as_dict())
        return dict;
    // A stream is accepted for its dictionary, so callers need not care which of the two an entry
    // resolves to.
    if (const auto* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

// Reads a digest written as exactly 64 hex digits in either case; another length, another
// character or a value that is not a string gives nothing. Each pair makes one byte, so "3f" is 3
// * 16 + 15 = 63.
std::optional<std::array<std::uint8_t, 32>> hex_digest(const cos::Object* value) {
    const cos::String* text = value ? value->as_string() : nullptr;
    if (text == nullptr || text->bytes.size() != 64)
        return std::nullopt;
    std::array<std::uint8_t, 32> digest{};
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < 32; ++i) {
        const int high = nibble(text->bytes[2 * i]);
        const int low = nibble(text->bytes[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return digest;
}

// Pictures an earlier layout embedded in the pages, so a relayout stores none twice.
void gather_pictures(const cos::Document& document, const cos::Dictionary& root,
                     WriteContext& context) {
    // Only the direct children of the page tree root are scanned. That suits earlier layouts,
    // because write_laid_out_form puts its pages straight under the root.
    const cos::SharedObject kids =
        document.resolve(root.get("Kids") ? *root.get("Kids") : cos::Object{});
    const cos::Array* pages = kids->as_array();
    if (pages == nullptr)
        return;
    std::size_t visited = 0;
    for (const cos::Object& entry : *pages) {
        // A page given directly instead of by reference is passed over and does not count towards
        // the scan limit.
        if (!entry.as_reference())
            continue;
        if (++visited > kMaxPageScan)
            return;
        const cos::SharedObject page = document.resolve(entry);
        const cos::Dictionary* page_dict = page->as_dict();
        const cos::Object* resources_entry = page_dict ? page_dict->get("Resources") : nullptr;
        if (resources_entry == nullptr)
            continue;
        const cos::SharedObject resources = document.resolve(*resources_entry);
        const cos::Dictionary* resources_dict = resources->as_dict();
        const cos::Object* xobjects_entry =
            resources_dict ? resources_dict->get("XObject") : nullptr;
        if (xobjects_entry == nullptr)
            continue;
        const cos::SharedObject xobjects = document.resolve(*xobjects_entry);
        const cos::Dictionary* xobject_dict = xobjects->as_dict();
        if (xobject_dict == nullptr)
            continue;
        for (const cos::DictEntry& xobject : *xobject_dict) {
            const auto reference = xobject.value.as_reference();
            // Sharing a picture means pointing at its object, so an entry without a reference is
            // no use here.
            if (!reference)
                continue;
            if (context.digests.size() >= kMaxSharedPictures)
                return;
            const cos::SharedObject image = document.get_object(reference->number);
            const cos::Stream* stream = image->as_stream();
            if (stream == nullptr || stream->dict.get_name("Subtype") != "Image")
                continue;
            // The digest entry marks pictures that can be matched by content. Images without a
            // valid one are left alone.
            if (const auto digest = hex_digest(stream->dict.get("FXXfaSHA256")))
                context.digests.emplace(*digest, *reference);
        }
    }
}

// Signed signature fields that did not come from an earlier layout, by full name.
void gather_signatures(const cos::Document& document, const cos::Dictionary& acroform,
                       WriteContext& context) {
    const cos::SharedObject fields =
        document.resolve(acroform.get("Fields") ? *acroform.get("Fields") : cos::Object{});
    const cos::Array* top = fields->as_array();
    if (top == nullptr)
        return;
    // A field node still to be examined, with what it takes from its ancestors: the full name so
    // far and whether the field type in force is a signature.
    struct Entry {
        cos::Object node;
        std::string parent;
        bool signature = false;
        unsigned depth = 0;
    };
    std::vector<Entry> stack;
    for (const cos::Object& field : *top)
        stack.push_back({field, {}, false, 0});
    // The stack is popped from the back, so reversing it here, and pushing kids in reverse below,
    // visits the fields in document order.
    std::reverse(stack.begin(), stack.end());
    for (std::size_t examined = 0; !stack.empty() && examined < kMaxFieldScan; ++examined) {
        Entry entry = std::move(stack.back());
        stack.pop_back();
        const cos::SharedObject node = document.resolve(entry.node);
        const cos::Dictionary* dict = node->as_dict();
        // Leaving here also skips the node's kids, so the whole subtree of a field from an earlier
        // layout is passed over.
        if (dict == nullptr || dict->contains_key("FXSom"))
            continue;
        std::string name = entry.parent;
        if (const cos::Object* t = dict->get("T")) {
            const cos::SharedObject partial = document.resolve(*t);
            if (const cos::String* text = partial->as_string()) {
                const std::string decoded = cos::decode_text_string(text->bytes);
                // Partial names are joined with dots: "sign" below "form" gives "form.sign". A
                // node without T, such as a plain widget, keeps its parent's name.
                name = name.empty() ? decoded : name + "." + decoded;
            }
        }
        bool signature = entry.signature;
        // A type on the node itself replaces the inherited one, because FT can be inherited in
        // PDF.
        if (const auto type = dict->get_name("FT"))
            signature = *type == "Sig";
        // A signed field has a dictionary as its value. An unsigned one has no value and is not
        // kept.
        if (const cos::Object* value = dict->get("V");
            signature && value && document.resolve(*value)->as_dict()) {
            std::optional<cos::Object> appearance;
            // The field's own appearance comes first, otherwise that of the first kid that has
            // one. A signature without any appearance is still kept.
            if (const cos::Object* own = dict->get("AP")) {
                appearance = clone_object(*own);
            } else if (const cos::Object* kids_entry = dict->get("Kids")) {
                const cos::SharedObject kids = document.resolve(*kids_entry);
                if (const cos::Array* kids_array = kids->as_array())
                    for (const cos::Object& kid : *kids_array) {
                        const cos::SharedObject widget = document.resolve(kid);
                        if (const cos::Dictionary* kid_dict = widget->as_dict())
                            if (const cos::Object* ap = kid_dict->get("AP")) {
                                appearance = clone_object(*ap);
                                break;
                            }
                    }
            }
            context.signatures.emplace(name,
                                       KeptSignature{clone_object(*value), std::move(appearance)});
        }
        // Nodes at the depth limit are still examined, but their kids are not, which also ends a
        // chain of kids that loops back on itself.
        if (entry.depth < kMaxFieldDepth)
            if (const cos::Object* kids_entry = dict->get("Kids")) {
                const cos::SharedObject kids = document.resolve(*kids_entry);
                if (const cos::Array* kids_array = kids->as_array())
                    for (auto kid = kids_array->rbegin(); kid != kids_array->rend(); ++kid)
                        stack.push_back({*kid, name, signature, entry.depth + 1});
            }
    }
}

}  // namespace

Result<WriteOutcome> write_laid_out_form(cos::Document& document, const LayoutResult& layout,
                                         const std::function<bool(std::string_view)>& accept_uri) {
    // Both catalog checks run before anything is added or changed, so these two failures leave the
    // document as it was.
    const auto root_ref = document.trailer.get_reference("Root");
    if (!root_ref)
        return std::unexpected(XfaError::template_unreadable("the document has no catalog"));
    const cos::SharedObject catalog_object = document.get_object(root_ref->number);
    if (catalog_object->as_dict() == nullptr)
        return std::unexpected(XfaError::template_unreadable("the catalog is not a dictionary"));
    // Edits go into a copy, and the flag records whether it has to be written back. A catalog
    // whose Pages and AcroForm references both still hold is left untouched.
    cos::Dictionary catalog = *catalog_object->as_dict();
    bool write_catalog = false;

    // A missing Pages entry and one that does not lead to a dictionary are treated alike: a new,
    // empty page tree takes its place. From here on tree_id names a dictionary.
    std::optional<cos::ObjectId> tree_id = catalog.get_reference("Pages");
    if (!tree_id || document.get_object(tree_id->number)->as_dict() == nullptr) {
        tree_id = add_object(document, cos::Dictionary{{"Type", cos::Name{"Pages"}}});
        dict_set(catalog, "Pages", *tree_id);
        write_catalog = true;
    }

    WriteContext context{document};
    context.accept_uri = accept_uri;
    // Has to run before the tree's Kids are replaced below, since it finds the old pages through
    // them.
    gather_pictures(document, *document.get_object(tree_id->number)->as_dict(), context);
    const cos::Object acroform_entry =
        catalog.get("AcroForm") ? *catalog.get("AcroForm") : cos::Object{};
    const cos::SharedObject acroform_object = document.resolve(acroform_entry);
    cos::Dictionary acroform;
    // Without a usable AcroForm the copy stays empty and is filled from scratch below.
    if (const cos::Dictionary* found = as_dictionary(*acroform_object))
        acroform = *found;
    gather_signatures(document, acroform, context);

    std::vector<cos::ObjectId> page_ids;
    for (const LaidOutPage& page : layout.pages)
        page_ids.push_back(write_page(context, page, *tree_id));

    // Runs after all the pages because a group's widgets are collected in the context while pages
    // are written, and they may lie on different pages. Each parent field then gets its full Kids
    // array in one go.
    for (const auto& [key, group] : context.radio_groups) {
        const cos::SharedObject parent = document.get_object(group.parent.number);
        if (parent->as_dict() == nullptr)
            return std::unexpected(XfaError::pdf(cos::Error::not_dictionary(group.parent)));
        cos::Dictionary dict = *parent->as_dict();
        cos::Array kids;
        for (const cos::ObjectId& widget : group.widgets)
            kids.push_back(widget);
        dict.set("Kids", std::move(kids));
        // V is set only for a group with a recorded choice; otherwise the parent keeps whatever it
        // had.
        if (const auto choice = context.radio_choices.find(key);
            choice != context.radio_choices.end())
            dict.set("V", cos::Name{choice->second});
        set_object(document, group.parent.number, group.parent.generation, std::move(dict));
    }

    const cos::SharedObject tree_object = document.get_object(tree_id->number);
    if (tree_object->as_dict() == nullptr)
        return std::unexpected(XfaError::pdf(cos::Error::not_dictionary(*tree_id)));
    // Starts from the existing dictionary, so entries not named here stay. Kids holds just the new
    // pages, which takes the old ones out of the tree.
    cos::Dictionary tree = *tree_object->as_dict();
    tree.set("Type", cos::Name{"Pages"});
    cos::Array kids;
    for (const cos::ObjectId& id : page_ids)
        kids.push_back(id);
    tree.set("Kids", std::move(kids));
    // Count is the number of leaf pages, which equals the length of Kids because the tree is flat.
    tree.set("Count", static_cast<std::int64_t>(page_ids.size()));
    // The root of a page tree has no parent, and this node now serves as the root.
    tree.remove("Parent");
    set_object(document, tree_id->number, tree_id->generation, std::move(tree));

    cos::Array fields;
    // Fields already in the form keep their places, and the new ones follow them.
    if (const cos::Object* existing = acroform.get("Fields")) {
        const cos::SharedObject resolved = document.resolve(*existing);
        if (const cos::Array* array = resolved->as_array())
            fields = *array;
    }
    for (const cos::ObjectId& id : context.fields)
        fields.push_back(id);
    dict_set(acroform, "Fields", std::move(fields));
    cos::Dictionary resources;
    // Existing resources are copied through any reference and then extended, so the result is
    // stored as a direct dictionary.
    if (const cos::Object* dr = acroform.get("DR")) {
        const cos::SharedObject resolved = document.resolve(*dr);
        if (const cos::Dictionary* found = as_dictionary(*resolved))
            resources = *found;
    }
    cos::Dictionary fonts;
    if (const cos::Object* font = resources.get("Font")) {
        const cos::SharedObject resolved = document.resolve(*font);
        if (const cos::Dictionary* found = as_dictionary(*resolved))
            fonts = *found;
    }
    // A name the form already defines is kept, because existing appearance strings may rely on
    // that font.
    for (const auto& [resource, base_font] : kStandardFonts)
        if (!fonts.contains_key(resource))
            fonts.set(resource, standard_font_dict(base_font));
    // ZapfDingbats is a symbol font with its own built-in encoding, so its dictionary is written
    // out here without an Encoding entry.
    if (!fonts.contains_key("ZaDb"))
        fonts.set("ZaDb", cos::Dictionary{{"Type", cos::Name{"Font"}},
                                          {"Subtype", cos::Name{"Type1"}},
                                          {"BaseFont", cos::Name{"ZapfDingbats"}}});
    resources.set("Font", std::move(fonts));
    dict_set(acroform, "DR", std::move(resources));
    // The default appearance refers to Helv, which the font step above has made sure exists. Size
    // 0 asks the viewer to fit the text, and "0 g" is black.
    if (!acroform.contains_key("DA"))
        dict_set(acroform, "DA", cos::String{"/Helv 0 Tf 0 g"});
    // The notes are copied here and moved into the outcome at the end, so this has to come first.
    cos::Array warnings;
    for (const std::string& note : context.notes)
        warnings.push_back(cos::text_string(note));
    dict_set(acroform, "FXXfaLayout",
             cos::Dictionary{{"Pages", static_cast<std::int64_t>(page_ids.size())},
                             {"Fields", static_cast<std::int64_t>(context.field_count)},
                             {"Warnings", std::move(warnings)}});
    // A form held by reference is overwritten under its own number, and the catalog's entry stays
    // valid. One held directly, or not at all, has to be stored in the catalog, which then must be
    // written too.
    if (const auto reference = acroform_entry.as_reference()) {
        set_object(document, reference->number, reference->generation, std::move(acroform));
    } else {
        dict_set(catalog, "AcroForm", std::move(acroform));
        write_catalog = true;
    }
    if (write_catalog)
        set_object(document, root_ref->number, root_ref->generation, std::move(catalog));
    return WriteOutcome{std::move(context.notes), page_ids.size(), context.field_count};
}

}  // namespace folionix::xfa

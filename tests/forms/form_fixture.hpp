#pragma once

// Small documents built object by object, for the form readers.

#include <functional>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::forms::testing {

inline cos::Object ref(cos::ObjectId id) {
    return cos::Object(id);
}
inline cos::Object str(std::string_view text) {
    return cos::Object::string(text);
}
inline cos::Object name(std::string_view bytes) {
    return cos::Object::name(bytes);
}
inline cos::Object rect(double x0, double y0, double x1, double y1) {
    return cos::Array{x0, y0, x1, y1};
}

// A document with an empty page tree (1 0 R) and a catalog (2 0 R).
struct FormFixture {
    cos::Document doc = cos::Document::new_document();
    cos::ObjectId pages{1, 0};
    cos::ObjectId catalog{2, 0};

    cos::ObjectId add(cos::Object object) { return doc.add_object(std::move(object)); }
    void set(cos::ObjectId id, cos::Object object) {
        doc.replace_object(id.number, id.generation, std::move(object));
    }
    cos::Dictionary dict(cos::ObjectId id) const {
        const cos::SharedObject object = doc.get_object(id.number);
        return object->as_dict() ? *object->as_dict() : cos::Dictionary{};
    }
    void edit(cos::ObjectId id, const std::function<void(cos::Dictionary&)>& change) {
        cos::Dictionary d = dict(id);
        change(d);
        set(id, std::move(d));
    }

    // A page listing the annotations, appended to the page tree.
    cos::ObjectId add_page(cos::Array annots = {}, cos::Dictionary extra = {}) {
        cos::Dictionary page{{"Type", name("Page")},
                             {"Parent", ref(pages)},
                             {"MediaBox", rect(0, 0, 612, 792)},
                             {"Annots", std::move(annots)}};
        for (const cos::DictEntry& entry : extra) {
            page.set(entry.key, entry.value);
        }
        const cos::ObjectId id = add(std::move(page));
        edit(pages, [&](cos::Dictionary& tree) {
            cos::Array kids = *tree.get("Kids")->as_array();
            kids.push_back(ref(id));
            tree.set("Kids", kids);
            tree.set("Count", static_cast<std::int64_t>(kids.size()));
        });
        return id;
    }

    // The catalog's AcroForm as a direct dictionary with these Fields (and extra entries).
    void set_fields(cos::Array fields, cos::Dictionary extra = {}) {
        edit(catalog, [&](cos::Dictionary& c) {
            cos::Dictionary form{{"Fields", std::move(fields)}};
            for (const cos::DictEntry& entry : extra) {
                form.set(entry.key, entry.value);
            }
            c.set("AcroForm", std::move(form));
        });
    }

    // A merged field and widget on no page yet.
    cos::ObjectId add_text_field(std::string_view partial, cos::Dictionary extra = {}) {
        cos::Dictionary field{{"Type", name("Annot")},
                              {"Subtype", name("Widget")},
                              {"FT", name("Tx")},
                              {"T", str(partial)},
                              {"Rect", rect(0, 0, 100, 20)}};
        for (const cos::DictEntry& entry : extra) {
            field.set(entry.key, entry.value);
        }
        return add(std::move(field));
    }
};

// The JavaScript action of a script.
inline cos::Dictionary js_action(std::string_view script) {
    return cos::Dictionary{{"S", name("JavaScript")}, {"JS", str(script)}};
}

}  // namespace folionix::forms::testing

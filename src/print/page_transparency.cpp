#include "print/page_transparency.hpp"

#include <unordered_set>

namespace folionix::print {

namespace {

// Deeper nesting of forms and patterns than any real page has; a walk past it stops there.
constexpr int kMaxDepth = 32;

bool blends(const cos::Object* mode) {
    if (!mode)
        return false;
    if (const auto name = mode->as_name())
        return *name != "Normal" && *name != "Compatible";
    // An array lists modes to choose from in order; a reader takes the first it knows.
    if (const cos::Array* modes = mode->as_array())
        return !modes->empty() && blends(&modes->front());
    return false;
}

class BlendWalk {
public:
    explicit BlendWalk(const cos::Document& document) : document_(document) {}

    bool page(const cos::Dictionary& page) {
        if (resources(page.get("Resources"), 0))
            return true;
        const cos::SharedObject annots = resolved(page.get("Annots"));
        const cos::Array* list = annots ? annots->as_array() : nullptr;
        if (!list)
            return false;
        for (const cos::Object& element : *list) {
            const auto annot = document_.resolve_dict(element);
            if (annot && appearances(annot->get("AP")))
                return true;
        }
        return false;
    }

private:
    cos::SharedObject resolved(const cos::Object* value) const {
        return value ? document_.resolve(*value) : nullptr;
    }

    // Each indirect object is looked at once: shared resources, and loops, cost nothing more.
    bool first_visit(const cos::Object& value) {
        const auto id = value.as_reference();
        return !id || seen_.insert(id->number).second;
    }

    bool resources(const cos::Object* value, int depth) {
        if (!value || depth > kMaxDepth || !first_visit(*value))
            return false;
        const auto dict = document_.resolve_dict(*value);
        if (!dict)
            return false;
        return each_entry(dict->get("ExtGState"), [&](const cos::Object& e) { return state(e); }) ||
               each_entry(dict->get("XObject"),
                          [&](const cos::Object& e) { return xobject(e, depth); }) ||
               each_entry(dict->get("Pattern"),
                          [&](const cos::Object& e) { return pattern(e, depth); });
    }

    template <typename Check>
    bool each_entry(const cos::Object* category, Check check) {
        const auto dict = category ? document_.resolve_dict(*category) : std::nullopt;
        if (!dict)
            return false;
        for (const auto& entry : *dict) {
            if (check(entry.value))
                return true;
        }
        return false;
    }

    bool state(const cos::Object& value) {
        const auto dict = document_.resolve_dict(value);
        if (!dict)
            return false;
        return blends(dict->get("BM"));
    }

    bool xobject(const cos::Object& value, int depth) {
        if (!first_visit(value))
            return false;
        const auto dict = document_.resolve_dict(value);
        if (!dict)
            return false;
        if (!dict->get("Subtype") || !dict->get("Subtype")->is_name("Form"))
            return false;
        return resources(dict->get("Resources"), depth + 1);
    }

    bool pattern(const cos::Object& value, int depth) {
        if (!first_visit(value))
            return false;
        const auto dict = document_.resolve_dict(value);
        if (!dict)
            return false;
        // A shading pattern may carry a graphics state of its own; a tiling one has resources.
        if (const cos::Object* own = dict->get("ExtGState"); own && state(*own))
            return true;
        return resources(dict->get("Resources"), depth + 1);
    }

    // The normal appearances of an annotation: one stream, or one per state.
    bool appearances(const cos::Object* ap) {
        const auto dict = ap ? document_.resolve_dict(*ap) : std::nullopt;
        const cos::Object* normal = dict ? dict->get("N") : nullptr;
        if (!normal)
            return false;
        const cos::SharedObject target = resolved(normal);
        if (target && target->as_stream())
            return xobject_form(*normal);
        const cos::Dictionary* states = target ? target->as_dict() : nullptr;
        if (!states)
            return false;
        for (const auto& entry : *states) {
            if (xobject_form(entry.value))
                return true;
        }
        return false;
    }

    bool xobject_form(const cos::Object& value) {
        if (!first_visit(value))
            return false;
        const auto dict = document_.resolve_dict(value);
        return dict && resources(dict->get("Resources"), 1);
    }

    const cos::Document& document_;
    std::unordered_set<std::uint32_t> seen_;
};

}  // namespace

bool page_blends_with_backdrop(const cos::Document& document, const cos::Dictionary& page) {
    return BlendWalk(document).page(page);
}

}  // namespace folionix::print

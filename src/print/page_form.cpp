/*
 * Packs a page and its printing annotations into one form XObject that a sheet can draw. page_form
 * wraps the decoded page content in a saved graphics state, then appends one drawing command for
 * each annotation that passes the flag, type and geometry checks. Each of those commands refers to
 * an appearance stream by a generated name, which must be entered in the form's resources as well.
 * Resources are therefore collected in local copies while the content grows, and put into the form
 * dictionary only once the annotations are done. Unreadable parts are skipped instead of failing
 * the page.
 */
#include "print/page_form.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "cos/stream_data.hpp"
#include "pages/page.hpp"
#include "pages/rect_value.hpp"
#include "print/numbers.hpp"

namespace folionix::print {

namespace {

// Bit values of the annotation's /F entry as PDF defines them: Print is 4, Hidden is 2.
constexpr std::uint64_t kPrintFlag = 4;
constexpr std::uint64_t kHiddenFlag = 2;

// A resolved dictionary, or the dictionary of a resolved stream.
std::optional<cos::Dictionary> dictionary_of(const cos::Document& document,
                                             const cos::Object* value) {
    if (!value)
        return std::nullopt;
    return document.resolve_dict(*value);
}

// The crop box counts only where it overlaps the media box. With media 0 0 612 792 and crop 500
// 700 700 900 the result is 500 700 612 792; a crop box wholly outside leaves no area, so the
// media box is used. A page without a readable media box is taken as 612 by 792.
geom::Rect visible_box(const cos::Document& document, const cos::Dictionary& page) {
    const geom::Rect media =
        pages::rect_value(document, page.get("MediaBox")).value_or(geom::Rect{0, 0, 612, 792});
    const auto crop = pages::rect_value(document, page.get("CropBox"));
    if (!crop)
        return media;
    const geom::Rect both{std::max(media.x0, crop->x0), std::max(media.y0, crop->y0),
                          std::min(media.x1, crop->x1), std::min(media.y1, crop->y1)};
    return both.x1 > both.x0 && both.y1 > both.y0 ? both : media;
}

// The annotation flags: an integer, or a whole finite real (saturated); anything else is 0.
std::uint64_t annotation_flags(const cos::Dictionary& annot) {
    const cos::Object* flags = annot.get("F");
    if (!flags)
        return 0;
    const auto value = flags->as_whole_number();
    return value ? static_cast<std::uint64_t>(*value) : 0;
}

// Widgets print under every choice, and links and pop-ups under none. An annotation without a
// subtype falls through to the last line and is treated like any other comment.
bool type_prints(const cos::Dictionary& annot, AnnotationChoice choice) {
    const auto subtype = annot.get_name("Subtype");
    if (subtype == "Link" || subtype == "Popup")
        return false;
    if (subtype == "Widget")
        return true;
    if (subtype == "Stamp")
        return choice == AnnotationChoice::DocumentAndMarkups ||
               choice == AnnotationChoice::DocumentAndStamps;
    return choice == AnnotationChoice::DocumentAndMarkups;
}

// The rectangle from exactly four direct numbers; a NaN side takes the other value.
std::optional<geom::Rect> annotation_rect(const cos::Document& document,
                                          const cos::Dictionary& annot) {
    const cos::Object* value = annot.get("Rect");
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array)
        return std::nullopt;
    std::vector<double> numbers;
    // References inside the array are not followed here, unlike in number_array, so a rectangle
    // with an indirect side ends up with fewer than four numbers and is refused.
    for (const cos::Object& element : *array)
        if (element.kind() == cos::Kind::Integer || element.kind() == cos::Kind::Real)
            numbers.push_back(*element.as_number());
    if (numbers.size() != 4)
        return std::nullopt;
    return geom::Rect{std::fmin(numbers[0], numbers[2]), std::fmin(numbers[1], numbers[3]),
                      std::fmax(numbers[0], numbers[2]), std::fmax(numbers[1], numbers[3])};
}

// The normal appearance: a reference to a stream, or the reference the appearance state picks.
std::optional<cos::ObjectId> normal_appearance(const cos::Document& document,
                                               const cos::Dictionary& annot) {
    const auto ap = dictionary_of(document, annot.get("AP"));
    if (!ap)
        return std::nullopt;
    const cos::Object* normal = ap->get("N");
    if (!normal)
        return std::nullopt;
    // /N may refer to the appearance stream itself or to a dictionary of states, so the target has
    // to be looked at before the reference can be used.
    if (const auto id = normal->as_reference()) {
        const cos::SharedObject target = document.get_object(id->number);
        if (target->as_stream())
            return id;
    }
    const cos::SharedObject states = document.resolve(*normal);
    const cos::Dictionary* state_dict = states->as_dict();
    if (!state_dict)
        return std::nullopt;
    // Where /N holds several states, /AS must name one of them; without it nothing is picked and
    // the annotation is not drawn.
    const auto state = annot.get_name("AS");
    if (!state)
        return std::nullopt;
    const cos::Object* entry = state_dict->get(*state);
    if (!entry)
        return std::nullopt;
    // The result must be a reference, because the drawing enters the appearance in the resources
    // by its object number.
    return entry->as_reference();
}

// "q sx 0 0 sy e f cm /name Do Q" mapping the appearance's box onto the annotation's rectangle,
// or none when the annotation does not print.
std::optional<std::string> annotation_drawing(const cos::Document& document,
                                              const cos::Object& element, AnnotationChoice choice,
                                              std::string_view name, cos::ObjectId& appearance) {
    const auto annot = document.resolve_dict(element);
    if (!annot)
        return std::nullopt;
    const std::uint64_t flags = annotation_flags(*annot);
    // Print must be set and Hidden clear: flags of 4 pass, while 6 and a missing /F (0) do not.
    if ((flags & kPrintFlag) == 0 || (flags & kHiddenFlag) != 0)
        return std::nullopt;
    if (!type_prints(*annot, choice))
        return std::nullopt;
    const auto rect = annotation_rect(document, *annot);
    if (!rect)
        return std::nullopt;
    const auto id = normal_appearance(document, *annot);
    if (!id)
        return std::nullopt;
    const cos::SharedObject stream = document.get_object(id->number);
    // Stands in when the object is neither stream nor dictionary, so the box lookup below simply
    // finds nothing. It has to outlive stream_dict, which may point to it.
    const cos::Dictionary empty;
    const cos::Dictionary* stream_dict = &empty;
    if (const cos::Stream* s = stream->as_stream())
        stream_dict = &s->dict;
    else if (const cos::Dictionary* d = stream->as_dict())
        stream_dict = d;
    const auto bbox = number_array(document, *stream_dict, "BBox");
    if (!bbox || bbox->size() != 4)
        return std::nullopt;
    geom::Matrix matrix;
    // A missing matrix, or one without exactly six numbers, leaves the default in place.
    if (const auto m = number_array(document, *stream_dict, "Matrix"); m && m->size() == 6)
        matrix = {(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]};
    // The bounds start inside out, so the first usable corner sets all four. If no corner is
    // usable they stay that way, and the size check below refuses the appearance.
    double tx0 = std::numeric_limits<double>::infinity();
    double ty0 = tx0;
    double tx1 = -tx0;
    double ty1 = -tx0;
    // All four corners are needed, since a matrix that turns or skews the box can make any of them
    // the outermost. The bounds of the transformed corners are what gets fitted to the rectangle.
    const double xs[4] = {(*bbox)[0], (*bbox)[2], (*bbox)[0], (*bbox)[2]};
    const double ys[4] = {(*bbox)[1], (*bbox)[1], (*bbox)[3], (*bbox)[3]};
    for (int i = 0; i < 4; ++i) {
        const geom::Point p = matrix.transform_point({xs[i], ys[i]});
        if (std::isnan(p.x) || std::isnan(p.y))
            continue;
        tx0 = std::min(tx0, p.x);
        tx1 = std::max(tx1, p.x);
        ty0 = std::min(ty0, p.y);
        ty1 = std::max(ty1, p.y);
    }
    const double tw = tx1 - tx0;
    const double th = ty1 - ty0;
    // Written as a negated test so that a NaN size is refused too, which also keeps the divisions
    // below away from zero.
    if (!(tw > 0 && th > 0))
        return std::nullopt;
    const double rw = rect->x1 - rect->x0;
    const double rh = rect->y1 - rect->y0;
    // Set only when a drawing is returned; the caller must not use it otherwise.
    appearance = *id;
    // Scales the transformed box to the rectangle, then shifts it into place. With tx0 = 10, tw =
    // 100 and a rectangle from x = 100 to 300, the scale is 2 and the shift 100 - 200 * 10 / 100 =
    // 80, so the box's left edge lands on 2 * 10 + 80 = 100. The appearance's own matrix is not
    // written here, because "Do" applies it itself.
    return fmt::format("q {} 0 0 {} {} {} cm /{} Do Q\n", mark_number(rw / tw),
                       mark_number(rh / th), mark_number(rect->x0 - rw * tx0 / tw),
                       mark_number(rect->y0 - rh * ty0 / th), name);
}

// The optional-content group or membership dictionary an annotation's /OC names, as a
// reference or the dictionary itself; none when it names none.
std::optional<cos::Object> layer_of(const cos::Document& document, const cos::Object& element) {
    const auto annot = document.resolve_dict(element);
    const cos::Object* layer = annot ? annot->get("OC") : nullptr;
    // A reference is passed on unresolved, so the form's properties point to the same layer object
    // as the annotation does.
    if (!layer || !(layer->as_reference() || layer->as_dict())) return std::nullopt;
    return *layer;
}

}  // namespace

cos::Bytes page_content(const cos::Document& document, const cos::Dictionary& page) {
    cos::Bytes out;
    const cos::Object* contents = page.get("Contents");
    if (!contents)
        return out;
    const cos::SharedObject resolved = document.resolve(*contents);
    std::vector<cos::Object> parts;
    // /Contents may be a single stream or an array of them; a single one becomes a list of one so
    // that both take the same loop.
    if (const cos::Array* array = resolved->as_array())
        parts = *array;
    else
        parts.push_back(*resolved);
    std::uint64_t budget = kPageContentBudget;
    for (const cos::Object& part : parts) {
        if (budget == 0)
            break;
        const cos::SharedObject object = document.resolve(part);
        const cos::Stream* stream = object->as_stream();
        if (!stream)
            continue;
        auto decoded = stream->decode(budget);
        if (!decoded)
            continue;
        // What one stream decodes to is no longer available to the next, so many small streams
        // cannot exceed the limit together.
        budget -= std::min<std::uint64_t>(budget, decoded->size());
        out.insert(out.end(), decoded->begin(), decoded->end());
        // Keeps the last token of one stream from running into the first token of the next.
        out.push_back('\n');
    }
    return out;
}

std::optional<std::vector<double>> number_array(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array)
        return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        // References are followed element by element. Skipped elements shorten the result, so
        // callers check its size before indexing.
        const cos::SharedObject item = document.resolve(element);
        if (item->kind() == cos::Kind::Integer || item->kind() == cos::Kind::Real)
            numbers.push_back(*item->as_number());
    }
    return numbers;
}

std::uint32_t page_form(cos::Document& document, const cos::Dictionary& page,
                        AnnotationChoice choice, bool isolated) {
    const geom::Rect box = visible_box(document, page);
    // Works on a copy: the entries added below go into the form's resources, while the page's
    // dictionary keeps its own.
    cos::Dictionary resources =
        dictionary_of(document, page.get("Resources")).value_or(cos::Dictionary{});
    cos::Dictionary xobjects =
        dictionary_of(document, resources.get("XObject")).value_or(cos::Dictionary{});
    std::vector<cos::Object> annotations;
    if (const cos::Object* annots = page.get("Annots")) {
        const cos::SharedObject resolved = document.resolve(*annots);
        if (const cos::Array* array = resolved->as_array())
            annotations = *array;
    }

    cos::Bytes content;
    if (choice != AnnotationChoice::FormFieldsOnly) {
        const cos::Bytes page_bytes = page_content(document, page);
        if (!page_bytes.empty()) {
            // Without this pair, a matrix or clip left behind by the page would also move or cut
            // the annotations drawn after it.
            cos::append_text(content, "q\n");
            content.insert(content.end(), page_bytes.begin(), page_bytes.end());
            cos::append_text(content, "\nQ\n");
        }
    }
    cos::Dictionary properties =
        dictionary_of(document, resources.get("Properties")).value_or(cos::Dictionary{});
    std::size_t drawn = 0;
    for (const cos::Object& element : annotations) {
        // Numbered by annotations drawn, not by their place in the list: when the first is
        // skipped, the second still becomes FXPrA0. The number moves on only after a drawing
        // succeeds, so each name belongs to one appearance.
        const std::string name = fmt::format("FXPrA{}", drawn);
        cos::ObjectId appearance;
        const auto drawing = annotation_drawing(document, element, choice, name, appearance);
        if (!drawing)
            continue;
        // Drawn into the page, a comment would lose the layer its /OC puts it in: marked as
        // that layer's content, it prints or not as the sheets' layer configuration says.
        const std::optional<cos::Object> layer = layer_of(document, element);
        const std::string layer_name = fmt::format("FXPrOC{}", drawn);
        // The name after /OC is looked up in the form's /Properties, so the marked content needs
        // the matching entry set below.
        if (layer) cos::append_text(content, fmt::format("/OC /{} BDC\n", layer_name));
        cos::append_text(content, *drawing);
        if (layer) {
            cos::append_text(content, "EMC\n");
            properties.set(layer_name, *layer);
        }
        xobjects.set(name, cos::Object(appearance));
        ++drawn;
    }
    // The sub-dictionaries go back only now, after the loop has added its last name. They replace
    // the page's entries, whose contents they already include, and empty ones are not written.
    if (!xobjects.empty())
        resources.set("XObject", cos::Object(std::move(xobjects)));
    if (!properties.empty())
        resources.set("Properties", cos::Object(std::move(properties)));

    // No /Matrix is given, so the form keeps the page's user space, and rotation and placement are
    // left to whoever draws it. The box is also the form's clip.
    cos::Dictionary form{
        {"Type", cos::Object::name("XObject")},
        {"Subtype", cos::Object::name("Form")},
        {"BBox", cos::Object(cos::Array{box.x0, box.y0, box.x1, box.y1})},
        {"Resources", cos::Object(std::move(resources))},
    };
    if (isolated) {
        // Starting from the page's own group keeps its other entries, such as a colour space; only
        // the type and the isolation are overwritten.
        cos::Dictionary group =
            dictionary_of(document, page.get("Group")).value_or(cos::Dictionary{});
        group.set("S", cos::Object::name("Transparency"));
        group.set("I", cos::Object(true));
        form.set("Group", cos::Object(std::move(group)));
    } else if (const cos::Object* group = page.get("Group")) {
        // Without isolation the page's group is handed on as it stands, and a page without one
        // gets a form without one.
        form.set("Group", *group);
    }
    return document.add_object(cos::Stream::new_flate(std::move(form), content)).number;
}

}  // namespace folionix::print

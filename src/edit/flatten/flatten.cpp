/*
 * Turns the appearances of form fields and comments into page content and takes those annotations
 * off their pages. flatten picks the document to work on, and flatten_as_drawn validates the
 * chosen pages before it edits one. For each page it draws absent appearances, lets draw_one
 * collect content lines, resource names and removals in a PageDrawing, and then writes the
 * resources, the content stream and the annotation list. RunState carries the drawn count and the
 * flattened widgets across pages, so form fields are pruned once, after the last page.
 */
#include "edit/flatten/flatten.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "annot/annotation_kinds.hpp"
#include "annot/edit/appearance_refresh.hpp"
#include "base/utf8.hpp"
#include "edit/flatten/removal.hpp"
#include "edit/number_text.hpp"
#include "edit/page_mark.hpp"
#include "edit/page_object.hpp"
#include "fonts/undrawn.hpp"
#include "forms/appearance_refresh.hpp"
#include "forms/script_hook.hpp"
#include "pages/page.hpp"

namespace folionix::edit::flatten {
namespace {

constexpr std::int64_t kHiddenFlag = 2;
constexpr std::int64_t kNoViewFlag = 32;
// place_appearance divides by the box's width and height, so a box thinner than this counts as
// having no area.
constexpr double kMinPlacedExtent = 1e-9;
// Ends the walk up /Parent even when the chain loops back on itself.
constexpr std::uint32_t kMaxFieldParents = 64;

std::string_view subtype_of(const cos::Dictionary& annotation) {
    return annotation.get_name("Subtype").value_or(std::string_view());
}

// A character as the refusal shows it: escapes for quotes, backslash and line controls, \u{..}
// for what would not show or would attach itself to the quote.
std::string escaped_char(char32_t c) {
    switch (c) {
        case 0:
            return "\\0";
        case U'\t':
            return "\\t";
        case U'\n':
            return "\\n";
        case U'\r':
            return "\\r";
        case U'"':
            return "\\\"";
        case U'\'':
            return "\\'";
        case U'\\':
            return "\\\\";
        default:
            break;
    }
    const auto u = static_cast<UChar32>(c);
    const std::int8_t type = u_charType(u);
    const bool invisible =
        c > 0x10FFFF || type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_SURROGATE ||
        type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED || type == U_LINE_SEPARATOR ||
        type == U_PARAGRAPH_SEPARATOR || (type == U_SPACE_SEPARATOR && c != U' ');
    if (invisible || u_hasBinaryProperty(u, UCHAR_GRAPHEME_EXTEND)) {
        return fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
    }
    std::string out;
    base::append_utf8(out, c);
    return out;
}

// The text promises that nothing was flattened, so it must be returned before the document's pages
// are edited; validate, its caller, runs that early.
Error refusal(bool widget, std::uint64_t page_index, char32_t c) {
    return Error::message(fmt::format(
        "can't flatten {} on page {}: it shows ? in place of \"{}\" (U+{:04X}), which its font "
        "can't draw, and flattening would make that permanent (nothing was flattened); change "
        "or remove that text first",
        widget ? "a form field" : "a comment", page_index + 1, escaped_char(c),
        static_cast<std::uint32_t>(c)));
}

// A signature field with a value has been signed. FT and V are inherited from parent fields.
bool is_signed_signature(const cos::Document& document, const cos::Dictionary& widget) {
    std::optional<std::string_view> field_type;
    bool has_value = false;
    std::optional<cos::Dictionary> node = widget;
    for (std::uint32_t depth = 0; node && depth < kMaxFieldParents; ++depth) {
        // The type nearest the widget wins: once a node names one, its parents no longer count.
        if (!field_type) {
            if (const auto ft = node->get_name("FT"))
                field_type = *ft == "Sig" ? "Sig" : "other";
        }
        if (!has_value) {
            const cos::Object* value = node->get("V");
            // A /V that resolves to null counts as absent, and the search goes on in the parent.
            has_value = value && !document.resolve(*value)->is_null();
        }
        const cos::Object* parent = node->get("Parent");
        node = parent ? document.resolve_dict(*parent) : std::nullopt;
    }
    return field_type == std::optional<std::string_view>("Sig") && has_value;
}

struct Placement {
    double sx, sy, tx, ty;
};

// draw_one treats the three differently: Placed is drawn, Empty removes a widget undrawn but keeps
// a comment, and Unreadable keeps either on the page.
enum class PlaceResult { Placed, Empty, Unreadable };

// Maps the appearance's transformed box onto the rectangle. Empty: the box provably has no area.
PlaceResult place_appearance(const cos::Document& document, const std::vector<double>& rect,
                             const cos::Dictionary& appearance, Placement& out) {
    // The rectangle must hold four numbers, which draw_one checks first; out is filled only when
    // the result is Placed.
    const auto bbox = read_numbers(document, appearance.get("BBox"));
    if (!bbox || bbox->size() != 4)
        return PlaceResult::Unreadable;
    // Stays the identity when /Matrix is missing or isn't six numbers.
    std::array<double, 6> m{1, 0, 0, 1, 0, 0};
    if (const auto matrix = read_numbers(document, appearance.get("Matrix"));
        matrix && matrix->size() == 6) {
        std::copy(matrix->begin(), matrix->end(), m.begin());
    }
    constexpr double kBig = std::numeric_limits<double>::max();
    double xmin = kBig, xmax = -kBig, ymin = kBig, ymax = -kBig;
    const auto& b = *bbox;
    // All four corners are needed because the matrix can turn the box. With BBox [0 0 100 50] and
    // Matrix [0 1 -1 0 0 0], x runs from -50 to 0 and y from 0 to 100, so the width is 50 and the
    // height 100.
    for (const auto& [x, y] : {std::pair{b[0], b[1]}, std::pair{b[2], b[1]}, std::pair{b[0], b[3]},
                               std::pair{b[2], b[3]}}) {
        const double px = m[0] * x + m[2] * y + m[4];
        const double py = m[1] * x + m[3] * y + m[5];
        xmin = std::fmin(xmin, px);
        xmax = std::fmax(xmax, px);
        ymin = std::fmin(ymin, py);
        ymax = std::fmax(ymax, py);
    }
    const double width = xmax - xmin;
    const double height = ymax - ymin;
    if (std::isnan(width) || std::isnan(height))
        return PlaceResult::Unreadable;
    if (width < kMinPlacedExtent || height < kMinPlacedExtent)
        return PlaceResult::Empty;
    // /Rect may name its corners in either order, so they are sorted before use; a swapped pair
    // would otherwise mirror the drawing.
    const double llx = std::fmin(rect[0], rect[2]), urx = std::fmax(rect[0], rect[2]);
    const double lly = std::fmin(rect[1], rect[3]), ury = std::fmax(rect[1], rect[3]);
    // A box 50 wide and 100 high with xmin -50 and ymin 0, placed on [200 300 300 400], gives sx =
    // 100 / 50 = 2, sy = 1, tx = 200 + 50 * 2 = 300 and ty = 300; its left edge lands on -50 * 2 +
    // 300 = 200. /Matrix isn't part of these values because Do applies it itself.
    out.sx = (urx - llx) / width;
    out.sy = (ury - lly) / height;
    out.tx = llx - xmin * out.sx;
    out.ty = lly - ymin * out.sy;
    return PlaceResult::Placed;
}

// A resource name "{prefix}{n}" that neither the page nor this flattening uses yet.
std::string fresh_name(std::string_view prefix, std::uint32_t& counter,
                       const std::vector<std::string>& existing,
                       const std::vector<std::pair<std::string, cos::Object>>& added) {
    while (true) {
        // The counter moves on even when the name is taken: if the page already has FXFl0, the
        // result is FXFl1 and the next search starts at 2.
        std::string name = fmt::format("{}{}", prefix, counter++);
        const bool taken =
            std::find(existing.begin(), existing.end(), name) != existing.end() ||
            std::any_of(added.begin(), added.end(), [&](const auto& e) { return e.first == name; });
        if (!taken)
            return name;
    }
}

std::vector<std::string> keys_of(const cos::Dictionary& dict) {
    std::vector<std::string> keys;
    for (const auto& entry : dict)
        keys.push_back(entry.key);
    return keys;
}

// One page's drawing: the content lines and the resources they name.
struct PageDrawing {
    std::string content;
    std::vector<std::pair<std::string, cos::Object>> xobjects;
    // Two items on the same layer get two names for one reference.
    std::vector<std::pair<std::string, cos::Object>> layers;  // optional-content groups
    // Names the page already has, read before drawing so that a new entry can't replace a resource
    // its content refers to.
    std::vector<std::string> existing_xobjects;
    std::vector<std::string> existing_layers;
    std::uint32_t xobject_counter = 0;
    std::uint32_t layer_counter = 0;
    PageRemovals removals;
};

struct RunState {
    // Appearances drawn; a widget removed because its box is empty isn't counted.
    std::uint64_t drawn = 0;
    IdSet flattened_widgets;
};

std::optional<cos::Dictionary> element_dict(const cos::Document& document,
                                            const cos::Object& element) {
    return document.resolve_dict(element);
}

void note_removed(const cos::Object& element, std::size_t position, bool widget, PageDrawing& page,
                  RunState& run) {
    // An annotation held directly in the array has no id, so its position identifies it. That
    // position must refer to the same array that kept_annotations is given later.
    if (const auto id = element.as_reference()) {
        page.removals.removed_refs.insert(*id);
        if (widget)
            run.flattened_widgets.insert(*id);
    } else {
        page.removals.removed_positions.insert(position);
    }
}

// Appearance streams are form XObjects by definition, so a viewer draws one without a Subtype;
// as page content, readers skip an XObject that does not say it is a form, and the value it
// shows would vanish.
void mark_as_form(cos::Document& document, cos::ObjectId appearance) {
    // The change is made on a copy and stored under the same number and generation, so references
    // from the annotation and from the page both stay valid.
    cos::Object object = *document.get_object(appearance.number);
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict || dict->get_name("Subtype") == std::optional<std::string_view>("Form"))
        return;
    dict->set("Type", cos::Object::name("XObject"));
    dict->set("Subtype", cos::Object::name("Form"));
    document.replace_object(appearance.number, appearance.generation, std::move(object));
}

// Draws an appearance for each chosen, visible comment of the page that has none, so it can be
// flattened like the others. One that can't be drawn keeps having none and stays on the page.
// Only comments stored as objects of their own are drawn: the builder stores by object id.
void draw_absent_appearances(cos::Document& document, const cos::Array& annots, CommentScope scope,
                             bool fields, SignedFields signed_fields) {
    for (const cos::Object& element : annots) {
        const auto id = element.as_reference();
        if (!id)
            continue;
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Dictionary* found = dictionary_of(*object);
        const cos::Dictionary annotation = found ? *found : cos::Dictionary{};
        // Widgets aren't drawn here; draw_one leaves one without an appearance on the page.
        if (subtype_of(annotation) == "Widget" ||
            !is_selected(document, annotation, scope, fields, signed_fields) ||
            is_hidden(document, annotation) || normal_appearance_id(document, annotation)) {
            continue;
        }
        (void)annot::refresh_appearance(document, *id);
    }
}

void draw_one(cos::Document& document, const cos::Object& element, std::size_t position,
              CommentScope scope, bool fields, SignedFields signed_fields, PageDrawing& page,
              RunState& run) {
    const auto annotation = element_dict(document, element);
    if (!annotation)
        return;
    const bool widget = subtype_of(*annotation) == "Widget";
    if (!is_selected(document, *annotation, scope, fields, signed_fields) ||
        is_hidden(document, *annotation)) {
        return;
    }
    const auto appearance_id = normal_appearance_id(document, *annotation);
    if (!appearance_id) {
        // With no appearance there is nothing to draw, so the annotation isn't marked as removed;
        // its id is noted apart from the removals.
        if (const auto id = element.as_reference())
            page.removals.refs_without_appearance.insert(*id);
        return;
    }
    const auto rect = read_numbers(document, annotation->get("Rect"));
    Placement placement{};
    // Starts as Unreadable so that an item whose /Rect is missing or doesn't hold four numbers is
    // kept, like one whose box can't be read.
    PlaceResult placed = PlaceResult::Unreadable;
    if (rect && rect->size() == 4) {
        const cos::SharedObject appearance = document.get_object(appearance_id->number);
        const cos::Dictionary* appearance_dict = dictionary_of(*appearance);
        placed = place_appearance(
            document, *rect, appearance_dict ? *appearance_dict : cos::Dictionary{}, placement);
    }
    if (placed == PlaceResult::Empty) {
        // A widget whose appearance provably draws nothing loses nothing by going undrawn; a
        // comment stays, since it may still say something in its pop-up.
        if (widget)
            note_removed(element, position, true, page, run);
        return;
    }
    // An unreadable box or rectangle: the item stays with its field, so no value vanishes.
    if (placed == PlaceResult::Unreadable)
        return;

    const std::string name =
        fresh_name("FXFl", page.xobject_counter, page.existing_xobjects, page.xobjects);
    // q and Q keep this cm from reaching the next item. The two zeros are the matrix's b and c,
    // since a placement scales and shifts but never turns.
    std::string line = fmt::format("q {} 0 0 {} {} {} cm /{} Do Q\n", format_number(placement.sx),
                                   format_number(placement.sy), format_number(placement.tx),
                                   format_number(placement.ty), name);
    // An annotation bound to a layer stays as visible as its layer.
    if (const cos::Object* layer = annotation->get("OC"); layer && layer->as_reference()) {
        const std::string layer_name =
            fresh_name("FXOC", page.layer_counter, page.existing_layers, page.layers);
        page.layers.emplace_back(layer_name, *layer);
        // The marked content encloses the whole q to Q pair, so the two kinds of nesting don't
        // cross.
        line = fmt::format("/OC /{} BDC\n{}EMC\n", layer_name, line);
    }
    // Lines are added in the order of /Annots, so a later item is painted over an earlier one.
    page.content += line;
    mark_as_form(document, *appearance_id);
    page.xobjects.emplace_back(name, cos::Object(*appearance_id));
    ++run.drawn;
    note_removed(element, position, widget, page, run);
}

// Reads without changing anything, over all the chosen pages, so that a refusal on the last page
// comes before the first is edited. The indices must already be known to lie within pages.
Result<void> validate(const cos::Document& document, const std::vector<pages::Page>& pages,
                      const std::vector<std::uint64_t>& page_indices, CommentScope scope,
                      bool fields, SignedFields signed_fields) {
    for (const std::uint64_t index : page_indices) {
        const cos::Object* annots_entry = pages[index].dict.get("Annots");
        if (!annots_entry)
            continue;
        const cos::SharedObject annots = document.resolve(*annots_entry);
        const cos::Array* elements = annots->as_array();
        if (!elements)
            continue;
        for (const cos::Object& element : *elements) {
            const auto annotation = element_dict(document, element);
            // Hidden and unselected items are passed over first: they won't be flattened, so text
            // their fonts can't draw must not block the run.
            if (!annotation || is_hidden(document, *annotation) ||
                !is_selected(document, *annotation, scope, fields, signed_fields)) {
                continue;
            }
            const bool widget = subtype_of(*annotation) == "Widget";
            if (const auto c = fonts::undrawn_marker(*annotation)) {
                return std::unexpected(refusal(widget, index, *c));
            }
            // A comment without an appearance gets one drawn with the standard fonts before it
            // is flattened, so a label character they lack would become a permanent "?".
            if (!widget && !normal_appearance_id(document, *annotation)) {
                if (const auto label = annot::label_key(*annotation))
                    return std::unexpected(refusal(false, index, label->second));
            }
        }
    }
    return {};
}

// Enters the new XObjects (and layers) into a direct copy of the page's resources.
Result<void> write_page_resources(cos::Document& document, const pages::Page& page,
                                  const PageDrawing& drawing) {
    // The page ends up with its own direct /Resources and /XObject, and /Properties when layers
    // are used. Dictionaries it reached through references are left as they were, so other pages
    // sharing them don't change, and the entries the page already had are carried over.
    cos::Dictionary resources = dictionary_or_empty(document, page.dict.get("Resources"));
    cos::Dictionary xobjects = dictionary_or_empty(document, resources.get("XObject"));
    for (const auto& [name, reference] : drawing.xobjects)
        xobjects.set(name, reference);
    resources.set("XObject", std::move(xobjects));
    if (!drawing.layers.empty()) {
        cos::Dictionary properties = dictionary_or_empty(document, resources.get("Properties"));
        for (const auto& [name, reference] : drawing.layers)
            properties.set(name, reference);
        resources.set("Properties", std::move(properties));
    }
    auto page_object = editable_object(document, page.id);
    if (!page_object)
        return std::unexpected(page_object.error());
    dictionary_of(*page_object)->set("Resources", std::move(resources));
    document.replace_object(page.id.number, page.id.generation, std::move(*page_object));
    return {};
}

IdSet remaining_annotation_refs(const cos::Document& document,
                                const std::vector<pages::Page>& pages) {
    IdSet remaining;
    for (const pages::Page& page : pages) {
        // Fetched from the document again because page.dict still holds the /Annots entry from
        // before the pages were rewritten.
        const cos::SharedObject object = document.get_object(page.id.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        const cos::Object* entry = dict ? dict->get("Annots") : nullptr;
        if (!entry)
            continue;
        const cos::SharedObject annots = document.resolve(*entry);
        if (const cos::Array* elements = annots->as_array()) {
            for (const cos::Object& element : *elements) {
                if (const auto id = element.as_reference())
                    remaining.insert(*id);
            }
        }
    }
    return remaining;
}

}  // namespace

// A missing /F, or one that isn't a whole number, means visible. The mask is 2 | 32 = 34: flags of
// 4 give 0, so the item is visible, while 6 gives 2, so it is hidden.
bool is_hidden(const cos::Document& document, const cos::Dictionary& annotation) {
    const cos::Object* flags_entry = annotation.get("F");
    if (!flags_entry)
        return false;
    const auto flags = document.resolve(*flags_entry)->as_whole_number();
    return flags && (*flags & (kHiddenFlag | kNoViewFlag)) != 0;
}

// Widgets answer to fields and signed_fields, other annotations to scope, with one exception: the
// FillSign scope never takes widgets. NoComments with fields on therefore flattens form fields
// alone.
bool is_selected(const cos::Document& document, const cos::Dictionary& annotation,
                 CommentScope scope, bool fields, SignedFields signed_fields) {
    const std::string_view subtype = subtype_of(annotation);
    if (subtype == "Widget") {
        if (scope == CommentScope::FillSign || !fields)
            return false;
        return signed_fields == SignedFields::Flatten || !is_signed_signature(document, annotation);
    }
    switch (scope) {
        case CommentScope::NoComments:
            return false;
        case CommentScope::Comments:
            return annot::is_comment_subtype(subtype);
        case CommentScope::FillSign:
            return subtype != "Link" && subtype != "Popup" &&
                   annot::is_fill_sign_item(document, annotation);
    }
    return false;
}

// /N is either the stream itself or a dictionary of states from which /AS picks. With /AS /Yes and
// /N << /Yes 12 0 R /Off 13 0 R >> the result is 12 0. A returned id names a stream, which
// draw_one relies on when it enters the reference as an XObject.
std::optional<cos::ObjectId> normal_appearance_id(const cos::Document& document,
                                                  const cos::Dictionary& annotation) {
    const cos::Object* ap_entry = annotation.get("AP");
    if (!ap_entry)
        return std::nullopt;
    const auto ap = document.resolve_dict(*ap_entry);
    if (!ap)
        return std::nullopt;
    const cos::Object* normal = ap->get("N");
    if (!normal)
        return std::nullopt;
    if (const auto id = normal->as_reference()) {
        // A reference to something other than a stream falls through, because the dictionary of
        // states may be an indirect object as well.
        if (document.get_object(id->number)->as_stream())
            return id;
    }
    const auto states = document.resolve_dict(*normal);
    if (!states)
        return std::nullopt;
    const auto state = annotation.get_name("AS");
    if (!state)
        return std::nullopt;
    const cos::Object* chosen = states->get(*state);
    const auto chosen_id = chosen ? chosen->as_reference() : std::nullopt;
    if (!chosen_id || !document.get_object(chosen_id->number)->as_stream())
        return std::nullopt;
    return chosen_id;
}

// All or nothing: one element that isn't a number voids the whole array. An empty array gives an
// empty vector, so callers that need four or six numbers check the size.
std::optional<std::vector<double>> read_numbers(const cos::Document& document,
                                                const cos::Object* value) {
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (!array)
        return std::nullopt;
    std::vector<double> numbers;
    numbers.reserve(array->size());
    for (const cos::Object& element : *array) {
        const auto number = document.resolve(element)->as_number();
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

namespace {

// Flattens the appearances as the annotations hold them.
Result<std::uint64_t> flatten_as_drawn(cos::Document& document,
                                       const std::vector<std::uint64_t>& page_indices,
                                       CommentScope scope, bool fields,
                                       SignedFields signed_fields) {
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    // Checked before validate, which indexes pages without a test of its own.
    for (const std::uint64_t index : page_indices) {
        if (index >= pages.size())
            return std::unexpected(Error::page_missing(index));
    }
    if (auto valid = validate(document, pages, page_indices, scope, fields, signed_fields);
        !valid) {
        return std::unexpected(valid.error());
    }

    RunState run;
    for (const std::uint64_t index : page_indices) {
        const pages::Page& page = pages[index];
        const cos::Object* annots_entry = page.dict.get("Annots");
        if (!annots_entry)
            continue;
        const cos::SharedObject annots_object = document.resolve(*annots_entry);
        if (!annots_object->as_array())
            continue;
        // A copy, because objects of the document are replaced while the items are drawn; the
        // positions noted in the removals refer to this array.
        const cos::Array annots = *annots_object->as_array();

        PageDrawing drawing;
        const cos::Dictionary resources = dictionary_or_empty(document, page.dict.get("Resources"));
        drawing.existing_xobjects =
            keys_of(dictionary_or_empty(document, resources.get("XObject")));
        drawing.existing_layers =
            keys_of(dictionary_or_empty(document, resources.get("Properties")));

        // Must come before the loop over draw_one, which leaves an item without an appearance on
        // the page.
        draw_absent_appearances(document, annots, scope, fields, signed_fields);
        for (std::size_t i = 0; i < annots.size(); ++i) {
            draw_one(document, annots[i], i, scope, fields, signed_fields, drawing, run);
        }
        if (!drawing.removals.removed_refs.empty() || !drawing.removals.removed_positions.empty()) {
            drop_popups_and_replies(document, annots, drawing.removals);
        }
        cos::Array kept = kept_annotations(annots, drawing.removals);
        // Empty when nothing was drawn. The page then keeps its content and resources, though its
        // /Annots can still lose widgets whose box is empty.
        if (!drawing.content.empty()) {
            if (auto written = write_page_resources(document, page, drawing); !written) {
                return std::unexpected(written.error());
            }
            if (auto appended = append_page_mark_stream(document, page.id, "Flattened",
                                                        std::move(drawing.content), false);
                !appended) {
                return std::unexpected(appended.error());
            }
        }
        if (auto rewritten = rewrite_annots(document, page.id, annots_entry, std::move(kept));
            !rewritten) {
            return std::unexpected(rewritten.error());
        }
    }

    std::vector<bool> chosen(pages.size(), false);
    for (const std::uint64_t index : page_indices)
        chosen[index] = true;
    const bool every_page = std::all_of(chosen.begin(), chosen.end(), [](bool c) { return c; });
    // Here fields are on and every page was processed, so the annotations still listed are
    // collected and handed to prune_fields, even when no widget was flattened. Otherwise
    // prune_fields gets the flattened widgets alone, and isn't called when there are none.
    const bool whole_document = scope != CommentScope::FillSign && fields && every_page;
    if (whole_document) {
        const IdSet remaining = remaining_annotation_refs(document, pages);
        if (auto pruned = prune_fields(document, run.flattened_widgets, &remaining); !pruned) {
            return std::unexpected(pruned.error());
        }
    } else if (!run.flattened_widgets.empty()) {
        if (auto pruned = prune_fields(document, run.flattened_widgets, nullptr); !pruned) {
            return std::unexpected(pruned.error());
        }
    }
    return run.drawn;
}

}  // namespace

Result<std::uint64_t> flatten(cos::Document& document,
                              const std::vector<std::uint64_t>& page_indices, CommentScope scope,
                              bool fields, SignedFields signed_fields) {
    // Without fields, or when the form doesn't ask for new appearances, the work is done directly
    // on the caller's document.
    if (!fields || !forms::need_appearances(document))
        return flatten_as_drawn(document, page_indices, scope, fields, signed_fields);
    // A form that asks viewers to make its appearances may still hold ones that show nothing
    // of its values (the file's own, kept while no face draws a value whole); flattened, the
    // values would be gone. They are drawn from the values first, "?" where no face has a
    // character, so that the check refuses such a field rather than flatten an empty box.
    cos::Document drawn = document.clone();
    forms::NoScripts no_scripts;
    if (auto made = forms::complete_appearances(drawn, no_scripts, forms::UndrawnFields::Written);
        !made)
        return std::unexpected(Error::message(made.error().to_string()));
    auto flattened = flatten_as_drawn(drawn, page_indices, scope, fields, signed_fields);
    // The copy replaces the caller's document only on success; after a refusal or a failed edit it
    // is discarded and the original stays as it was.
    if (flattened)
        document = std::move(drawn);
    return flattened;
}

}  // namespace folionix::edit::flatten

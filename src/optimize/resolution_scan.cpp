/*
 * Interprets the pages' content just far enough to know the transform under which each image is
 * drawn, and keeps the lowest pixels per inch per image. effective_resolutions starts scan_content
 * on a page; a Do operator leads to place_image for an image or to scan_form for a form, which
 * calls scan_content again with the form's content. One ResolutionScan serves all pages, so the
 * results, the memo and the rescan count are shared between them.
 */
#include "optimize/resolution_scan.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "optimize/image_dictionary.hpp"
#include "optimize/object_store.hpp"
#include "optimize/page_content.hpp"

namespace folionix::optimize::images {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// At or below this scale an image counts as having no extent; it also keeps place_image from
// dividing by zero.
constexpr double MIN_SCALE = 0.000001;

// The memo compares the form's transform without translation bit for bit.
std::uint64_t bits(double v) {
    // As integers the values have a strict order even for NaN, which the set holding the keys
    // needs. 0.0 and -0.0 become different keys, which costs no more than another scan.
    std::uint64_t out;
    static_assert(sizeof out == sizeof v);
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// The page's starting transform: one unit is UserUnit / 72 inch.
geom::Matrix page_start(const cos::Dictionary& page) {
    geom::Matrix start = geom::Matrix::identity();
    const cos::Object* unit = page.get("UserUnit");
    auto scale = unit != nullptr ? unit->as_number() : std::nullopt;
    // A missing, infinite, zero or negative unit leaves the scale at 1. With UserUnit 2, an image
    // drawn 72 units wide measures 144 and so covers two inches.
    if (scale && std::isfinite(*scale) && *scale > 0) {
        start.a = *scale;
        start.d = *scale;
    }
    return start;
}

}  // namespace

// An image fills the unit square, so the lengths of the transformed axes are its shown width and
// height in 1/72 inch, whatever the rotation. An image 600 pixels wide drawn 144 wide has 600 /
// (144 / 72) = 300 pixels per inch.
void ResolutionScan::place_image(cos::ObjectId image, const cos::Stream& stream,
                                 const geom::Matrix& ctm) {
    const double width = static_cast<double>(whole_entry(stream.dict, "Width").value_or(0));
    const double height = static_cast<double>(whole_entry(stream.dict, "Height").value_or(0));
    const double sx = std::hypot(ctm.a, ctm.b);
    const double sy = std::hypot(ctm.c, ctm.d);
    // Written as a negated test so that a NaN scale fails it as well. Such a placement leaves no
    // entry in the result.
    if (!(width > 0 && height > 0 && sx > MIN_SCALE && sy > MIN_SCALE))
        return;
    const double horizontal = width / (sx / 72);
    const double vertical = height / (sy / 72);
    // The axis that is stretched more decides.
    const double r = std::isnan(vertical) ? horizontal : std::min(horizontal, vertical);
    // A new image starts at infinity, so the first placement sets the value and later ones can
    // only lower it: 300 followed by 150 leaves 150.
    auto [entry, created] = result_.try_emplace(image, INF);
    if (!std::isnan(r))
        entry->second = std::min(entry->second, r);
}

void ResolutionScan::scan_content(cos::ByteView content, const cos::Dictionary& resources,
                                  const geom::Matrix& initial) {
    cos::Dictionary xobjects;
    if (const cos::Object* entry = resources.get("XObject")) {
        const cos::Object value = resolve_owned(document_, *entry);
        if (const cos::Dictionary* dict = dictionary_of(value))
            xobjects = *dict;
    }
    const content::ParsedContent parsed = content::parse(content);
    std::vector<geom::Matrix> stack{initial};
    for (const content::Operation& op : parsed.operations) {
        if (op.op == "q") {
            stack.push_back(stack.back());
        } else if (op.op == "Q") {
            // The initial transform is never popped, so stack.back() stays valid when content has
            // more Q than q.
            if (stack.size() > 1)
                stack.pop_back();
        } else if (op.op == "cm") {
            if (auto m = content::operands_matrix(op.operands)) {
                // The new matrix applies before the current one, so it is the first argument;
                // swapping them would scale and move in the wrong space.
                stack.back() = geom::Matrix::concat(*m, stack.back());
            }
        } else if (op.op == "Do") {
            if (op.operands.empty())
                continue;
            auto name = op.operands.front().as_name();
            if (!name)
                continue;
            const cos::Object* value = xobjects.get(*name);
            // Results and the form stack are keyed by object id, so an XObject entry that is not a
            // reference is passed over.
            auto id = value != nullptr ? value->as_reference() : std::nullopt;
            if (!id)
                continue;
            const cos::SharedObject object = document_.get_object(id->number);
            const cos::Stream* stream = object->as_stream();
            if (stream == nullptr)
                continue;
            auto subtype = stream->dict.get_name("Subtype");
            if (subtype == "Form") {
                scan_form(*id, *stream, resources, stack.back());
            } else if (subtype == "Image") {
                place_image(*id, *stream, stack.back());
            }
        }
    }
}

void ResolutionScan::scan_form(cos::ObjectId form, const cos::Stream& stream,
                               const cos::Dictionary& caller_resources,
                               const geom::Matrix& current) {
    // A form that is already open draws itself, directly or through others. The inner drawing is
    // dropped and the scan still counts as complete.
    if (std::find(form_stack_.begin(), form_stack_.end(), form) != form_stack_.end())
        return;
    // With twelve forms open, a thirteenth is not entered, and images below it may go unmeasured.
    if (form_stack_.size() >= MAX_FORM_NESTING) {
        complete_ = false;
        return;
    }
    geom::Matrix matrix = geom::Matrix::identity();
    if (const cos::Object* entry = stream.dict.get("Matrix")) {
        const cos::Object value = resolve_owned(document_, *entry);
        if (const cos::Array* array = value.as_array()) {
            matrix = content::operands_matrix(*array).value_or(geom::Matrix::identity());
        }
    }
    const geom::Matrix transform = geom::Matrix::concat(matrix, current);
    std::optional<cos::Dictionary> own;
    if (const cos::Object* entry = stream.dict.get("Resources")) {
        const cos::Object value = resolve_owned(document_, *entry);
        if (const cos::Dictionary* dict = dictionary_of(value))
            own = *dict;
    }
    // The memo is limited to forms with their own resources, because without them the same content
    // can draw other images under another caller. Drawn at two positions with the same scale, such
    // a form is scanned once.
    if (own) {
        // Translation does not change a resolution, so it is left out of the key.
        auto key = std::make_tuple(form, bits(transform.a), bits(transform.b), bits(transform.c),
                                   bits(transform.d));
        if (!form_memo_.insert(key).second)
            return;
    }
    // The first scan of a form is free; each later one uses up the shared allowance. This bounds
    // forms that draw other forms many times over, where the work would multiply at each level.
    if (!seen_forms_.insert(form).second) {
        if (rescans_ >= MAX_FORM_RESCANS) {
            complete_ = false;
            return;
        }
        ++rescans_;
    }
    // The early returns above come before this push, so push and pop stay paired.
    form_stack_.push_back(form);
    // Content that cannot be decoded is scanned as empty.
    const cos::Bytes content = stream.decode(CONTENT_DECODE_LIMIT).value_or(cos::Bytes{});
    scan_content(content, own ? *own : caller_resources, transform);
    form_stack_.pop_back();
}

Resolutions effective_resolutions(const cos::Document& document,
                                  const std::vector<cos::ObjectId>& pages) {
    ResolutionScan scan(document);
    for (const cos::ObjectId& page : pages) {
        const cos::SharedObject object = document.get_object(page.number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr)
            continue;
        const cos::Object* contents = dict->get("Contents");
        if (contents == nullptr)
            continue;
        const cos::Dictionary resources =
            page_resources(document, page).value_or(cos::Dictionary{});
        scan.scan_content(page_content_bytes(document, *contents), resources, page_start(*dict));
    }
    // Placements the scan missed could lower any value found, so an incomplete scan gives up all
    // of them. Images it did not reach have no entry at all.
    const bool complete = scan.complete();
    Resolutions result = scan.take_result();
    if (!complete) {
        for (auto& [id, resolution] : result)
            resolution = INF;
    }
    return result;
}

}  // namespace folionix::optimize::images

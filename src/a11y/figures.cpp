/*
 * Finds the Figure elements of the structure tree and works out where each is painted. figures()
 * maps each element to a page index and scans a page's content at most once, for the first figure
 * on it. The scan runs the operators in order with a stack of matrices and a stack of open marks;
 * closing a mark records its area under its MCID and passes it outward. A figure's box is the
 * union of its MCIDs' areas, or the layout BBox when they give none.
 */
#include "a11y/figures.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "a11y/content_bytes.hpp"
#include "a11y/marked_content.hpp"
#include "a11y/structure.hpp"
#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "cos/text_string.hpp"
#include "pages/page.hpp"

namespace folionix::a11y::alt {

namespace {

using geom::Matrix;

// A growing box; a coordinate that is not a number leaves its bound alone.
struct Box {
    std::optional<Rect> rect;

    // Takes the first rectangle as it is; later ones can only lower x0 and y0 and raise x1 and y1.
    // (0, 0, 1, 1) and (5, 2, 6, 3) together give (0, 0, 6, 3).
    void add(const Rect& r) {
        if (!rect) {
            rect = r;
            return;
        }
        const auto lower = [](double& bound, double v) {
            if (!std::isnan(v) && v < bound) bound = v;
        };
        const auto upper = [](double& bound, double v) {
            if (!std::isnan(v) && v > bound) bound = v;
        };
        lower(rect->x0, r.x0);
        lower(rect->y0, r.y0);
        upper(rect->x1, r.x1);
        upper(rect->y1, r.y1);
    }
    void add(geom::Point p) { add(Rect{p.x, p.y, p.x, p.y}); }
};

// One open BMC or BDC: its MCID, and the area painted inside it so far (nested content
// included), which goes to the MCID and to the enclosing entry when it closes.
struct OpenMark {
    // Empty for BMC and for a BDC without a usable MCID; such an entry is still pushed so that
    // each EMC closes the mark it belongs to.
    std::optional<std::int64_t> mcid;
    Box painted;
};

// Counts from the end, starting at 1: for `10 20 m`, 1 gives 20 and 2 gives 10. `from_end` must
// not be 0, which would index past the end.
std::optional<double> number_at(const std::vector<cos::Object>& operands, std::size_t from_end) {
    if (operands.size() < from_end) return std::nullopt;
    return operands[operands.size() - from_end].as_number();
}

const Rect kUnitSquare{0, 0, 1, 1};

// The form's BBox is taken through its own Matrix first and then through the current matrix, the
// order in which a form is placed on the page. `has_box` is false unless exactly four numbers
// remain after other items are dropped.
Rect form_box(const cos::Stream& form, const Matrix& ctm, bool& has_box) {
    std::vector<double> numbers;
    if (const cos::Object* bbox = form.dict.get("BBox")) {
        if (const cos::Array* items = bbox->as_array()) {
            for (const cos::Object& item : *items) {
                if (std::optional<double> n = item.as_number()) numbers.push_back(*n);
            }
        }
    }
    has_box = numbers.size() == 4;
    if (!has_box) return {};
    Matrix matrix;
    if (const cos::Object* m = form.dict.get("Matrix")) {
        if (const cos::Array* items = m->as_array()) {
            matrix = content::operands_matrix(*items).value_or(Matrix{});
        }
    }
    return Matrix::concat(matrix, ctm).transform_rect(Rect{numbers[0], numbers[1], numbers[2], numbers[3]});
}

// One pass over one page's operators. run() moves the result out, so an object serves a single
// run.
class PageScan {
public:
    PageScan(const cos::Document& document, const cos::Dictionary& page)
        : document_(document),
          xobjects_(child_dictionary(document, child_dictionary(document, page, "Resources"),
                                     "XObject")),
          properties_(page_properties(document, page)) {}

    std::map<std::int64_t, Rect> run(const cos::Bytes& bytes) {
        const content::ParsedContent parsed = content::parse(bytes);
        for (const content::Operation& op : parsed.operations) step(op);
        while (!marks_.empty()) close_mark();
        // Marks left open at the end were closed above as if their EMC had come, so their area is
        // not lost.
        return std::move(areas_);
    }

private:
    bool inside() const { return !marks_.empty(); }
    const Matrix& ctm() const { return ctms_.back(); }

    void paint(const Rect& r) {
        if (inside()) marks_.back().painted.add(r);
    }

    // The area joins its MCID's box and then the enclosing mark: with MCID 2 opened inside MCID 1,
    // a rectangle painted in 2 counts for both. An MCID used by several marks gets their union,
    // and a mark that painted nothing adds no entry.
    void close_mark() {
        OpenMark mark = std::move(marks_.back());
        marks_.pop_back();
        if (!mark.painted.rect) return;
        if (mark.mcid) {
            Box& area = boxes_[*mark.mcid];
            area.add(*mark.painted.rect);
            areas_[*mark.mcid] = *area.rect;
        }
        if (!marks_.empty()) marks_.back().painted.add(*mark.painted.rect);
    }

    // Path points are stored already transformed by the matrix in force when they are read, so a
    // later cm or Q does not move them. Operators without a branch here change nothing.
    void step(const content::Operation& op) {
        const std::string& o = op.op;
        const auto& args = op.operands;
        if (o == "q") {
            ctms_.push_back(ctm());
        } else if (o == "Q") {
            // The base matrix stays even after a surplus Q, because ctm() reads back() and needs
            // one entry.
            if (ctms_.size() > 1) ctms_.pop_back();
        } else if (o == "cm") {
            if (std::optional<Matrix> m = content::operands_matrix(args)) {
                // The new matrix goes first: points pass through it and then through the old one.
                // After a scale by 2, `1 0 0 1 10 0 cm` puts the origin at x = 20.
                ctms_.back() = Matrix::concat(*m, ctm());
            }
        } else if (o == "c") {
            // A curve gives its end point, the last two of six numbers; control points stay out.
            if (content::matrix_from_operands(args)) {
                // The call above only tests that the operands are six numbers; its matrix is not
                // used.
                points_.push_back(ctm().transform_point({*number_at(args, 2), *number_at(args, 1)}));
            }
        } else if (o == "m" || o == "l" || o == "v" || o == "y") {
            // The end point of a segment is its last two operands; curve control points are left out.
            const std::size_t needed = o == "v" || o == "y" ? 4 : 2;
            bool numbers = args.size() >= needed;
            for (std::size_t i = 1; numbers && i <= needed; ++i) numbers = number_at(args, i).has_value();
            if (numbers) {
                points_.push_back(ctm().transform_point({*number_at(args, 2), *number_at(args, 1)}));
            }
        } else if (o == "re") {
            const auto x = number_at(args, 4), y = number_at(args, 3), w = number_at(args, 2),
                       h = number_at(args, 1);
            if (x && y && w && h) {
                const Rect r = ctm().transform_rect(Rect{*x, *y, *x + *w, *y + *h});
                points_.push_back({r.x0, r.y0});
                points_.push_back({r.x1, r.y1});
            }
        } else if (o == "S" || o == "s" || o == "f" || o == "F" || o == "f*" || o == "B" ||
                   o == "B*" || o == "b" || o == "b*") {
            if (inside()) {
                for (geom::Point p : points_) marks_.back().painted.add(p);
            }
            // Cleared inside and outside marks alike: the path ends here, and its points must not
            // count for the next one.
            points_.clear();
        } else if (o == "n") {
            points_.clear();
        } else if (o == "BI") {
            // An image fills the unit square of its space, so the current matrix alone says where
            // it lies. If that is [200 0 0 100 50 60], the area is (50, 60, 250, 160).
            paint(ctm().transform_rect(kUnitSquare));
        } else if (o == "Do") {
            if (inside()) paint_xobject(args);
        } else if (o == "BMC") {
            marks_.push_back({});
        } else if (o == "BDC") {
            marks_.push_back({operation_mcid(document_, properties_, args), {}});
        } else if (o == "EMC") {
            if (!marks_.empty()) close_mark();
        }
    }

    // The name is looked up in the page's XObject resources, and the entry must be a reference. A
    // form adds its BBox, or nothing without a usable one; its own content is not scanned, so
    // marks inside it give no MCIDs.
    void paint_xobject(const std::vector<cos::Object>& args) {
        if (args.empty() || !args[0].as_name()) return;
        const cos::Object* entry = xobjects_.get(*args[0].as_name());
        if (entry == nullptr || !entry->as_reference()) return;
        const cos::SharedObject object = document_.get_object(entry->as_reference()->number);
        const cos::Stream* stream = object->as_stream();
        if (stream != nullptr && stream->dict.get_name("Subtype") == "Form") {
            bool has_box = false;
            const Rect r = form_box(*stream, ctm(), has_box);
            if (has_box) paint(r);
            return;
        }
        paint(ctm().transform_rect(kUnitSquare));
    }

    const cos::Document& document_;
    cos::Dictionary xobjects_;
    cos::Dictionary properties_;
    std::vector<Matrix> ctms_{Matrix{}};
    std::vector<OpenMark> marks_;
    std::vector<geom::Point> points_;
    std::unordered_map<std::int64_t, Box> boxes_;
    std::map<std::int64_t, Rect> areas_;
};

// The BBox of the element's layout attributes (/A: one attribute dictionary, or an array of
// them with revision numbers between), the first usable one; writers that mark a figure's
// picture as an artifact leave this as the only word on where the figure is.
std::optional<Rect> layout_box(const cos::Document& document, const cos::Dictionary& element) {
    const cos::Object* attributes = element.get("A");
    if (attributes == nullptr)
        return std::nullopt;
    // Revision numbers in the array are not dictionaries and so give nothing, which lets the loop
    // below pass over them.
    const auto box_of = [&document](const cos::Object& item) -> std::optional<Rect> {
        const cos::SharedObject resolved = document.resolve(item);
        const cos::Dictionary* dict = resolved->as_dict();
        if (dict == nullptr)
            return std::nullopt;
        const cos::Object* bbox = dict->get("BBox");
        if (bbox == nullptr)
            return std::nullopt;
        const cos::SharedObject numbers = document.resolve(*bbox);
        const cos::Array* items = numbers->as_array();
        if (items == nullptr || items->size() != 4)
            return std::nullopt;
        double n[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const std::optional<double> v = (*items)[i].as_number();
            if (!v || !std::isfinite(*v))
                return std::nullopt;
            n[i] = *v;
        }
        // Corners may come in either order: [300 700 100 500] becomes (100, 500, 300, 700). A box
        // without width or height is unusable, and the search goes on to the next attribute
        // dictionary.
        const Rect r{std::min(n[0], n[2]), std::min(n[1], n[3]), std::max(n[0], n[2]),
                     std::max(n[1], n[3])};
        if (r.x0 == r.x1 || r.y0 == r.y1)
            return std::nullopt;
        return r;
    };
    const cos::SharedObject resolved = document.resolve(*attributes);
    if (const cos::Array* list = resolved->as_array()) {
        for (const cos::Object& item : *list)
            if (std::optional<Rect> r = box_of(item))
                return r;
        return std::nullopt;
    }
    return box_of(*resolved);
}

}  // namespace

std::map<std::int64_t, Rect> painted_areas(const cos::Document& document,
                                           const cos::Dictionary& page) {
    return PageScan(document, page).run(page_content_bytes(document, page));
}

std::vector<Figure> figures(const cos::Document& document) {
    std::vector<Figure> out;
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root) return out;
    const cos::Dictionary role_map = role_map_of(document, *root);
    const std::vector<pages::Page> page_list = pages::catalog_pages(document);
    std::unordered_map<cos::ObjectId, std::uint64_t> page_index;
    for (std::size_t i = 0; i < page_list.size(); ++i) page_index[page_list[i].id] = i;
    std::unordered_map<std::uint64_t, std::map<std::int64_t, Rect>> scanned;

    for (const StructureElement& element : structure_elements(document)) {
        const std::optional<std::string_view> type = element.dict.get_name("S");
        if (!type || standard_type(document, role_map, *type) != "Figure") continue;
        Figure figure;
        figure.id = element.id;
        // An element page that is absent from the page list leaves `page` empty, and then no box
        // is looked for.
        if (element.page) {
            if (auto found = page_index.find(*element.page); found != page_index.end()) {
                figure.page = found->second;
            }
        }
        if (const cos::Object* alt = element.dict.get("Alt")) {
            const cos::SharedObject value = document.resolve(*alt);
            if (const cos::String* text = value->as_string()) {
                figure.alt_text = cos::decode_text_string(text->bytes);
            }
        }
        if (figure.page) {
            auto [areas, fresh] = scanned.try_emplace(*figure.page);
            // try_emplace adds an empty map on the first visit only, and `fresh` tells that apart
            // from a page already scanned that has no areas.
            if (fresh) areas->second = painted_areas(document, page_list[*figure.page].dict);
            Box box;
            for (std::int64_t mcid : element_mcids(element.dict)) {
                if (auto area = areas->second.find(mcid); area != areas->second.end()) {
                    box.add(area->second);
                }
            }
            // The layout BBox is read only when none of the figure's MCIDs has an area, so what is
            // painted wins over what is declared.
            figure.bbox = box.rect ? box.rect : layout_box(document, element.dict);
        }
        out.push_back(std::move(figure));
    }
    return out;
}

}  // namespace folionix::a11y::alt

#include "edit/text/form_bands.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "base/try.hpp"
#include "content/parse.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paint_walk.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"

namespace folionix::edit {
namespace {

bool builds_outline(const content::Operation& op) {
    return op.op == "m" || op.op == "l" || op.op == "c" || op.op == "v" || op.op == "y" ||
           op.op == "h";
}

bool fills(const content::Operation& op) {
    return op.op == "f" || op.op == "F" || op.op == "f*";
}

// One closed outline of a path: its operations [begin, end) in the form and its box on the page.
struct Outline {
    std::size_t begin = 0, end = 0;
    Box box{};
};

// A filled path of outlines in a form the page draws.
struct FormPath {
    std::size_t begin = 0, paint = 0;  // the first "m" and the fill operator
    std::vector<Outline> outlines;
    Rgb colour{};
};

struct PageForm {
    cos::ObjectId id;
    cos::Stream stream;
    geom::Matrix to_page;  // form space to the page
    std::vector<content::Operation> operations;
    std::vector<FormPath> paths;
};

// The outline's box on the page, its points (control points too) taken through `m`; none when
// an operand is not a number.
std::optional<Box> outline_box(const std::vector<content::Operation>& operations,
                               std::size_t begin, std::size_t end, const geom::Matrix& m) {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (std::size_t i = begin; i < end; ++i) {
        const auto v = finite_operands(operations[i]);
        if (!v || v->size() % 2 != 0)
            return std::nullopt;
        for (std::size_t k = 0; k < v->size(); k += 2) {
            const geom::Point p = m.transform_point({(*v)[k], (*v)[k + 1]});
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    if (!(x1 > x0) || !(y1 > y0))
        return std::nullopt;
    return Box{x0, y0, x1, y1};
}

// The form's filled paths made of closed outlines of lines and curves, drawn in an upright space.
std::vector<FormPath> outlined_paths(const std::vector<content::Operation>& operations,
                                     const geom::Matrix& form_to_page) {
    std::vector<FormPath> out;
    PaintWalk walk(form_to_page);
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const content::Operation& op = operations[i];
        if (walk.follow(op))
            continue;
        if (op.op == "m" && upright_matrix(walk.ctm())) {
            std::size_t end = i;
            while (end < operations.size() && builds_outline(operations[end]))
                ++end;
            if (end == operations.size() || !fills(operations[end])) {
                i = end == i ? i : end - 1;
                continue;
            }
            FormPath path{i, end, {}, fill_rgb(walk.fill())};
            bool whole = true;
            for (std::size_t from = i; from < end && whole;) {
                std::size_t to = from + 1;
                while (to < end && operations[to].op != "m")
                    ++to;
                const auto box = outline_box(operations, from, to, walk.ctm());
                // A fill closes an open outline, as Ghostscript leaves the last one.
                whole = box.has_value();
                if (whole)
                    path.outlines.push_back({from, to, *box});
                from = to;
            }
            if (whole)
                out.push_back(std::move(path));
            i = end;
        }
    }
    return out;
}

// The names the page's content draws with "Do", with the CTM in force at each.
std::vector<std::pair<std::string, geom::Matrix>> drawn_names(const PageText& page) {
    std::vector<std::pair<std::string, geom::Matrix>> out;
    PaintWalk walk;
    for (const content::Operation& op : page.operations) {
        if (walk.follow(op))
            continue;
        if (op.op == "Do" && op.operands.size() == 1) {
            if (const auto name = op.operands[0].as_name())
                out.emplace_back(std::string(*name), walk.ctm());
        }
    }
    return out;
}

// The indirect forms the page draws exactly once, read and with their outlined paths. A form
// drawn twice can't follow one paragraph's words in both places.
std::vector<PageForm> page_forms(const cos::Document& document, std::size_t page_index) {
    const auto page = read_page_text(document, page_index);
    if (!page)
        return {};
    const cos::Object* resources_value = page->page.dict.get("Resources");
    if (!resources_value)
        return {};
    const auto resources = read_dictionary(*document.resolve(*resources_value));
    if (!resources)
        return {};
    std::map<std::uint32_t, int> draws;
    std::vector<PageForm> found;
    FormBudget budget;
    for (const auto& [name, ctm] : drawn_names(*page)) {
        const auto form = open_form_xobject(document, *resources, name, ctm, {}, budget);
        if (!form || !form->indirect)
            continue;
        if (++draws[form->id.number] > 1 || !upright_matrix(form->matrix))
            continue;
        const cos::SharedObject object = document.get_object(form->id.number);
        const cos::Stream* stream = object->as_stream();
        const content::ParsedContent parsed = content::parse(form->content);
        if (!stream || parsed.skipped != 0)
            continue;
        std::vector<FormPath> paths = outlined_paths(parsed.operations, form->matrix);
        if (!paths.empty())
            found.push_back({form->id, *stream, form->matrix, parsed.operations, std::move(paths)});
    }
    std::erase_if(found, [&](const PageForm& form) { return draws[form.id.number] > 1; });
    return found;
}

// The old characters behind each outline; none when one outline stands behind none of them (the
// path marks other text too).
std::optional<std::vector<std::vector<std::size_t>>> characters_behind_path(
    const FormPath& path, const CharacterMoves& moves) {
    std::vector<std::vector<std::size_t>> out;
    for (const Outline& outline : path.outlines) {
        std::vector<std::size_t> covered = characters_behind_band(outline.box, moves);
        if (covered.empty())
            return std::nullopt;
        out.push_back(std::move(covered));
    }
    return out;
}

// The outline's operations with every point moved on the page: x by `left` in its left half and
// by `right` in its right half (so its rounded ends keep their shape), y by `dy`.
std::vector<content::Operation> moved_outline(const PageForm& form, const Outline& outline,
                                              const geom::Matrix& to_page, double left,
                                              double right, double dy) {
    std::vector<content::Operation> out;
    const double middle = (outline.box[0] + outline.box[2]) / 2;
    for (std::size_t i = outline.begin; i < outline.end; ++i) {
        const content::Operation& op = form.operations[i];
        const std::vector<double> v = finite_operands(op).value_or(std::vector<double>{});
        std::vector<cos::Object> operands;
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            const double page_x = to_page.a * v[k] + to_page.e;
            const double shift = page_x < middle ? left : right;
            operands.push_back(content_number(v[k] + shift / to_page.a));
            operands.push_back(content_number(v[k + 1] + dy / to_page.d));
        }
        out.push_back(content::Operation::make(op.op, std::move(operands)));
    }
    return out;
}

// The extent of some old characters along their line.
std::pair<double, double> old_extent(const CharacterMoves& moves, const std::vector<std::size_t>& indices) {
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0;
    for (const std::size_t i : indices) {
        x0 = std::min(x0, moves.before[i].x0);
        x1 = std::max(x1, moves.before[i].x1);
    }
    return {x0, x1};
}

// The path's new outlines, one per line its characters now stand on; none when they stand where
// they stood. An empty list when every one of them was deleted.
std::optional<std::vector<content::Operation>> moved_path(
    const PageForm& form, const FormPath& path, const std::vector<std::vector<std::size_t>>& behind,
    const CharacterMoves& moves) {
    std::vector<std::size_t> all;
    for (const auto& covered : behind)
        all.insert(all.end(), covered.begin(), covered.end());
    std::ranges::sort(all);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    const std::vector<MovedPiece> pieces = moves.pieces(all);
    if (pieces.empty())
        return std::vector<content::Operation>{};
    if (unmoved(pieces))
        return std::nullopt;
    std::vector<content::Operation> out;
    for (const MovedPiece& piece : pieces) {
        // Shaped as the outline behind the line the piece's first character stood on.
        std::size_t model = 0;
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < behind.size(); ++k) {
            const double off = std::abs(moves.before[behind[k].front()].baseline - piece.old_baseline);
            if (off < nearest) {
                nearest = off;
                model = k;
            }
        }
        const Outline& outline = path.outlines[model];
        const auto [x0, x1] = old_extent(moves, behind[model]);
        const double left = piece.new_x0 - x0;
        const double right = piece.new_x1 - x1;
        const double dy = piece.new_baseline - moves.before[behind[model].front()].baseline;
        std::ranges::move(moved_outline(form, outline, form.to_page, left, right, dy),
                          std::back_inserter(out));
    }
    return out;
}

// The form's /BBox grown to hold a box of the page, so the moved outlines are not clipped.
void grow_bbox(cos::Document& document, cos::Dictionary& dict, const geom::Matrix& to_page,
               const Box& on_page) {
    const cos::Object* value = dict.get("BBox");
    if (!value)
        return;
    const std::vector<double> box = read_number_array(document, value);
    const auto to_form = invert_matrix(to_page);
    if (box.size() != 4 || !to_form)
        return;
    const geom::Point a = to_form->transform_point({on_page[0], on_page[1]});
    const geom::Point b = to_form->transform_point({on_page[2], on_page[3]});
    const double grown[4] = {std::min({box[0], box[2], a.x, b.x}), std::min({box[1], box[3], a.y, b.y}),
                             std::max({box[0], box[2], a.x, b.x}), std::max({box[1], box[3], a.y, b.y})};
    cos::Array array;
    for (const double n : grown)
        array.push_back(content_number(n));
    dict.set("BBox", cos::Object(std::move(array)));
}

}  // namespace

Result<void> move_form_bands_with_words(cos::Document& document, std::size_t page_index,
                                        const CharacterMoves& moves) {
    if (moves.before.empty())
        return {};
    for (PageForm& form : page_forms(document, page_index)) {
        std::map<std::size_t, std::vector<content::Operation>> replaced;  // by a path's first op
        std::map<std::size_t, std::size_t> ends;
        for (const FormPath& path : form.paths) {
            const auto behind = characters_behind_path(path, moves);
            if (!behind)
                continue;
            auto ops = moved_path(form, path, *behind, moves);
            if (!ops)
                continue;
            replaced[path.begin] = std::move(*ops);
            // A path with no outline left goes with its fill.
            ends[path.begin] = replaced[path.begin].empty() ? path.paint + 1 : path.paint;
        }
        if (replaced.empty())
            continue;
        std::vector<content::Operation> operations;
        for (std::size_t i = 0; i < form.operations.size();) {
            if (const auto at = replaced.find(i); at != replaced.end()) {
                std::ranges::move(at->second, std::back_inserter(operations));
                i = ends[i];
                continue;
            }
            operations.push_back(form.operations[i]);
            operations.back().span = {};
            ++i;
        }
        cos::Dictionary dict = form.stream.dict;
        dict.remove("Length");
        for (const FormPath& path : outlined_paths(operations, form.to_page)) {
            for (const Outline& outline : path.outlines)
                grow_bbox(document, dict, form.to_page, outline.box);
        }
        cos::Object stream = cos::Stream::new_flate(std::move(dict), content::write_operations(operations));
        document.replace_object(form.id.number, form.id.generation, std::move(stream));
    }
    return {};
}

bool form_bands_behind_characters(const cos::Document& document, std::size_t page_index,
                                  const CharacterMoves& moves) {
    if (moves.before.empty())
        return false;
    for (const PageForm& form : page_forms(document, page_index)) {
        for (const FormPath& path : form.paths) {
            if (characters_behind_path(path, moves))
                return true;
        }
    }
    return false;
}

std::vector<PageBand> form_page_bands(const cos::Document& document, std::size_t page_index) {
    std::vector<PageBand> out;
    for (const PageForm& form : page_forms(document, page_index)) {
        for (const FormPath& path : form.paths) {
            for (const Outline& outline : path.outlines)
                out.push_back({outline.box, path.colour});
        }
    }
    return out;
}

}  // namespace folionix::edit

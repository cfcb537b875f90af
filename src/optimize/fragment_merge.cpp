/*
 * Rewrites a page's content so that a column of touching image strips is drawn as one image. The
 * walk over the operations gathers neighbouring placements of like images, checks and orders them
 * as a stack, retries with a shorter leading part if that fails, and paints the strips into one
 * canvas. What cannot be merged goes to the output unchanged. New images and their resource names
 * are stored during the walk, but the page's Contents only at its end, so after a cancel or an
 * error the old content still draws the strips.
 */
#include "optimize/fragment_merge.hpp"

#include <algorithm>
#include <cmath>

#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "optimize/image_recompression.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/object_store.hpp"
#include "optimize/page_content.hpp"

namespace folionix::optimize::fragments {

namespace {

// Slack for the matrix terms b and c, which are zero when an image is neither rotated nor skewed.
constexpr double AXIS_TOLERANCE = 1e-9;

// A candidate stack whose strips share one colour space and component count. `end` is the index
// just past the last placement taken, so a merge replaces the operations from the run's start up
// to, not including, `end`.
struct Run {
    std::vector<Fragment> fragments;
    cos::Object colour_space;
    std::uint8_t components = 0;
    std::size_t end = 0;
};

// An image fills the unit square, whose corners (0, 0) and (1, 1) land on (e, f) and (e + a, f +
// d). The matrix 200 0 0 50 100 700 gives x from 100 to 300 and y from 700 to 750. The terms b and
// c are left out, so the result is right only for upright matrices.
Fragment fragment_of(const Placement& placement, const images::TileImageInfo& info) {
    const geom::Matrix& m = placement.matrix;
    return Fragment{m.e, m.f, m.e + m.a, m.f + m.d, info.id, info.width, info.height};
}

// Positive a and d also keep out mirrored images, whose samples paint would otherwise copy in the
// wrong order.
bool upright(const geom::Matrix& m) {
    return std::abs(m.b) <= AXIS_TOLERANCE && std::abs(m.c) <= AXIS_TOLERANCE && m.a > 0 && m.d > 0;
}

Run collect_run(const cos::Document& document, const std::vector<content::Operation>& operations,
                std::size_t start, const cos::Dictionary& names) {
    Run run;
    run.end = start;
    std::size_t i = start;
    // Each placement must start right where the last one ended; an operator between two groups
    // ends the run. Without a placement at `start` the run stays empty and `end` equals `start`.
    while (true) {
        auto placement = find_placement(operations, i);
        if (!placement)
            break;
        auto info = images::tile_image_info(document, names, placement->name);
        if (!info || !upright(placement->matrix))
            break;
        if (run.fragments.empty()) {
            // The first strip sets the colour space that the merged image will declare. Later
            // strips must match it, because paint copies their samples without converting colours.
            run.colour_space = info->colour_space.clone();
            run.components = info->components;
        } else if (!(info->colour_space == run.colour_space) ||
                   info->components != run.components) {
            break;
        }
        run.fragments.push_back(fragment_of(*placement, *info));
        i = placement->end;
        run.end = i;
    }
    return run;
}

// The placements from `start` that continue one another up or down the page.
Run leading_part(const cos::Document& document, const std::vector<content::Operation>& operations,
                 std::size_t start, const cos::Dictionary& names, const Run& run) {
    // Serves runs that are not one stack as a whole, such as two columns drawn one after the
    // other: the part ends where the second column begins. Placements are read again from the
    // operations because sort_stack may have reordered run.fragments, of which only the size is
    // used here.
    Run part;
    part.colour_space = run.colour_space.clone();
    part.components = run.components;
    enum class Direction { Undecided, Down, Up } direction = Direction::Undecided;
    std::size_t i = start;
    // The part never reaches past the run, whose end already marks a strip of another kind.
    while (part.fragments.size() < run.fragments.size()) {
        auto placement = find_placement(operations, i);
        if (!placement)
            break;
        auto info = images::tile_image_info(document, names, placement->name);
        // The upright and colour tests are not repeated, since collect_run applied them to these
        // same placements.
        if (!info)
            break;
        const Fragment next = fragment_of(*placement, *info);
        if (!part.fragments.empty()) {
            const Fragment& previous = part.fragments.back();
            // The side edges may differ by a thousandth of the strip's width, so a strip 500 wide
            // may be off by 0.5. Widths under 1 are treated as 1.
            const double t = std::max(std::abs(placement->matrix.a), 1.0) * 0.001;
            if (std::abs(next.x0 - previous.x0) > t || std::abs(next.x1 - previous.x1) > t)
                break;
            // The gap or overlap may be 1% of the thinner strip: heights of 20 and 10 allow 0.1.
            const double v = std::min(previous.y1 - previous.y0, next.y1 - next.y0) * 0.01;
            const bool below = std::abs(previous.y0 - next.y1) <= v;
            const bool above = std::abs(next.y0 - previous.y1) <= v;
            // The second strip fixes the direction. After 700 to 750, a strip at 650 to 700 sets
            // Down; another at 700 to 750 would then turn back, and ends the part. Both tests can
            // hold together only when heights vanish in rounding, and then Up is kept and
            // Undecided becomes Down.
            if (below && (direction != Direction::Up || above)) {
                if (direction != Direction::Up)
                    direction = Direction::Down;
            } else if (above && !below && direction != Direction::Down) {
                direction = Direction::Up;
            } else {
                break;
            }
        }
        part.fragments.push_back(next);
        i = placement->end;
        part.end = i;
    }
    return part;
}

// Rounds to a whole row and clamps to the range of uint32, as casting a double from outside it is
// undefined. The negated test sends NaN to 0 as well: -0.2 gives 0 and 12.5 gives 13.
std::uint32_t row_index(double v) {
    const double r = std::round(v);
    if (!(r > 0))
        return 0;
    return r >= 4294967295.0 ? UINT32_MAX : static_cast<std::uint32_t>(r);
}

// The canvas holds `height` rows, top row first, each of `width` times the component count in
// bytes, with no padding between rows.
struct MergedPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    cos::Bytes canvas;
};

// The strips painted top to bottom into one picture; none when any strip fails.
std::optional<MergedPicture> paint(const cos::Document& document, const Run& run) {
    // The widest strip sets the width and the one with the most pixel rows per page unit sets the
    // density, so coarser strips are scaled up instead of finer ones down.
    std::uint32_t width = 0;
    double density = 0;
    for (const Fragment& f : run.fragments) {
        width = std::max(width, f.width);
        density = std::max(density, static_cast<double>(f.height) / (f.y1 - f.y0));
    }
    // Relies on sort_stack having put the highest strip first and the lowest last.
    const double top = run.fragments.front().y1;
    const double bottom = run.fragments.back().y0;
    // Four strips, each 50 units high with 100 pixel rows, have a density of 2 and give round(200
    // * 2) = 400 rows.
    const double h = std::round((top - bottom) * density);
    // Tested while still a double, because NaN and infinity must not reach the cast below.
    if (!std::isfinite(h) || h < 1 || h * width > static_cast<double>(MAX_MERGED_PIXELS)) {
        return std::nullopt;
    }
    const auto height = static_cast<std::uint32_t>(h);
    if (std::uint64_t{width} * height > MAX_MERGED_PIXELS)
        return std::nullopt;
    const std::size_t stride = std::size_t{width} * run.components;
    // Small gaps between strips can leave rows that no strip covers; these keep the initial 255 in
    // each byte.
    MergedPicture picture{width, height, cos::Bytes(stride * height, 255)};
    for (const Fragment& f : run.fragments) {
        // Rows count down from the top while page y counts up. With top 800 and density 2, a strip
        // from 700 to 750 fills rows 100 to 199. Neighbours with the same edge round it to the
        // same row, so no seam opens between them.
        const std::uint32_t r0 = row_index((top - f.y1) * density);
        const std::uint32_t r1 = std::min(row_index((top - f.y0) * density), height);
        // A strip too thin to reach a row adds nothing, and does not make the merge fail.
        if (r0 >= r1)
            continue;
        const std::uint32_t rows = r1 - r0;
        const cos::SharedObject object = document.get_object(f.id.number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr)
            return std::nullopt;
        auto samples = images::decode_samples(*stream, run.components);
        if (!samples)
            return std::nullopt;
        if (f.width != width || f.height != rows) {
            samples = images::resample(*samples, run.components, f.width, f.height, width, rows);
            if (!samples)
                return std::nullopt;
        }
        // The copy reads stride * rows bytes, so a shorter buffer has to be refused. The write
        // stays inside the canvas because r1 is capped at its height.
        if (samples->size() < stride * rows)
            return std::nullopt;
        std::copy_n(samples->begin(), stride * rows, picture.canvas.begin() + stride * r0);
    }
    return picture;
}

// Puts the merged image's name into the page's own resources (a copy of inherited ones when
// it has none), or into the XObject dictionary they reference.
cos::Result<void> add_to_page_resources(cos::Document& document, cos::ObjectId page,
                                        std::string_view name, cos::ObjectId image) {
    // Changes the referenced dictionary under its own id, so everything that shares it gains the
    // name, while the page object stays as it was.
    auto store_in_xobject_object = [&](cos::ObjectId xobjects) -> cos::Result<void> {
        cos::Object copy = document.get_object(xobjects.number)->clone();
        cos::Dictionary* dict = dictionary_of(copy);
        if (dict == nullptr)
            return std::unexpected(cos::Error::not_dictionary(xobjects));
        dict->set(name, cos::Object(image));
        set_object(document, xobjects, std::move(copy));
        return {};
    };
    cos::Object page_copy = document.get_object(page.number)->clone();
    cos::Dictionary* page_dict = dictionary_of(page_copy);
    if (page_dict == nullptr)
        return std::unexpected(cos::Error::not_dictionary(page));
    const cos::Object* resources = page_dict->get("Resources");
    if (resources != nullptr && resources->as_dict() != nullptr) {
        cos::Dictionary own = *resources->as_dict();
        // A referenced XObject dictionary is extended where it is; add_xobject_name would put a
        // direct dictionary in place of the reference.
        if (auto xobjects = own.get_reference("XObject")) {
            return store_in_xobject_object(*xobjects);
        }
        add_xobject_name(own, name, image);
        page_dict->set("Resources", cos::Object(std::move(own)));
        set_object(document, page, std::move(page_copy));
        return {};
    }
    if (resources != nullptr && resources->as_reference()) {
        const cos::ObjectId id = *resources->as_reference();
        cos::Object copy = document.get_object(id.number)->clone();
        cos::Dictionary* dict = dictionary_of(copy);
        if (dict == nullptr)
            return std::unexpected(cos::Error::not_dictionary(id));
        if (auto xobjects = dict->get_reference("XObject")) {
            return store_in_xobject_object(*xobjects);
        }
        add_xobject_name(*dict, name, image);
        set_object(document, id, std::move(copy));
        return {};
    }
    // Resources set on a page hide the inherited ones entirely, so the inherited entries have to
    // be copied along with the new name.
    cos::Dictionary inherited = page_resources(document, page).value_or(cos::Dictionary{});
    // The referenced dictionary is copied inline here, which keeps the new name on this page and
    // away from others that inherit the same resources.
    if (auto xobjects = inherited.get_reference("XObject")) {
        const cos::SharedObject object = document.get_object(xobjects->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        inherited.set("XObject", cos::Object(dict != nullptr ? *dict : cos::Dictionary{}));
    }
    add_xobject_name(inherited, name, image);
    page_dict->set("Resources", cos::Object(std::move(inherited)));
    set_object(document, page, std::move(page_copy));
    return {};
}

// The counter lives on in the caller, so numbers are not tried twice. With FXMerged1 taken and the
// counter at 0, the result is FXMerged2 and the counter ends at 2.
std::string free_name(const cos::Dictionary& names, std::uint64_t& counter) {
    std::string name;
    do {
        name = "FXMerged" + std::to_string(++counter);
    } while (names.contains_key(name));
    return name;
}

}  // namespace

// The match is strict because any further operator inside the group, such as a clip, could change
// how the image looks, and a merge would lose it.
std::optional<Placement> find_placement(const std::vector<content::Operation>& operations,
                                        std::size_t index) {
    if (index >= operations.size() || operations[index].op != "q")
        return std::nullopt;
    geom::Matrix matrix = geom::Matrix::identity();
    std::size_t i = index + 1;
    std::size_t cms = 0;
    while (i < operations.size() && operations[i].op == "cm") {
        auto m = content::operands_matrix(operations[i].operands);
        if (!m)
            return std::nullopt;
        // A later cm acts inside the coordinate system set by the earlier ones, so it goes on the
        // left. A move by 100 700 followed by a scale of 200 50 puts the image at x 100 to 300;
        // the other order would scale the move too.
        matrix = geom::Matrix::concat(*m, matrix);
        ++cms;
        ++i;
    }
    // Both the Do and the Q after it must exist before they are read below.
    if (cms == 0 || i + 1 >= operations.size())
        return std::nullopt;
    const content::Operation& draw = operations[i];
    if (draw.op != "Do" || draw.operands.empty() || !draw.operands.front().as_name()) {
        return std::nullopt;
    }
    if (operations[i + 1].op != "Q")
        return std::nullopt;
    return Placement{matrix, i + 2, std::string(*draw.operands.front().as_name())};
}

// Side edges are compared with the first fragment, so small shifts cannot add up down the column.
// leading_part compares neighbours only, which is why its result has to pass this test as well.
bool sort_stack(std::vector<Fragment>& fragments) {
    if (fragments.empty())
        return false;
    const Fragment first = fragments.front();
    const double w = first.x1 - first.x0;
    if (!std::isfinite(w) || !(w > 0))
        return false;
    const double t = std::max(w, 1.0) * 0.001;
    for (const Fragment& f : fragments) {
        // paint divides by each strip's height, so heights must be positive here.
        if (std::abs(f.x0 - first.x0) > t || std::abs(f.x1 - first.x1) > t || !(f.y1 > f.y0)) {
            return false;
        }
    }
    std::stable_sort(fragments.begin(), fragments.end(), [](const Fragment& a, const Fragment& b) {
        // Largest top first, in the total order of doubles.
        return std::strong_order(a.y1, b.y1) == std::strong_ordering::greater;
    });
    for (std::size_t k = 1; k < fragments.size(); ++k) {
        const Fragment& u = fragments[k - 1];
        const Fragment& l = fragments[k];
        // The fragments are already sorted at this point, so a false result can leave them in an
        // order other than the drawn one.
        if (std::abs(u.y0 - l.y1) > std::min(u.y1 - u.y0, l.y1 - l.y0) * 0.01)
            return false;
    }
    return true;
}

void add_xobject_name(cos::Dictionary& resources, std::string_view name, cos::ObjectId image) {
    cos::Dictionary xobjects;
    // Callers handle a referenced XObject entry first, as there is no document here to resolve it
    // with. A missing entry starts an empty dictionary.
    if (const cos::Object* existing = resources.get("XObject")) {
        if (const cos::Dictionary* dict = dictionary_of(*existing))
            xobjects = *dict;
    }
    xobjects.set(name, cos::Object(image));
    resources.set("XObject", cos::Object(std::move(xobjects)));
}

Result<std::uint64_t> merge_image_fragments(cos::Document& document, cos::ObjectId page,
                                            Report& report, const ProgressFn& progress) {
    const cos::SharedObject page_object = document.get_object(page.number);
    const cos::Dictionary* page_dict = dictionary_of(*page_object);
    if (page_dict == nullptr || page_dict->get("Contents") == nullptr)
        return 0;
    // Content cut short by the page's decoding budget would lose its end when written back.
    const PageContentBytes read = read_page_content(document, *page_dict->get("Contents"));
    if (read.cut_short)
        return 0;
    const content::ParsedContent parsed = content::parse(read.bytes);
    // The page is written back from the parsed operations, so anything the parser skipped would
    // vanish from it.
    if (parsed.skipped != 0)
        return 0;
    const std::vector<content::Operation>& operations = parsed.operations;

    // A working copy for looking up images and finding free names; it is not stored itself.
    cos::Dictionary names;
    if (auto resources = page_resources(document, page)) {
        if (const cos::Object* xobjects = resources->get("XObject")) {
            const cos::Object resolved = resolve_owned(document, *xobjects);
            if (const cos::Dictionary* dict = dictionary_of(resolved))
                names = *dict;
        }
    }

    std::vector<content::Operation> output;
    output.reserve(operations.size());
    std::uint64_t counter = 0;
    std::uint64_t replaced = 0;
    std::size_t s = 0;
    auto copy_through = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            output.push_back(operations[k]);
    };
    while (s < operations.size()) {
        Run run = collect_run(document, operations, s, names);
        bool stack = run.fragments.size() >= MIN_FRAGMENTS && sort_stack(run.fragments);
        if (!stack && run.fragments.size() >= MIN_FRAGMENTS) {
            run = leading_part(document, operations, s, names, run);
            stack = run.fragments.size() >= MIN_FRAGMENTS && sort_stack(run.fragments);
        }
        // Moves on by a single operation, so a stack that starts later in the run is still found.
        // With a logo before four strips, the logo's operations go out one by one, and the run is
        // tried again from the first strip.
        if (!stack) {
            output.push_back(operations[s]);
            ++s;
            continue;
        }
        if (!progress(Progress{Progress::Kind::MergingFragments})) {
            return std::unexpected(Error::cancelled());
        }
        auto picture = paint(document, run);
        // The whole run is passed over, so its strips are not decoded again from each later start.
        if (!picture) {
            copy_through(s, run.end);
            s = run.end;
            continue;
        }
        cos::Dictionary dict{{"Type", cos::Object::name("XObject")},
                             {"Subtype", cos::Object::name("Image")},
                             {"Width", cos::Object(std::int64_t{picture->width})},
                             {"Height", cos::Object(std::int64_t{picture->height})},
                             {"ColorSpace", run.colour_space.clone()},
                             {"BitsPerComponent", cos::Object(std::int64_t{8})}};
        const cos::ObjectId image = add_object(
            document, cos::Object(cos::Stream::new_flate(std::move(dict), picture->canvas)));
        const std::string name = free_name(names, counter);
        // Marks the name as taken for the next merge on this page.
        names.set(name, cos::Object(image));
        if (auto added = add_to_page_resources(document, page, name, image); !added) {
            return std::unexpected(Error(added.error()));
        }
        const Fragment& first = run.fragments.front();
        const double top = first.y1;
        const double bottom = run.fragments.back().y0;
        output.push_back(content::Operation::make("q", {}));
        // The image's unit square is stretched over the whole stack: strips covering x 100 to 300
        // and y 600 to 800 give 200 0 0 200 100 600.
        output.push_back(content::Operation::make(
            "cm", {cos::Object(first.x1 - first.x0), cos::Object(std::int64_t{0}),
                   cos::Object(std::int64_t{0}), cos::Object(top - bottom), cos::Object(first.x0),
                   cos::Object(bottom)}));
        output.push_back(content::Operation::make("Do", {cos::Object::name(name)}));
        output.push_back(content::Operation::make("Q", {}));
        ++report.merged_images;
        replaced += run.fragments.size();
        s = run.end;
    }
    if (replaced == 0)
        return 0;
    const cos::Bytes written = content::write_operations(output);
    const cos::ObjectId stream =
        add_object(document, cos::Object(cos::Stream::new_flate({}, written)));
    // The page is loaded afresh because add_to_page_resources may have stored a new version of it.
    // A clone of page_object would lose the Resources added there.
    cos::Object copy = document.get_object(page.number)->clone();
    cos::Dictionary* writable = dictionary_of(copy);
    if (writable == nullptr)
        return std::unexpected(Error(cos::Error::not_dictionary(page)));
    writable->set("Contents", cos::Object(stream));
    set_object(document, page, std::move(copy));
    return replaced;
}

}  // namespace folionix::optimize::fragments

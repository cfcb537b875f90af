/*
 * Collects the lines and curves a page paints as segments and points in page space that
 * measurement vertices can snap to. page_snap_geometry starts a SnapCollector on the page's
 * contents; run_contents decodes them, interpret walks the operators, and a painted form leads
 * back into run_contents one level deeper. Each stream builds its path in its own PathState, and
 * only a painting operator moves that path into the shared geometry. The byte, stream, segment and
 * point limits count across all nested streams, and reaching one sets the truncated flag while
 * what was committed stays. The functions at the end are the plain geometry that snapping uses
 * too.
 */
#include "annot/measure/snap_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_set>

#include "annot/dict_values.hpp"
#include "annot/measure/viewports.hpp"
#include "base/numeric.hpp"
#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "geom/matrix.hpp"

namespace folionix::annot::measure {
namespace {

using geom::Point;

// NaN and infinity are refused here, so later arithmetic on accepted points starts from finite,
// bounded values.
bool snap_usable(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

Point snap_middle(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double snap_gap(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The path being built by one content stream until a painting operator commits it.
struct PathBuffer {
    std::vector<SnapSegment> segments;
    std::vector<Point> endpoints;
    std::vector<Point> midpoints;
    bool truncated = false;
    // Collected so far by earlier paths, so the limits count both.
    const SnapGeometry* committed = nullptr;

    // Both counts read through committed without a test, so it must be set first; the PathState
    // constructor does that. As it points at the live geometry, segments committed by a nested
    // form count at once for the outer path.
    std::size_t segment_count() const { return segments.size() + committed->segments.size(); }
    std::size_t point_count() const {
        return endpoints.size() + midpoints.size() + committed->endpoints.size() +
               committed->midpoints.size();
    }

    // Returns true only when a segment was stored, which callers use to decide whether its points
    // belong in the lists. The limit is tested before the points, so even a piece that would be
    // rejected marks the path as truncated once the limit is reached.
    bool push_segment(Point p, Point q) {
        if (segment_count() >= kMaxSnapSegments) {
            truncated = true;
            return false;
        }
        // Written as a negated "greater than", the length test also rejects a gap that is not a
        // number, along with zero-length lines.
        if (!snap_usable(p) || !snap_usable(q) || !(snap_gap(p, q) > kMinSnapSegmentLength)) {
            return false;
        }
        segments.push_back({p, q});
        return true;
    }

    void add_line(Point p, Point q) {
        if (!push_segment(p, q)) {
            return;
        }
        // The segment is already stored at this point, so a full point list costs the line its
        // snap points but not its use for intersections and path snapping.
        if (point_count() >= kMaxSnapPoints) {
            truncated = true;
            return;
        }
        endpoints.push_back(p);
        endpoints.push_back(q);
        midpoints.push_back(snap_middle(p, q));
    }

    void add_curve_points(Point p0, Point p3, Point mid) {
        if (point_count() >= kMaxSnapPoints) {
            truncated = true;
            return;
        }
        endpoints.push_back(p0);
        endpoints.push_back(p3);
        midpoints.push_back(mid);
    }

    // Distance from p to the chord that starts at p0 and runs along d, limited to the chord's own
    // extent. A control point lying beyond an end therefore counts as far away even when it is on
    // the chord's line.
    static double chord_distance(Point p, Point p0, Point d) {
        const double dd = d.x * d.x + d.y * d.y;
        // A closed curve has a chord of almost no length, and dividing by dd would be meaningless.
        // The distance to p0 takes its place, so a loop is still split.
        if (dd < 1e-18) {
            return snap_gap(p0, p);
        }
        const double t = std::clamp(((p.x - p0.x) * d.x + (p.y - p0.y) * d.y) / dd, 0.0, 1.0);
        return snap_gap({p0.x + t * d.x, p0.y + t * d.y}, p);
    }

    // Splits the curve in halves until both control points lie within kCurveFlatness of the chord,
    // then stores the chord. The pieces come out in drawing order. With 12 halvings at most, one
    // curve gives no more than 4096 pieces.
    void flatten_curve(Point p0, Point p1, Point p2, Point p3, int level) {
        if (segment_count() >= kMaxSnapSegments) {
            truncated = true;
            return;
        }
        if (level < kMaxCurveHalvings) {
            const Point d{p3.x - p0.x, p3.y - p0.y};
            const double far = std::max(chord_distance(p1, p0, d), chord_distance(p2, p0, d));
            // The negated form treats a distance that is not a number as not flat, and the level
            // limit then ends the recursion.
            if (!(far <= kCurveFlatness)) {
                // Repeated middles give the control points of both halves. For (0,0), (0,4),
                // (4,4), (4,0) the control points are 4 away from the chord, so it splits: a is
                // (1,3), b is (3,3) and both halves meet at (2,3).
                const Point m01 = snap_middle(p0, p1);
                const Point m12 = snap_middle(p1, p2);
                const Point m23 = snap_middle(p2, p3);
                const Point a = snap_middle(m01, m12);
                const Point b = snap_middle(m12, m23);
                const Point mid = snap_middle(a, b);
                flatten_curve(p0, m01, a, mid, level + 1);
                flatten_curve(mid, b, m23, p3, level + 1);
                return;
            }
        }
        push_segment(p0, p3);
    }

    void clear() {
        segments.clear();
        endpoints.clear();
        midpoints.clear();
        truncated = false;
    }
};

// The last `N` operands as numbers; none when there are fewer or one is not a number.
template <std::size_t N>
std::optional<std::array<double, N>> last_numbers(const std::vector<cos::Object>& operands) {
    if (operands.size() < N) {
        return std::nullopt;
    }
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        // Counts from the end, so surplus leading operands are ignored: from 9 1 2 with N = 2 the
        // result is 1 and 2.
        const auto number = operands[operands.size() - N + i].as_number();
        if (!number) {
            return std::nullopt;
        }
        out[i] = *number;
    }
    return out;
}

// The caller supplies the holder because the returned pointer refers into the resolved object. It
// must be kept for as long as the dictionary is used.
const cos::Dictionary* resources_dict(const cos::Document& document, const cos::Object* value,
                                      cos::SharedObject& holder) {
    if (!value) {
        return nullptr;
    }
    holder = document.resolve(*value);
    return dictionary_of(*holder);
}

// Holds the state shared by all streams of one page: the geometry, the byte and stream totals, and
// the forms now being painted. One collector serves one page, since nothing resets these.
class SnapCollector {
  public:
    explicit SnapCollector(const cos::Document& document) : document_(document) {}

    // Moves the result out, so this has to be the last call on the collector.
    SnapGeometry take() { return std::move(geometry_); }

    // Accepts a stream or an array of streams; other values add nothing. The page's contents run
    // at depth 0 and each form one deeper, up to and including kMaxSnapDepth.
    void run_contents(const cos::Object& contents, const cos::Dictionary* resources,
                      const geom::Matrix& matrix, int depth) {
        // A collection already cut short starts no further streams, so later forms are passed
        // over.
        if (depth > kMaxSnapDepth || streams_ >= kMaxSnapStreams || geometry_.truncated) {
            geometry_.truncated = true;
            return;
        }
        const cos::SharedObject value = document_.resolve(contents);
        if (const cos::Stream* stream = value->as_stream()) {
            if (bytes_ >= kMaxSnapContentBytes) {
                geometry_.truncated = true;
                return;
            }
            // The decoder is given only the bytes still left in the page's budget. A stream that
            // fails to decode is counted and skipped, which keeps the rest of the page usable.
            auto data = stream->decode(kMaxSnapContentBytes - bytes_);
            if (!data) {
                geometry_.unreadable_streams =
                    base::add_saturating(geometry_.unreadable_streams, 1);
                return;
            }
            interpret(*data, resources, matrix, depth);
            return;
        }
        if (const cos::Array* parts = value->as_array()) {
            // The parts are joined before parsing because one path, or even one operation, may
            // begin in one part and end in the next. The graphics state also runs on from part to
            // part.
            cos::Bytes joined;
            for (const cos::Object& part : *parts) {
                const cos::SharedObject element = document_.resolve(part);
                const cos::Stream* stream = element->as_stream();
                if (!stream) {
                    continue;
                }
                // The bytes joined so far are not in bytes_ until interpret adds them, so they are
                // added here to find the room left.
                const std::uint64_t used = base::add_saturating(bytes_, joined.size());
                const std::uint64_t room =
                    used >= kMaxSnapContentBytes ? 0 : kMaxSnapContentBytes - used;
                // Ends the joining only; the parts gathered up to here are still interpreted
                // below.
                if (room == 0) {
                    geometry_.truncated = true;
                    break;
                }
                auto data = stream->decode(room);
                if (!data) {
                    geometry_.unreadable_streams =
                        base::add_saturating(geometry_.unreadable_streams, 1);
                    continue;
                }
                joined.insert(joined.end(), data->begin(), data->end());
                // The line break keeps the last token of one part from fusing with the first token
                // of the next.
                joined.push_back('\n');
            }
            interpret(joined, resources, matrix, depth);
        }
    }

  private:
    struct Subpath {
        Point start;
        Point current;
    };

    // The path one content stream is building and the matrices it is built with.
    struct PathState {
        PathState(const geom::Matrix& start, const SnapGeometry& geometry)
            : start_matrix(start), matrix(start) {
            // Points at the collector's geometry rather than a copy, so the limits follow what
            // nested forms add while this path is open.
            path.committed = &geometry;
        }
        PathState(const PathState&) = delete;
        PathState& operator=(const PathState&) = delete;

        Point map(double x, double y) const { return matrix.transform_point({x, y}); }

        // Leaves the open subpath for a later fill; false when too many are pending.
        bool leave_subpath() {
            // A subpath that already ends at its start needs no closing line, as after "h" or
            // "re". The line is only noted here; whether it becomes geometry depends on the
            // painting operator that follows.
            if (subpath && snap_gap(subpath->current, subpath->start) > kMinSnapSegmentLength) {
                if (closing.size() >= kMaxPendingClosingLines) {
                    return false;
                }
                closing.push_back({subpath->current, subpath->start});
            }
            return true;
        }

        // Callers must have an open subpath, because current is written without a test.
        void curve(Point p0, Point p1, Point p2, Point p3) {
            if (!snap_usable(p0) || !snap_usable(p1) || !snap_usable(p2) || !snap_usable(p3)) {
                return;
            }
            // Comparing the count before and after shows whether any piece was stored. A curve
            // that shrinks to nothing thus leaves no snap points behind.
            const std::size_t before = path.segments.size();
            path.flatten_curve(p0, p1, p2, p3, 0);
            if (path.segments.size() > before) {
                // This is the curve at parameter 1/2, taken from the unsplit control points. For
                // (0,0), (0,4), (4,4), (4,0) it gives (2,3), the point where the first halving
                // meets.
                path.add_curve_points(p0, p3,
                                      {(p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8,
                                       (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8});
            }
            subpath->current = p3;
        }

        // The matrix and the saved stack are left alone, since painting a path does not end the
        // graphics state.
        void drop_path() {
            path.clear();
            closing.clear();
            subpath.reset();
        }

        const geom::Matrix start_matrix;
        geom::Matrix matrix;
        std::vector<geom::Matrix> saved;
        std::optional<Subpath> subpath;
        std::vector<SnapSegment> closing;
        PathBuffer path;
    };

    // Runs one decoded stream with a fresh path and matrix stack, so a form cannot change the
    // state of the stream that paints it. Bytes and streams are charged before parsing, and an
    // early return discards whatever has not been painted yet.
    void interpret(cos::ByteView bytes, const cos::Dictionary* resources,
                   const geom::Matrix& start_matrix, int depth) {
        bytes_ = base::add_saturating(bytes_, bytes.size());
        streams_ = base::add_saturating(streams_, 1);
        const content::ParsedContent parsed = content::parse(bytes);
        PathState state(start_matrix, geometry_);
        for (const content::Operation& operation : parsed.operations) {
            if (state.path.segment_count() >= kMaxSnapSegments ||
                state.path.point_count() >= kMaxSnapPoints ||
                !apply(operation, state, resources, depth)) {
                geometry_.truncated = true;
                return;
            }
        }
    }

    // One operator of the stream; false when a limit ends the stream's collection.
    bool apply(const content::Operation& operation, PathState& state,
               const cos::Dictionary* resources, int depth) {
        const std::string& op = operation.op;
        if (op == "cm") {
            if (const auto m = content::operands_matrix(operation.operands)) {
                // The new matrix goes in front of the current one. Points are mapped when they are
                // added, so a "cm" in the middle of a path affects only the points that follow.
                state.matrix = geom::Matrix::concat(*m, state.matrix);
            }
        } else if (op == "q") {
            if (state.saved.size() >= kMaxSnapSavedMatrices) {
                return false;
            }
            state.saved.push_back(state.matrix);
        } else if (op == "Q") {
            // A "Q" without a matching "q" goes back to the matrix the stream began with, which
            // for a form includes its own Matrix and that of its caller.
            if (state.saved.empty()) {
                state.matrix = state.start_matrix;
            } else {
                state.matrix = state.saved.back();
                state.saved.pop_back();
            }
        } else if (op == "Do") {
            paint_form(operation.operands, resources, state.matrix, depth);
        } else if (op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" || op == "b" ||
                   op == "b*" || op == "s" || op == "S" || op == "n") {
            return paint_path(op, state);
        } else {
            // Operators that are not known here also end up in build_path, which returns true for
            // them.
            return build_path(op, operation.operands, state);
        }
        return true;
    }

    // A path construction operator; others are let through. False when too many subpaths
    // wait to be closed by a fill.
    static bool build_path(const std::string& op, const std::vector<cos::Object>& operands,
                           PathState& state) {
        std::optional<Subpath>& subpath = state.subpath;
        if (op == "m") {
            if (const auto v = last_numbers<2>(operands)) {
                // The previous subpath has to be left before it is replaced, or a later fill would
                // miss its closing edge.
                if (!state.leave_subpath()) {
                    return false;
                }
                const Point p = state.map((*v)[0], (*v)[1]);
                subpath = Subpath{p, p};
            }
        } else if (op == "l") {
            // A line without an open subpath has no starting point and is ignored; the curve
            // operators below follow the same rule.
            if (const auto v = last_numbers<2>(operands); v && subpath) {
                const Point p = state.map((*v)[0], (*v)[1]);
                state.path.add_line(subpath->current, p);
                subpath->current = p;
            }
        } else if (op == "c") {
            if (const auto v = last_numbers<6>(operands); v && subpath) {
                const auto [p0, p1, p2, p3] = curve_points(subpath->current, state.matrix, *v);
                state.curve(p0, p1, p2, p3);
            }
        } else if (op == "v") {
            if (const auto v = last_numbers<4>(operands); v && subpath) {
                // "v" has no first control point of its own, so the current point, already mapped,
                // is used twice.
                state.curve(subpath->current, subpath->current, state.map((*v)[0], (*v)[1]),
                            state.map((*v)[2], (*v)[3]));
            }
        } else if (op == "y") {
            if (const auto v = last_numbers<4>(operands); v && subpath) {
                const Point end = state.map((*v)[2], (*v)[3]);
                state.curve(subpath->current, state.map((*v)[0], (*v)[1]), end, end);
            }
        } else if (op == "h") {
            if (subpath) {
                // Moving current back to start keeps a later fill from adding the same closing
                // line again.
                state.path.add_line(subpath->current, subpath->start);
                subpath->current = subpath->start;
            }
        } else if (op == "re") {
            if (const auto v = last_numbers<4>(operands)) {
                if (!state.leave_subpath()) {
                    return false;
                }
                const auto [x, y, w, h] = *v;
                const Point p0 = state.map(x, y);
                // All four corners are mapped one by one, so a rotating or skewing matrix gives a
                // correct parallelogram. A negative width or height just reverses the drawing
                // direction.
                const Point p1 = state.map(x + w, y);
                const Point p2 = state.map(x + w, y + h);
                const Point p3 = state.map(x, y + h);
                state.path.add_line(p0, p1);
                state.path.add_line(p1, p2);
                state.path.add_line(p2, p3);
                state.path.add_line(p3, p0);
                // The open subpath starts and ends at the first corner, so a fill adds no fifth
                // edge.
                subpath = Subpath{p0, p0};
            }
        }
        return true;
    }

    // A path painting operator: a fill closes every subpath, a stroke takes the lines as
    // drawn, and "n" drops the path. False when too many subpaths wait to be closed.
    bool paint_path(const std::string& op, PathState& state) {
        PathBuffer& path = state.path;
        if (op == "s") {
            if (state.subpath) {
                // Only the subpath still open is closed. Closing lines noted for earlier subpaths
                // are dropped by commit.
                path.add_line(state.subpath->current, state.subpath->start);
            }
        } else if (op == "n") {
            // The flag must be copied before drop_path, which clears it.
            geometry_.truncated = geometry_.truncated || path.truncated;
            state.drop_path();
            return true;
        } else if (op != "S") {
            // The last subpath has not been left by an "m" or "re", so it is added here. For the
            // points (0,0), (4,0), (4,3) a fill adds the edge from (4,3) back to (0,0), while "S"
            // keeps just the two drawn lines.
            if (!state.leave_subpath()) {
                return false;
            }
            for (const SnapSegment& line : state.closing) {
                if (path.segment_count() >= kMaxSnapSegments ||
                    path.point_count() >= kMaxSnapPoints) {
                    // Unlike the limit checks in interpret, this one still commits the edges
                    // gathered so far.
                    path.truncated = true;
                    break;
                }
                path.add_line(line.start, line.end);
            }
        }
        commit(state);
        return true;
    }

    // Appends without merging and then empties the path, so the same lines cannot be committed
    // twice. The truncated flag is taken over before the path is cleared.
    void commit(PathState& state) {
        auto append = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
        append(geometry_.segments, state.path.segments);
        append(geometry_.endpoints, state.path.endpoints);
        append(geometry_.midpoints, state.path.midpoints);
        geometry_.truncated = geometry_.truncated || state.path.truncated;
        state.drop_path();
    }

    void paint_form(const std::vector<cos::Object>& operands, const cos::Dictionary* resources,
                    const geom::Matrix& matrix, int depth) {
        const auto name = operands.empty() ? std::nullopt : operands.front().as_name();
        if (!name || !resources) {
            return;
        }
        cos::SharedObject xobjects_holder;
        const cos::Dictionary* xobjects =
            resources_dict(document_, resources->get("XObject"), xobjects_holder);
        const cos::Object* entry = xobjects ? xobjects->get(*name) : nullptr;
        if (!entry) {
            return;
        }
        const auto id = entry->as_reference();
        // A form that is already being painted further up is skipped, which breaks reference
        // cycles. A form given directly has no id, so there only the depth limit applies.
        if (id && nesting_.contains(*id)) {
            return;
        }
        const cos::SharedObject form = document_.resolve(*entry);
        const cos::Stream* stream = form->as_stream();
        if (!stream || !stream->dict.get("Subtype") ||
            !stream->dict.get("Subtype")->is_name("Form")) {
            return;
        }
        // A missing or unusable Matrix leaves the default one in place.
        geom::Matrix form_matrix;
        if (const cos::Object* m = stream->dict.get("Matrix")) {
            const cos::SharedObject value = document_.resolve(*m);
            if (const cos::Array* array = value->as_array()) {
                form_matrix = content::operands_matrix(*array).value_or(geom::Matrix{});
            }
        }
        cos::SharedObject resources_holder;
        const cos::Dictionary* form_resources =
            resources_dict(document_, stream->dict.get("Resources"), resources_holder);
        // A form without a resource dictionary looks up names in that of the stream painting it.
        if (!form_resources) {
            form_resources = resources;
        }
        if (id) {
            nesting_.insert(*id);
        }
        // The form's matrix goes in front of the caller's current one, in the same order as for
        // "cm".
        run_contents(*form, form_resources, geom::Matrix::concat(form_matrix, matrix), depth + 1);
        if (id) {
            // Removed again once the form is done, so painting it a second time elsewhere on the
            // page collects it again at the new place.
            nesting_.erase(*id);
        }
    }

    const cos::Document& document_;
    SnapGeometry geometry_;
    std::unordered_set<cos::ObjectId> nesting_;
    std::uint64_t bytes_ = 0;
    std::uint64_t streams_ = 0;
};

}  // namespace

std::array<geom::Point, 4> curve_points(geom::Point current, const geom::Matrix& matrix,
                                        const std::array<double, 6>& operands) {
    return {current, matrix.transform_point({operands[0], operands[1]}),
            matrix.transform_point({operands[2], operands[3]}),
            matrix.transform_point({operands[4], operands[5]})};
}

// Projects p onto the line and clamps to the ends. For p (3,4) and the segment (0,0) to (10,0), t
// is 30/100 and the result is (3,0); for p (-5,2), t is clamped to 0 and gives a.
geom::Point nearest_on_segment(geom::Point p, geom::Point a, geom::Point b) {
    const Point d{b.x - a.x, b.y - a.y};
    const double dd = d.x * d.x + d.y * d.y;
    if (dd < 1e-18) {
        return a;
    }
    const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd, 0.0, 1.0);
    return {a.x + t * d.x, a.y + t * d.y};
}

bool SnapGeometry::is_crowded(geom::Point point, double tolerance) const {
    std::size_t near = 0;
    for (const SnapSegment& s : segments) {
        // The counter grows only for segments within the tolerance, and the answer becomes true at
        // the 257th, one more than snap_point examines.
        if (snap_gap(point, nearest_on_segment(point, s.start, s.end)) <= tolerance &&
            ++near > kMaxNearSegments) {
            return true;
        }
    }
    return false;
}

MeasureResultOf<SnapGeometry> page_snap_geometry(const cos::Document& document,
                                                 std::size_t page_index) {
    auto page = page_at(document, page_index);
    if (!page) {
        return std::unexpected(page.error());
    }
    cos::SharedObject resources_holder;
    const cos::Dictionary* resources =
        resources_dict(document, page->dict.get("Resources"), resources_holder);
    SnapCollector collector(document);
    // A page without Contents gives an empty geometry rather than an error.
    if (const cos::Object* contents = page->dict.get("Contents")) {
        collector.run_contents(*contents, resources, geom::Matrix{}, 0);
    }
    return collector.take();
}

}  // namespace folionix::annot::measure

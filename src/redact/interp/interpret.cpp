/*
 * Interprets content streams far enough to know where paths, text, images and forms land on the
 * page, and writes them back without what marks or hidden layers take away. redact_content builds
 * one Interpreter per call; run joins and parses the streams, drops hidden sections, then sends
 * operations through dispatch, whose handlers append to one output list per stream. Path operators
 * wait in pending_ until a painting operator decides their fate. A form is handled by a nested
 * Interpreter that shares the PassContext, and its outcome is merged into the outer one. Streams
 * not flagged in changed_ are reported as untouched.
 */
#include "redact/interp/interpret.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>

#include "content/joined_content.hpp"
#include "content/operands_matrix.hpp"
#include "content/parse.hpp"
#include "redact/interp/clip.hpp"
#include "redact/interp/text.hpp"
#include "redact/image_redaction.hpp"
#include "redact/interp/visibility.hpp"
#include "redact/property_pruning.hpp"
#include "redact/references.hpp"
#include "redact/xobject_pruning.hpp"
#include "redact/xobject_reading.hpp"

namespace folionix::redact::interp {

namespace {

// What q saves and Q brings back. The text matrices are not part of it and carry on across both
// operators.
struct SavedState {
    geom::Matrix ctm;
    TextState text;
};

// Path construction since the last painting operator, with its page-space box.
struct PendingPath {
    std::vector<content::Operation> operations;
    std::vector<std::size_t> origins;  // the stream each operation came from
    // Starts inside out, so the first point sets all four sides: (5, 7) gives 5, 7, 5, 7.
    Area box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    bool has_box = false;
    // Set by W or W*. Such a path also limits later drawing, so it must survive as a clip even
    // when its painting is removed.
    bool clip = false;

    bool empty() const { return operations.empty(); }
    void add_point(const geom::Matrix& ctm, double x, double y) {
        const geom::Point p = ctm.transform_point({x, y});
        if (!std::isnan(p.x)) {
            box.x0 = std::min(box.x0, p.x);
            box.x1 = std::max(box.x1, p.x);
            has_box = true;
        }
        if (!std::isnan(p.y)) {
            box.y0 = std::min(box.y0, p.y);
            box.y1 = std::max(box.y1, p.y);
            has_box = true;
        }
    }
};

// W and W* count as construction here, so that a clip request waits and travels with the path it
// belongs to.
bool is_construction(std::string_view op) {
    return op == "m" || op == "l" || op == "c" || op == "v" || op == "y" || op == "re" ||
           op == "h" || op == "W" || op == "W*";
}

bool is_painting(std::string_view op) {
    return op == "B" || op == "F" || op == "S" || op == "b" || op == "f" || op == "n" ||
           op == "s" || op == "B*" || op == "b*" || op == "f*";
}

bool is_text_state(std::string_view op) {
    return op == "BT" || op == "ET" || op == "Tc" || op == "Tw" || op == "Tz" || op == "TL" ||
           op == "Tf" || op == "Tr" || op == "Ts" || op == "Td" || op == "TD" || op == "Tm" ||
           op == "T*";
}

bool is_show(std::string_view op) { return op == "Tj" || op == "TJ" || op == "'" || op == "\""; }

std::vector<double> numbers_of(const std::vector<cos::Object>& operands) {
    std::vector<double> n;
    for (const cos::Object& o : operands) {
        if (o.kind() == cos::Kind::Integer || o.kind() == cos::Kind::Real)
            n.push_back(*o.as_number());
    }
    return n;
}

// Four corners are needed because a rotation can move any of them outward: a quarter turn (0 1 -1
// 0 0 0) takes the unit square to x from -1 to 0 and y from 0 to 1.
Area mapped_box(const geom::Matrix& m, const Area& r) {
    const geom::Point corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    Area box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (const geom::Point& c : corners) {
        const geom::Point p = m.transform_point(c);
        if (!std::isnan(p.x)) {
            box.x0 = std::min(box.x0, p.x);
            box.x1 = std::max(box.x1, p.x);
        }
        if (!std::isnan(p.y)) {
            box.y0 = std::min(box.y0, p.y);
            box.y1 = std::max(box.y1, p.y);
        }
    }
    return box;
}

bool meets_a_mark(std::span<const Area> marks, const Area& box) {
    return std::any_of(marks.begin(), marks.end(), [&](const Area& m) { return overlaps(m, box); });
}

// Forms nested deeper than this under a mark are removed rather than inspected.
constexpr std::uint64_t kMaxFormDepth = 12;

// An open marked-content section: where its BDC or BMC went, and whether content inside it was
// removed.
struct OpenSection {
    // Position of the opening operator in outputs_. It stays valid because those lists are
    // appended to while sections are open, not reordered or cut.
    std::size_t stream = 0;
    std::size_t index = 0;
    bool lost = false;
};

// What taking out hidden optional content left: whether anything went, and the span starts of
// the kept sections that held some of it.
struct HiddenRemoval {
    bool removed = false;
    std::set<std::uint64_t> emptied_sections;
};

// Takes every section of optional content that is off out of the operations, with everything in
// it, before anything is interpreted: a form drawn inside one is never looked into, and nothing
// of it is counted again. One count per outermost hidden section.
HiddenRemoval remove_hidden_sections(std::vector<content::Operation>& operations,
                                     const cos::Dictionary& properties, PassContext& context,
                                     const cos::Document& document) {
    HiddenRemoval removal;
    std::vector<bool> open;  // per open section: hidden, itself or through one around it
    std::vector<std::uint64_t> kept_open;  // span starts of the open sections that stay
    std::vector<content::Operation> kept;
    kept.reserve(operations.size());
    for (content::Operation& op : operations) {
        // True inside a hidden section; content there goes whatever its own properties say.
        const bool top = !open.empty() && open.back();
        bool drop = top;
        if (op.op == "BDC" || op.op == "BMC") {
            bool hidden = false;
            // The property of an OC section is a name looked up in the Properties resources, or a
            // value given in place. A name missing there leaves the section visible.
            if (op.op == "BDC" && op.operands.size() >= 2 && op.operands.front().is_name("OC")) {
                const cos::Object& property = op.operands[1];
                if (const auto name = property.as_name()) {
                    if (const cos::Object* named = properties.get(*name))
                        hidden = optional_content_hidden(context, document, *named);
                } else {
                    hidden = optional_content_hidden(context, document, property);
                }
            }
            if (hidden && !top)
                ++context.hidden_content_count;
            // BMC sections are recorded too, otherwise the EMC of one would close the wrong entry.
            // For a visible section inside a hidden one the list reads true, true.
            open.push_back(top || hidden);
            drop = open.back();
            if (!drop)
                kept_open.push_back(op.span.start);
        } else if (op.op == "EMC") {
            // An EMC goes or stays with its opening operator, so the remaining pairs stay
            // balanced. One with nothing open is kept.
            drop = false;
            if (!open.empty()) {
                drop = open.back();
                open.pop_back();
                if (!drop)
                    kept_open.pop_back();
            }
        }
        if (drop) {
            removal.removed = true;
            // Every kept section around the dropped operation is noted, because the texts
            // describing it may cover what went.
            removal.emptied_sections.insert(kept_open.begin(), kept_open.end());
        } else {
            kept.push_back(std::move(op));
        }
    }
    operations = std::move(kept);
    return removal;
}

class Interpreter {
  public:
    Interpreter(cos::Document& document, PassContext& context, const cos::Dictionary& resources,
                const geom::Matrix& initial)
        : document_(document),
          context_(context),
          fonts_(entry_dictionary(document, resources, "Font")),
          resources_(resources),
          xobjects_(entry_dictionary(document, resources, "XObject")),
          properties_(entry_dictionary(document, resources, "Properties")),
          ctm_(initial) {}

    ContentOutcome run(std::span<const cos::Bytes> streams) {
        ContentOutcome outcome;
        outcome.streams.resize(streams.size());
        if (streams.empty())
            return outcome;
        // The streams are parsed as one, since an operation may begin in one and end in the next.
        const content::JoinedContent joined = content::JoinedContent::make(streams);
        content::ParsedContent parsed = content::parse(joined.bytes, joined.ends);
        const std::vector<content::CommentFlags> flags = content::pad_u16(joined, parsed);
        outcome.skipped = parsed.skipped;
        outputs_.assign(streams.size(), {});
        // Taking out hidden content rewrites every stream, in counting as well, so that what is
        // counted afterwards is what would stay.
        if (context_.remove_hidden_content)
            hidden_ = remove_hidden_sections(parsed.operations, properties_, context_, document_);
        changed_.assign(streams.size(), hidden_.removed);

        // Each operation goes to the stream holding its last byte; one that straddles streams
        // makes all of them rewritten, written in full into the last.
        std::vector<std::vector<content::Operation>> inputs(streams.size());
        for (content::Operation& op : parsed.operations) {
            const std::size_t first = content::stream_index_of(joined, op.span.start);
            // span.end is exclusive, and the test keeps a zero end from wrapping around. An
            // operation running from stream 0 into stream 2 flags 0, 1 and 2 and is written into
            // 2.
            const std::size_t last =
                content::stream_index_of(joined, op.span.end > 0 ? op.span.end - 1 : 0);
            for (std::size_t s = first; s < last; ++s)
                changed_[s] = true;
            if (first < last)
                changed_[last] = true;
            inputs[last].push_back(std::move(op));
        }
        for (current_ = 0; current_ < streams.size(); ++current_) {
            for (content::Operation& op : inputs[current_])
                dispatch(std::move(op), outcome);
        }
        // A path never painted keeps its operations where they were.
        if (!pending_.empty()) {
            current_ = streams.size() - 1;
            flush_pending();
        }
        // Sections left without an EMC are still cleaned, innermost first.
        for (auto it = marked_.rbegin(); it != marked_.rend(); ++it)
            close_marked(*it);
        // Counting hands back no streams unless hidden sections were taken out; in that case the
        // reduced content is written even though nothing else was removed.
        if (context_.count_only && !hidden_.removed)
            return outcome;
        for (std::size_t s = 0; s < streams.size(); ++s) {
            if (!changed_[s])
                continue;
            cos::Bytes bytes;
            // A line break ends a comment and % starts one, so these flags keep text at the
            // stream's edges that belongs to a comment from being read as operators once the
            // neighbouring bytes are rewritten.
            if (flags[s][0] != 0)
                bytes.push_back('\n');
            for (const content::Operation& op : outputs_[s])
                op.write_to(bytes);
            if (flags[s][1] != 0)
                bytes.push_back('%');
            outcome.streams[s] = std::move(bytes);
        }
        return outcome;
    }

  private:
    void emit(content::Operation op) { outputs_[current_].push_back(std::move(op)); }
    void changed() { changed_[current_] = true; }

    // Operations of a path that stays as it was go back to the streams they came from, so a
    // stream left unchanged still matches its output.
    void emit_unchanged(PendingPath& path) {
        for (std::size_t i = 0; i < path.operations.size(); ++i)
            outputs_[path.origins[i]].push_back(std::move(path.operations[i]));
    }

    void flush_pending() {
        emit_unchanged(pending_);
        // Resetting the whole struct also clears the box and the clip flag, which would otherwise
        // leak into the next path.
        pending_ = PendingPath{};
    }

    // A path begun in an earlier stream and changed here: its operations move into this stream,
    // and every stream it came from is written anew without them.
    void take_over(const PendingPath& path) {
        for (const std::size_t origin : path.origins)
            changed_[origin] = true;
        changed();
    }

    // Gates the removal of hidden XObject invocations; in a counting pass they are counted and
    // kept.
    bool removing_hidden() const { return context_.remove_hidden_content && !context_.count_only; }

    // Path operators are set aside first. Handlers that return early have emitted, replaced or
    // dropped the operation themselves; the other branches update state and fall through to the
    // emit below, so the operator itself is preserved.
    void dispatch(content::Operation op, ContentOutcome& outcome) {
        if (is_construction(op.op)) {
            construct(std::move(op));
            return;
        }
        if (is_painting(op.op)) {
            paint(std::move(op));
            return;
        }
        // Any other operator ends the wait: the path goes out first, which keeps the order of the
        // output.
        if (!pending_.empty())
            flush_pending();
        if (op.op == "q") {
            stack_.push_back({ctm_, text_});
        } else if (op.op == "Q") {
            // A Q without a matching q changes no state but is still written out.
            if (!stack_.empty()) {
                ctm_ = stack_.back().ctm;
                text_ = stack_.back().text;
                stack_.pop_back();
            }
        } else if (op.op == "cm") {
            // The last six operands count, so stray ones in front are ignored. The new matrix is
            // applied before the current one.
            if (op.operands.size() >= 6) {
                const std::span<const cos::Object> last(op.operands.end() - 6, op.operands.end());
                if (const auto m = content::operands_matrix(last))
                    ctm_ = geom::Matrix::concat(*m, ctm_);
            }
        } else if (is_text_state(op.op)) {
            apply_text_state(op, text_, matrices_, document_, fonts_, context_);
        } else if (is_show(op.op)) {
            show(std::move(op), outcome);
            return;
        } else if (op.op == "sh") {
            shading(std::move(op));
            return;
        } else if (op.op == "BI") {
            inline_image(std::move(op), outcome);
            return;
        } else if (op.op == "Do") {
            // A hidden XObject goes whole, or is counted, without being looked into.
            if (hidden_invocation(op, outcome)) {
                // In a counting pass a hidden invocation falls through and is emitted; invocation
                // is not called for it, so its content is not counted a second time.
                if (removing_hidden()) {
                    lose_content();
                    changed();
                    return;
                }
            } else if (invocation(op, outcome)) {
                lose_content();
                changed();
                return;
            }
        }
        // These are worked out before op is moved away. A section that already lost a hidden part
        // starts out as lost, since that happened before dispatch saw it.
        const bool opens = op.op == "BDC" || op.op == "BMC";
        const bool closes = op.op == "EMC";
        const bool emptied = opens && hidden_.emptied_sections.contains(op.span.start);
        emit(std::move(op));
        if (opens)
            marked_.push_back({current_, outputs_[current_].size() - 1, emptied});
        // An EMC closes the innermost section; by then the opening operator sits in outputs_ and
        // can be edited there.
        if (closes && !marked_.empty()) {
            close_marked(marked_.back());
            marked_.pop_back();
        }
    }

    // Content went from inside every open marked-content section.
    void lose_content() {
        // Outer sections are included because a description on an outer section may speak of
        // anything nested in it.
        for (OpenSection& section : marked_)
            section.lost = true;
    }

    // A section that lost content loses the texts that describe it (Alt, ActualText, E, T), which
    // would otherwise still tell what was removed; a named property list is written inline
    // without them, so another holder of it keeps its own.
    void close_marked(const OpenSection& section) {
        if (!section.lost || context_.count_only)
            return;
        content::Operation& op = outputs_[section.stream][section.index];
        // BMC has no property list, and an OC property names a layer rather than describing
        // content, so both stay as they are.
        if (op.op != "BDC" || op.operands.size() < 2 || op.operands.front().is_name("OC"))
            return;
        const cos::Object& property = op.operands[1];
        std::optional<cos::Dictionary> dict;
        if (const auto name = property.as_name()) {
            if (const cos::Object* named = properties_.get(*name))
                dict = document_.resolve_dict(*named);
        } else {
            dict = document_.resolve_dict(property);  // written inline, or given by reference
        }
        if (!dict)
            return;
        bool cleaned = false;
        // remove stands left of the ||, so the remaining keys are removed even after the first
        // hit.
        for (const std::string_view key : {"Alt", "ActualText", "E", "T"})
            cleaned = dict->remove(key).has_value() || cleaned;
        if (!cleaned)
            return;
        op.operands[1] = std::move(*dict);
        changed_[section.stream] = true;
        ++context_.report->property_lists_cleaned;
    }

    void construct(content::Operation op) {
        // origins grows here and operations at the end, one entry each per call, which keeps their
        // indexes aligned.
        pending_.origins.push_back(current_);
        if (op.op == "re") {
            const std::vector<double> n = numbers_of(op.operands);
            // n leaves out non-numbers, so the last four operands are checked one by one before n
            // is read from its end. A malformed re adds no point but stays in the path.
            if (op.operands.size() >= 4 && n.size() >= 4 &&
                std::all_of(op.operands.end() - 4, op.operands.end(), [](const cos::Object& o) {
                    return o.kind() == cos::Kind::Integer || o.kind() == cos::Kind::Real;
                })) {
                const double x = n[n.size() - 4], y = n[n.size() - 3], w = n[n.size() - 2],
                             h = n.back();
                // Corners are added one at a time so rotation and negative sizes come out right:
                // 10 10 -5 20 re covers x from 5 to 10 and y from 10 to 30 under the identity
                // matrix.
                pending_.add_point(ctm_, x, y);
                pending_.add_point(ctm_, x + w, y);
                pending_.add_point(ctm_, x, y + h);
                pending_.add_point(ctm_, x + w, y + h);
            }
        } else if (op.op == "W" || op.op == "W*") {
            pending_.clip = true;
        } else if (op.op != "h") {
            // Curve control points are added like end points. A Bezier curve lies within the hull
            // of its control points, so the box may be larger than the curve but not smaller. A
            // leftover odd number is ignored.
            const std::vector<double> n = numbers_of(op.operands);
            for (std::size_t i = 0; i + 1 < n.size(); i += 2)
                pending_.add_point(ctm_, n[i], n[i + 1]);
        }
        pending_.operations.push_back(std::move(op));
    }

    void paint(content::Operation op) {
        // Taken out at once, so pending_ is empty again whichever way this method returns.
        PendingPath path = std::move(pending_);
        pending_ = PendingPath{};
        const auto pass = [&] {
            emit_unchanged(path);
            emit(std::move(op));
        };
        // Counting ignores paths, and n paints nothing; these and paths clear of the marks go back
        // unchanged to their own streams.
        if (context_.count_only || !path.has_box || op.op == "n" || context_.marks.empty() ||
            !meets_a_mark(context_.marks, path.box)) {
            pass();
            return;
        }
        take_over(path);
        const auto contains = [&](const Area& m) {
            // A slack of 0.01 absorbs rounding: with a mark starting at x = 100, a path starting
            // at 99.995 still counts as inside.
            return path.box.x0 >= m.x0 - 0.01 && path.box.y0 >= m.y0 - 0.01 &&
                   path.box.x1 <= m.x1 + 0.01 && path.box.y1 <= m.y1 + 0.01;
        };
        lose_content();
        // One mark has to hold the whole path. If two marks cover it between them, it is clipped
        // instead.
        if (std::any_of(context_.marks.begin(), context_.marks.end(), contains)) {
            ++context_.report->paths_removed;
            if (path.clip) {
                // The path is kept with n in place of the painting operator, so its clip still
                // applies to what follows.
                for (content::Operation& o : path.operations)
                    emit(std::move(o));
                emit(content::Operation::make("n", {}));
            }
            return;
        }
        ++context_.report->paths_clipped;
        const auto clip = exclusion_clip(context_.marks, ctm_, path.box);
        if (!path.clip) {
            // With a matrix that cannot be inverted no clip can be built, and the painting is
            // dropped.
            if (!clip)
                return;
            emit(content::Operation::make("q", {}));
            for (const content::Operation& o : *clip)
                emit(o);
            for (content::Operation& o : path.operations)
                emit(std::move(o));
            emit(std::move(op));
            emit(content::Operation::make("Q", {}));
            return;
        }
        // A path that both paints and clips is written twice: inside q and Q with the exclusion
        // clip and without its own W, then after Q with W and n. A clip set before Q would be
        // undone by it, and later drawing would lose its limit. The second copy is written even if
        // the first cannot be.
        if (clip) {
            emit(content::Operation::make("q", {}));
            for (const content::Operation& o : *clip)
                emit(o);
            for (const content::Operation& o : path.operations) {
                if (o.op != "W" && o.op != "W*")
                    emit(o);
            }
            emit(std::move(op));
            emit(content::Operation::make("Q", {}));
        }
        for (content::Operation& o : path.operations)
            emit(std::move(o));
        emit(content::Operation::make("n", {}));
    }

    void show(content::Operation op, ContentOutcome& outcome) {
        // show_text reports how many glyphs are covered and, if the operation must change, the
        // operations to put in its place. Without a replacement the original goes out untouched.
        ShowResult shown = show_text(op, text_, matrices_, ctm_, context_);
        if (text_.vertical && shown.shown_text && !context_.marks.empty() && !context_.count_only)
            outcome.vertical_text = true;
        if (shown.covered > 0 && context_.count_only)
            outcome.items_under_marks += shown.covered;
        if (!shown.replacement) {
            emit(std::move(op));
            return;
        }
        context_.report->glyphs_removed += shown.covered;
        lose_content();
        for (content::Operation& o : *shown.replacement)
            emit(std::move(o));
        changed();
    }

    void shading(content::Operation op) {
        if (context_.count_only) {
            emit(std::move(op));
            return;
        }
        // sh has no path to measure, so a box reaching a million units each way is used, and the
        // marks overlapping it are cut out of the fill.
        const auto clip = exclusion_clip(context_.marks, ctm_, Area{-1e6, -1e6, 1e6, 1e6});
        if (!clip) {
            emit(std::move(op));
            return;
        }
        emit(content::Operation::make("q", {}));
        for (const content::Operation& o : *clip)
            emit(o);
        emit(std::move(op));
        emit(content::Operation::make("Q", {}));
        changed();
    }

    void inline_image(content::Operation op, ContentOutcome& outcome) {
        // An inline image fills the unit square under the current matrix. One that touches a mark
        // goes whole; pixels are blanked just for image XObjects.
        if (context_.marks.empty() || !meets_a_mark(context_.marks, mapped_box(ctm_, {0, 0, 1, 1}))) {
            emit(std::move(op));
            return;
        }
        if (context_.count_only) {
            ++outcome.items_under_marks;
            emit(std::move(op));
            return;
        }
        ++context_.report->images_removed;
        lose_content();
        changed();
    }

    // An image inside a mark goes; one partly under marks is drawn from a copy whose covered
    // pixels are blanked, or goes when it cannot be rewritten. A form
    // under a mark, or any form while hidden content is searched, is interpreted in turn. True
    // when the invocation was replaced or dropped.
    bool invocation(const content::Operation& op, ContentOutcome& outcome) {
        // While searching, forms are entered even when no mark is near, because hidden content may
        // sit anywhere on the page.
        const bool searching = context_.page_box || context_.remove_hidden_content;
        if ((context_.marks.empty() && !searching) || op.operands.empty())
            return false;
        const auto name = op.operands.front().as_name();
        const cos::Object* value = name ? xobjects_.get(*name) : nullptr;
        const auto id = value ? value->as_reference() : std::nullopt;
        if (!id)
            return false;
        const cos::SharedObject object = document_.get_object(id->number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr)
            return false;
        const cos::Dictionary* dict = &stream->dict;
        const cos::Object* subtype = dict->get("Subtype");
        Area box{0, 0, 1, 1};
        geom::Matrix matrix = ctm_;
        if (subtype != nullptr && subtype->is_name("Form")) {
            const cos::Object* bbox = dict->get("BBox");
            const std::optional<Area> read = bbox ? read_box(document_, *bbox) : std::nullopt;
            // Without a usable box the form could draw anywhere.
            box = read.value_or(Area{-1e9, -1e9, 1e9, 1e9});
            // The form's own matrix applies first, then the matrix in force at the Do.
            if (const cos::Object* m = dict->get("Matrix")) {
                const cos::SharedObject resolved = document_.resolve(*m);
                if (const cos::Array* elements = resolved->as_array()) {
                    if (const auto form = content::operands_matrix(*elements))
                        matrix = geom::Matrix::concat(*form, ctm_);
                }
            }
            // A readable box clear of the marks spares the form from being inspected; an
            // unreadable one does not.
            if (!searching && (context_.marks.empty() ||
                               (read && !meets_a_mark(context_.marks, mapped_box(matrix, box)))))
                return false;
            return form(*name, *id, *stream, matrix, outcome);
        }
        const Area placed = mapped_box(matrix, box);
        if (subtype == nullptr || !subtype->is_name("Image") || context_.count_only ||
            !meets_a_mark(context_.marks, placed))
            return false;
        // Recorded in advance, and taken back if the image turns out to have no covered pixel.
        outcome.affected_xobjects.push_back(*id);
        // An image wholly inside one mark has no pixel left to keep and falls to the removal at
        // the end, as does one that redact_image refuses.
        if (!containing_mark(context_.marks, placed)) {
            ImageRewrite rewrite = redact_image(document_, *stream, matrix, context_.marks);
            if (std::holds_alternative<ImageUntouched>(rewrite)) {
                outcome.affected_xobjects.pop_back();
                return false;
            }
            if (cos::Stream* blanked = std::get_if<cos::Stream>(&rewrite)) {
                // The copy gets a new object and a new name, so other places that draw the
                // original are not affected.
                const cos::ObjectId stored = document_.add_object(std::move(*blanked));
                const std::string fresh = fresh_name();
                xobjects_.set(fresh, stored);
                outcome.added_xobjects.emplace_back(fresh, stored);
                outcome.dropped_xobject_names.emplace_back(*name);
                ++context_.report->images_redacted;
                emit(content::Operation::make("Do", {cos::Object::name(fresh)}));
                return true;
            }
        }
        ++context_.report->images_removed;
        outcome.dropped_xobject_names.emplace_back(*name);
        return true;
    }

    // Interprets a form under a mark and replaces it by a redacted copy when its content
    // changes; a form too deep or unreadable to inspect goes. True when the Do was replaced or
    // dropped (the replacement already emitted).
    bool form(std::string_view name, cos::ObjectId id, const cos::Stream& stream,
              const geom::Matrix& matrix, ContentOutcome& outcome) {
        std::optional<cos::Bytes> data;
        // Past the depth limit data stays empty, so a form nested too deep is treated like one
        // that cannot be decoded. The limit also ends the recursion for a form that draws itself.
        if (context_.form_depth < kMaxFormDepth) {
            if (auto decoded = stream.decode_strict())
                data = std::move(*decoded);
        }
        if (!data) {
            // Counting keeps it; only a search for hidden content counts what it cannot clear.
            if (context_.count_only) {
                if (context_.page_box || context_.remove_hidden_content)
                    ++context_.hidden_content_count;
                return false;
            }
            ++context_.report->forms_removed;
            outcome.dropped_xobject_names.emplace_back(name);
            outcome.affected_xobjects.push_back(id);
            return true;
        }
        const cos::Object* own = stream.dict.get("Resources");
        // A form without usable Resources of its own uses those of the content that draws it.
        const cos::Dictionary resources =
            own ? resolve_dictionary(document_, *own).value_or(resources_) : resources_;
        // Font names are local to a resource dictionary: F1 in the form may be another font than
        // F1 outside. The outer cache is set aside for the nested run and put back afterwards.
        auto fonts = std::move(context_.font_cache);
        context_.font_cache.clear();
        ++context_.form_depth;
        // The form's content starts with the matrix already combined, so marks stay in page space
        // for nested content too.
        ContentOutcome child = Interpreter(document_, context_, resources, matrix)
                                   .run(std::span<const cos::Bytes>(&*data, 1));
        --context_.form_depth;
        context_.font_cache = std::move(fonts);
        outcome.items_under_marks += child.items_under_marks;
        outcome.vertical_text = outcome.vertical_text || child.vertical_text;
        outcome.skipped += child.skipped;
        outcome.error =
            first_error(std::move(outcome.error), std::move(child.error));
        outcome.removed_properties.insert(outcome.removed_properties.end(),
                                          child.removed_properties.begin(), child.removed_properties.end());
        outcome.affected_xobjects.insert(outcome.affected_xobjects.end(),
                                         child.affected_xobjects.begin(),
                                         child.affected_xobjects.end());
        outcome.rewritten_forms.insert(outcome.rewritten_forms.end(),
                                       std::make_move_iterator(child.rewritten_forms.begin()),
                                       std::make_move_iterator(child.rewritten_forms.end()));
        const bool changed_form = child.streams.front() || !child.added_xobjects.empty() ||
                                  !child.dropped_xobject_names.empty();
        if (context_.count_only || !changed_form)
            return false;
        const cos::Bytes& content = child.streams.front() ? *child.streams.front() : *data;
        cos::Dictionary copy = stream.dict;
        copy.remove("Length");
        cos::Dictionary new_resources = with_xobject_changes(document_, resources, child, content);
        // A copy whose resources could not be inspected in full is not made: the invocation stays
        // as it was and the error makes the caller give up the whole operation.
        auto pruned = prune_properties(document_, new_resources, std::span(&content, 1));
        if (!pruned) {
            outcome.error = pruned.error();
            return false;
        }
        // The copy names only what its new content still draws.
        if (auto trimmed = prune_xobjects(document_, new_resources, content); !trimmed) {
            outcome.error = trimmed.error();
            return false;
        }
        outcome.removed_properties.insert(outcome.removed_properties.end(), pruned->begin(),
                                          pruned->end());
        // Resources the copy leaves as they were stay as the form gave them, shared or
        // inherited from the content drawing it.
        if (!(new_resources == resources))
            copy.set("Resources", std::move(new_resources));
        const cos::ObjectId stored = document_.add_object(cos::Stream::new_flate(std::move(copy), content));
        const std::string fresh = fresh_name();
        xobjects_.set(fresh, stored);
        outcome.added_xobjects.emplace_back(fresh, stored);
        outcome.rewritten_forms.push_back(
            {{id, stored}, compare_marked_content(document_, resources, *data, content)});
        outcome.dropped_xobject_names.emplace_back(name);
        outcome.affected_xobjects.push_back(id);
        ++context_.report->forms_rewritten;
        emit(content::Operation::make("Do", {cos::Object::name(fresh)}));
        return true;
    }

    // issued_names lives in the shared context, so names stay distinct across nested forms of the
    // same page.
    std::string fresh_name() { return fresh_xobject_name(context_.issued_names, xobjects_); }

    // An OC entry of the XObject's own is decided once per XObject; a referenced one is cached
    // by its property in the optional-content decision itself.
    bool xobject_hidden(cos::ObjectId xobject, const cos::Object& oc) {
        if (oc.as_reference())
            return optional_content_hidden(context_, document_, oc);
        if (const auto known = context_.xobject_visibility.find(xobject);
            known != context_.xobject_visibility.end())
            return known->second;
        const bool hidden = optional_content_hidden(context_, document_, oc);
        context_.xobject_visibility.emplace(xobject, hidden);
        return hidden;
    }

    bool hidden_invocation(const content::Operation& op, ContentOutcome& outcome) {
        if (!context_.remove_hidden_content || op.operands.empty())
            return false;
        const auto name = op.operands.front().as_name();
        const cos::Object* value = name ? xobjects_.get(*name) : nullptr;
        const std::optional<cos::ObjectId> id = value ? value->as_reference() : std::nullopt;
        // Each lookup passes null on when it fails, so a missing name, object or OC entry ends as
        // not hidden. Once oc is set, id is set as well.
        const cos::SharedObject object = id ? document_.get_object(id->number) : nullptr;
        const cos::Stream* stream = object ? object->as_stream() : nullptr;
        const cos::Object* oc = stream ? stream->dict.get("OC") : nullptr;
        if (oc == nullptr || !xobject_hidden(*id, *oc))
            return false;
        ++context_.hidden_content_count;
        if (removing_hidden()) {
            outcome.dropped_xobject_names.emplace_back(*name);
            outcome.affected_xobjects.push_back(*id);
        }
        return true;
    }

    cos::Document& document_;
    PassContext& context_;
    cos::Dictionary fonts_;
    cos::Dictionary resources_;
    // Grows during the pass as redacted copies are entered under fresh names.
    cos::Dictionary xobjects_;
    cos::Dictionary properties_;
    HiddenRemoval hidden_;
    std::vector<OpenSection> marked_;
    // Maps the current user space to page space, the space of the marks.
    geom::Matrix ctm_;
    TextState text_;
    TextMatrices matrices_;
    std::vector<SavedState> stack_;
    PendingPath pending_;
    std::vector<std::vector<content::Operation>> outputs_;
    // Streams to be written anew. Output that differs from the input without a flag here would be
    // lost.
    std::vector<bool> changed_;
    std::size_t current_ = 0;
};

}  // namespace

// Outside counting passes context.report must point to counters, since the handlers increment them
// directly.
ContentOutcome redact_content(cos::Document& document, PassContext& context,
                              std::span<const cos::Bytes> streams, const cos::Dictionary& resources,
                              const geom::Matrix& initial) {
    return Interpreter(document, context, resources, initial).run(streams);
}

}  // namespace folionix::redact::interp

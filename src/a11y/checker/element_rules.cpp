/*
 * Judges structure elements as a walk enters and leaves them. check_element turns a node into an
 * ElementInfo, puts it on the stack of open elements, has element_findings judge it against its
 * ancestors, and queues its leaving and its kids. close_element settles what can be known only
 * after the subtree: header cells, column counts, and content or annotations under alternate text.
 * Rows and cells feed the TableTracker on top of rules.tables, so each table must be closed before
 * the one around it. Findings go through record_finding, which counts them and keeps those
 * earliest in the walk.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "a11y/checker/structure_walk.hpp"
#include "a11y/structure.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"

namespace folionix::a11y::checker {

namespace {

constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();

// The test subtracts from the maximum because a + b itself would wrap round before it could be
// compared.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > kMaxU64 - b ? kMaxU64 : a + b;
}

// The type reached through the walk's role map (at most twelve mappings).
std::string resolve_type(const StructureWalk& walk, std::string_view s) {
    // With Chapter mapped to Part2 and Part2 to Sect, the result is Sect. The loop ends early at a
    // standard type, an unmapped name, a value that isn't a name, or a name mapped to itself. A
    // longer cycle, such as A to B to A, is ended by the step limit and yields one of its names.
    std::string name(s);
    for (int step = 0; step < kMaxRoleMapSteps; ++step) {
        if (is_standard_type(name)) break;
        const cos::Object* mapped = walk.role_map.get(name);
        if (mapped == nullptr) break;
        const cos::SharedObject value = walk.document.resolve(*mapped);
        const std::optional<std::string_view> next = value->as_name();
        if (!next || *next == name) break;
        name = std::string(*next);
    }
    return name;
}

// Anything but a whole number counts as a span of 1, and so do 0 and negative values. Clamping
// comes before the cast, since a negative number cast to unsigned would become an enormous span.
std::uint64_t span_value(const cos::Object& value) {
    const std::optional<std::int64_t> n = value.as_whole_number();
    if (!n) return 1;
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(*n, 1, kMaxCellSpan));
}

// A may hold one attribute dictionary or an array; items that aren't dictionaries, such as
// revision numbers, are dropped. For each span the first dictionary with the key decides, even if
// its value is unusable and reads as 1. The column span and the row span may come from different
// dictionaries.
void read_attributes(const StructureWalk& walk, const cos::Dictionary& dict, ElementInfo& info) {
    const cos::Object* a = dict.get("A");
    if (a == nullptr) return;
    const cos::SharedObject value = walk.document.resolve(*a);
    // Holds copies, because the resolved object is released when keep returns.
    std::vector<cos::Dictionary> kept;
    const auto keep = [&](const cos::Object& item) {
        const cos::SharedObject resolved = walk.document.resolve(item);
        if (const cos::Dictionary* d = dict_of(*resolved)) kept.push_back(*d);
    };
    if (const cos::Array* items = value->as_array()) {
        for (const cos::Object& item : *items) keep(item);
    } else {
        keep(*value);
    }
    bool column_found = false;
    bool row_found = false;
    for (const cos::Dictionary& attributes : kept) {
        if (attributes.contains_key("Summary")) info.has_summary = true;
        if (!column_found) {
            if (const cos::Object* span = attributes.get("ColSpan")) {
                info.column_span = span_value(*span);
                column_found = true;
            }
        }
        if (!row_found) {
            if (const cos::Object* span = attributes.get("RowSpan")) {
                info.row_span = span_value(*span);
                row_found = true;
            }
        }
    }
}

// Counts from the innermost ancestor: 1 is the parent, 2 the grandparent. Zero is not a valid
// argument, as it would point past the end.
const ElementInfo* ancestor(std::span<const ElementInfo> ancestors, std::size_t up) {
    return ancestors.size() >= up ? &ancestors[ancestors.size() - up] : nullptr;
}

bool is_kind(const ElementInfo* element, ElementKind kind) {
    return element != nullptr && element->kind == kind;
}

// The index of the table a row at `row_index` of the open elements belongs to (only the
// elements below the row are looked at): its parent, or its grandparent through a THead, TBody or TFoot.
std::optional<std::size_t> row_table(std::span<const ElementInfo> stack, std::size_t row_index) {
    // For Document, Table, TBody and a row at index 3, entry 2 is the section and entry 1 the
    // table, so the result is 1. The entry at row_index is not read, which lets callers pass the
    // row's ancestors without the row itself.
    if (row_index >= 1 && stack[row_index - 1].kind == ElementKind::Table) return row_index - 1;
    if (row_index >= 2 && stack[row_index - 1].kind == ElementKind::TableSection &&
        stack[row_index - 2].kind == ElementKind::Table) {
        return row_index - 2;
    }
    return std::nullopt;
}

// Comparing the depth makes sure that the innermost tracker belongs to this very table. The
// pointer refers into rules.tables and is invalid once another table is pushed.
TableTracker* tracker_for(ElementRules& rules, std::optional<std::size_t> table) {
    if (!table || rules.tables.empty() || rules.tables.back().table_depth != *table) {
        return nullptr;
    }
    return &rules.tables.back();
}

}  // namespace

// The text is decoded and trimmed first, so an Alt made of spaces counts as missing.
bool has_text_entry(const cos::Document& document, const cos::Dictionary& dict,
                    std::string_view key) {
    const cos::Object* entry = dict.get(key);
    if (entry == nullptr) return false;
    const cos::SharedObject value =
        entry->as_reference() ? document.get_object(entry->as_reference()->number)
                              : document.resolve(*entry);
    const cos::String* text = value->as_string();
    return text != nullptr && !base::trim_white_space(cos::decode_text_string(text->bytes)).empty();
}

// Recognised by Subtype and Rect, since Type is optional in an annotation dictionary.
bool is_annotation(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = document.get_object(number);
    const cos::Dictionary* dict = dict_of(*object);
    return dict != nullptr && dict->contains_key("Subtype") && dict->contains_key("Rect");
}

// The level is 0 for whatever isn't H1 to H6. A plain H and names such as H7 become Other and so
// don't take part in the check for skipped levels.
ElementKind element_kind(std::string_view type, std::uint8_t& heading_level) {
    heading_level = 0;
    if (type == "Figure") return ElementKind::Figure;
    if (type == "Formula") return ElementKind::Formula;
    if (type == "Table") return ElementKind::Table;
    if (type == "THead" || type == "TBody" || type == "TFoot") return ElementKind::TableSection;
    if (type == "TR") return ElementKind::TableRow;
    if (type == "TH") return ElementKind::HeaderCell;
    if (type == "TD") return ElementKind::DataCell;
    if (type == "L") return ElementKind::List;
    if (type == "LI") return ElementKind::ListItem;
    if (type == "Lbl") return ElementKind::Label;
    if (type == "LBody") return ElementKind::ListBody;
    if (type == "Note" || type == "TOCI" || type == "FENote" || type == "BibEntry") {
        return ElementKind::LabelHost;
    }
    if (type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6') {
        heading_level = static_cast<std::uint8_t>(type[1] - '0');
        return ElementKind::Heading;
    }
    return ElementKind::Other;
}

void check_element(StructureWalk& walk, const WalkLocation& location, std::uint64_t depth,
                   std::optional<std::uint64_t> inherited_page, std::optional<cos::ObjectId> object,
                   ElementRules& rules) {
    const cos::Object* node = follow(location);
    const cos::Dictionary* dict = node != nullptr ? dict_of(*node) : nullptr;
    if (dict == nullptr || dict->empty()) return;
    if (const std::optional<std::string_view> type = dict->get_name("Type")) {
        // These kids are references to content, not elements. They mark the element that holds
        // them and return before anything is pushed, so they need no leave item.
        if (*type == "MCR" || *type == "OBJR") {
            if (walk.open_elements.empty()) return;
            ElementInfo& holder = walk.open_elements.back();
            holder.has_content = true;
            if (*type == "OBJR") {
                const std::optional<cos::ObjectId> target = dict->get_reference("Obj");
                // An object reference can also point to something other than an annotation, such
                // as an XObject, so the target itself is examined.
                if (target && is_annotation(walk.document, target->number)) {
                    holder.has_annotation = true;
                }
            }
            return;
        }
    }
    const std::optional<std::string_view> s = dict->get_name("S");
    if (!s) return;

    ElementInfo info;
    // A Pg that isn't among the known pages leaves the inherited page in place.
    info.page = inherited_page;
    if (const std::optional<cos::ObjectId> pg = dict->get_reference("Pg")) {
        if (auto found = walk.page_indices.find(*pg); found != walk.page_indices.end()) {
            info.page = found->second;
        }
    }
    // ActualText counts as alternate text here, for all the rules that look at has_alt.
    info.has_alt = has_text_entry(walk.document, *dict, "Alt") ||
                   has_text_entry(walk.document, *dict, "ActualText");
    info.type_name = resolve_type(walk, *s);
    info.kind = element_kind(info.type_name, info.heading_level);
    // Other kinds have no rule that uses a summary or spans, so their attributes aren't read.
    if (info.kind == ElementKind::Table || info.kind == ElementKind::HeaderCell ||
        info.kind == ElementKind::DataCell) {
        read_attributes(walk, *dict, info);
    }
    // The flag is handed down from parent to child, so looking at the parent covers the whole
    // chain: below a Figure with Alt, a grandchild has it too.
    if (!walk.open_elements.empty()) {
        const ElementInfo& parent = walk.open_elements.back();
        info.inside_alt = parent.has_alt || parent.inside_alt;
    }
    // Numbers elements in the order they are entered, so an ancestor has a lower number than its
    // descendants. record_finding relies on this order.
    info.sequence = walk.next_sequence;
    if (walk.next_sequence != kMaxU64) ++walk.next_sequence;
    info.object = object;
    // Pushed before the span is taken, because growing the vector would invalidate a span made
    // earlier. The ancestors are then all entries but the last.
    walk.open_elements.push_back(info);
    element_findings(rules, std::span(walk.open_elements).first(walk.open_elements.size() - 1),
                     walk.open_elements.back());

    // Queued before the kids, so that with the newest item taken first the whole subtree is
    // visited before the element is left.
    walk.work.push_back(LeaveItem{});
    if (dict->contains_key("K")) {
        WalkLocation kids{location.container, location.path};
        kids.path.push_back(kStepK);
        walk.work.push_back(VisitItem{std::move(kids), depth + 1, info.page});
    }
}

// A rule without an entry in rules.findings is not being collected, and its findings are dropped.
// The total goes on counting after the list is full, which lets a report say how many more there
// were.
void record_finding(ElementRules& rules, RuleId rule, const ElementInfo& element,
                    std::string_view what, MessageArgs args) {
    auto found = rules.findings.find(rule);
    if (found == rules.findings.end()) return;
    RuleFindings& findings = found->second;
    findings.total = saturating_add(findings.total, 1);
    // Makes kept a heap with the highest sequence in front, so the one to give up is found without
    // a search. The list stays in heap order, not in document order.
    const auto by_sequence = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Findings made on closing arrive after those of descendants, although the element came first.
    // If the limit were 2 and kept held 5 and 9, a finding for element 3 would replace 9 and leave
    // 3 and 5, while one for element 12 would be counted but not kept.
    if (findings.kept.size() >= kMaxKeptElementFindings) {
        if (element.sequence >= findings.kept.front().first) return;
        std::pop_heap(findings.kept.begin(), findings.kept.end(), by_sequence);
        findings.kept.pop_back();
    }
    findings.kept.emplace_back(element.sequence,
                               element_message(element.page, element.type_name, element.object,
                                               what, std::move(args)));
    std::push_heap(findings.kept.begin(), findings.kept.end(), by_sequence);
}

void element_findings(ElementRules& rules, std::span<const ElementInfo> ancestors,
                      const ElementInfo& element) {
    if (element.has_alt && element.inside_alt) {
        record_finding(rules, 20, element,
                       "its alternate text is inside another element's and will never be read");
    }
    const ElementInfo* parent = ancestor(ancestors, 1);
    const std::size_t index = ancestors.size();
    switch (element.kind) {
        case ElementKind::Figure:
            // A figure below an element with alternate text needs none of its own, since the outer
            // text stands for it.
            if (!element.has_alt && !element.inside_alt) {
                record_finding(rules, 19, element, "no alternate text");
            }
            break;
        case ElementKind::Formula:
            if (!element.has_alt && !element.inside_alt) {
                record_finding(rules, 23, element, "no alternate text");
            }
            break;
        case ElementKind::Table: {
            // The index equals the number of ancestors, the same value close_element computes
            // later to find this tracker again. Nested tables stack up behind it.
            TableTracker tracker;
            tracker.table_depth = index;
            rules.tables.push_back(std::move(tracker));
            if (!element.has_summary) record_finding(rules, 28, element, "no summary");
            break;
        }
        case ElementKind::TableRow: {
            if (!is_kind(parent, ElementKind::Table) && !is_kind(parent, ElementKind::TableSection)) {
                record_finding(rules, 24, element, "not in a Table, THead, TBody or TFoot");
            }
            // A row in a section that isn't directly inside a Table gets no finding here, but has
            // no tracker either, so its columns aren't measured. For the others the state of the
            // current row is reset, while carried_spans keeps what reaches down from the rows
            // above.
            if (TableTracker* tracker = tracker_for(rules, row_table(ancestors, index))) {
                tracker->row_spans.clear();
                tracker->column = 0;
                tracker->carried_pos = 0;
            }
            break;
        }
        case ElementKind::HeaderCell:
        case ElementKind::DataCell: {
            // A misplaced cell is reported and then left out of the column count and of the search
            // for header cells.
            if (!is_kind(parent, ElementKind::TableRow)) {
                record_finding(rules, 25, element, "not in a TR");
                break;
            }
            // The parent is a row, so index is at least 1 and index - 1 is the row's own place on
            // the stack.
            if (TableTracker* tracker = tracker_for(rules, row_table(ancestors, index - 1))) {
                tracker->place_cell(element.column_span, element.row_span);
                if (element.kind == ElementKind::HeaderCell) tracker->has_header_cells = true;
            }
            break;
        }
        case ElementKind::ListItem:
            if (!is_kind(parent, ElementKind::List)) {
                record_finding(rules, 29, element, "not in an L (list)");
            }
            break;
        case ElementKind::Label:
        case ElementKind::ListBody:
            if (!is_kind(parent, ElementKind::ListItem) && !is_kind(parent, ElementKind::LabelHost)) {
                record_finding(rules, 30, element, "not in an LI (list item)");
            }
            break;
        case ElementKind::Heading: {
            const std::uint8_t level = element.heading_level;
            // The last level starts at 0, so a first H1 passes and a first H2 is reported. After
            // an H2, H3 passes and H4 is reported; going back up by any number of levels is fine.
            if (level > rules.last_heading_level + 1) {
                if (rules.last_heading_level == 0) {
                    record_finding(rules, 31, element,
                                   "the first heading is an H{n}; headings should not skip levels",
                                   {{"{n}", fmt::format("{}", level)}});
                } else {
                    record_finding(rules, 31, element,
                                   "H{n} follows an H{d}; headings should not skip levels",
                                   {{"{n}", fmt::format("{}", level)},
                                    {"{d}", fmt::format("{}", rules.last_heading_level)}});
                }
            }
            // Updated after a skip too, so H1, H4, H5 gives one finding, for the H4.
            rules.last_heading_level = level;
            break;
        }
        default:
            break;
    }
}

// Moves column past cells that reach down from earlier rows. With carried spans 0 to 1 and 1 to 3,
// column 0 becomes 3. It needs the spans sorted and free of overlaps, as close_row leaves them,
// because carried_pos moves forward only.
void TableTracker::skip_carried() {
    while (carried_pos < carried_spans.size()) {
        while (carried_pos < carried_spans.size() && carried_spans[carried_pos].end <= column) {
            ++carried_pos;
        }
        if (carried_pos < carried_spans.size() && carried_spans[carried_pos].start <= column) {
            column = carried_spans[carried_pos].end;
            continue;
        }
        break;
    }
}

// With a carried span 0 to 1, the first cell of a row with column span 2 and row span 3 starts at
// column 1, is stored as 1 to 3 with 2 rows left, and moves column to 3. The row being read is
// already taken off the rows left.
void TableTracker::place_cell(std::uint64_t column_span, std::uint64_t row_span) {
    skip_carried();
    const std::uint64_t end = saturating_add(column, column_span);
    if (row_span > 1) row_spans.push_back({column, end, row_span - 1});
    column = end;
}

void TableTracker::close_row() {
    // Columns at the end of the row that are filled from above belong to its width: two cells
    // followed by a carried span 2 to 3 make a width of 3.
    skip_carried();
    const std::uint64_t width = column;
    if (rows_seen) {
        min_columns = std::min(min_columns, width);
        max_columns = std::max(max_columns, width);
    } else {
        min_columns = max_columns = width;
    }
    rows_seen = true;

    // The edges of all spans cut the row into pieces within which the number of rows left doesn't
    // change. Carried 0 to 2 with 2 rows left and a new span 2 to 3 with 1 row left give the edges
    // 0, 2, 3 and the pieces 0 to 2 and 2 to 3.
    std::vector<std::uint64_t> bounds;
    for (const auto* list : {&carried_spans, &row_spans}) {
        for (const CellSpan& span : *list) {
            bounds.push_back(span.start);
            bounds.push_back(span.end);
        }
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    std::vector<CellSpan> next_spans;
    std::size_t carried_at = 0;
    std::size_t row_at = 0;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const std::uint64_t g = bounds[i];
        const std::uint64_t next = bounds[i + 1];
        std::uint64_t rows = 0;
        while (carried_at < carried_spans.size() && carried_spans[carried_at].end <= g) ++carried_at;
        if (carried_at < carried_spans.size() && carried_spans[carried_at].start <= g) {
            const std::uint64_t left = carried_spans[carried_at].rows_left;
            // The row being closed uses up one row of a carried span, so 2 becomes 1 and 1 becomes
            // 0. Spans of this row need no such step, as place_cell has already done it.
            rows = std::max(rows, left > 0 ? left - 1 : 0);
        }
        // Row spans are in cell order, which is column order within one row.
        while (row_at < row_spans.size() && row_spans[row_at].end <= g) ++row_at;
        if (row_at < row_spans.size() && row_spans[row_at].start <= g) {
            // A wide cell can run over a span carried from above; the one that reaches further
            // down wins.
            rows = std::max(rows, row_spans[row_at].rows_left);
        }
        // Nothing reaches the next row here: the piece is a gap or its spans end with this row.
        if (rows == 0) continue;
        // Joins neighbours that reach equally far, as with the pieces 0 to 2 and 2 to 3 above,
        // each with 1 row left, which become 0 to 3. The list stays sorted and without overlaps,
        // which skip_carried depends on.
        if (!next_spans.empty() && next_spans.back().end == g && next_spans.back().rows_left == rows) {
            next_spans.back().end = next;
        } else {
            next_spans.push_back({g, next, rows});
        }
    }
    carried_spans = std::move(next_spans);
    row_spans.clear();
}

// Takes the ancestors without the element itself, as element_findings does, so that index matches
// the depth stored on entering. The subtree flags must have been filled in by then.
void close_element(ElementRules& rules, std::span<const ElementInfo> ancestors,
                   const ElementInfo& element) {
    const std::size_t index = ancestors.size();
    if (element.kind == ElementKind::Table) {
        if (!rules.tables.empty() && rules.tables.back().table_depth == index) {
            // Taken off the stack first, so that the tracker of an enclosing table is on top again
            // for its remaining rows.
            const TableTracker tracker = std::move(rules.tables.back());
            rules.tables.pop_back();
            if (!tracker.has_header_cells) record_finding(rules, 26, element, "no header cells (TH)");
            // The smallest and largest width mean nothing until a row has been closed, so a table
            // without rows gets no finding about columns.
            if (tracker.rows_seen && tracker.min_columns != tracker.max_columns) {
                record_finding(rules, 27, element, "rows have between {min} and {max} columns",
                               {{"{min}", fmt::format("{}", tracker.min_columns)},
                                {"{max}", fmt::format("{}", tracker.max_columns)}});
            }
        }
    } else if (element.kind == ElementKind::TableRow) {
        if (TableTracker* tracker = tracker_for(rules, row_table(ancestors, index))) tracker->close_row();
    }
    if (element.has_alt) {
        // Content counts whether the element holds it directly or some descendant does, which is
        // why this waits until the element is left.
        if (!element.has_content && !element.subtree_content) {
            record_finding(rules, 21, element, "alternate text on an element with no page content");
        }
        if (element.has_annotation || element.subtree_annotation) {
            record_finding(rules, 22, element, "alternate text hides an annotation inside it");
        }
    }
}

}  // namespace folionix::a11y::checker

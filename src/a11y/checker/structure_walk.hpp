#pragma once

// The checker's walk of the structure tree and the element rules judged at its nodes: the two
// call each other, so they share this header.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "a11y/checker/rules.hpp"
#include "a11y/message.hpp"
#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
#include "pages/page.hpp"

namespace folionix::a11y::checker {

inline constexpr std::size_t kMaxKeptElementFindings = 200;
// The deepest value of the tree that is examined.
inline constexpr std::uint64_t kMaxWalkDepth = 256;
inline constexpr std::uint64_t kMaxCellSpan = 10'000;

enum class ElementKind : std::uint8_t {
    Figure,
    Formula,
    Table,
    TableSection,
    TableRow,
    HeaderCell,
    DataCell,
    List,
    ListItem,
    Label,
    ListBody,
    LabelHost,
    Heading,
    Other,
};

// One element entered by the walk and not yet left.
struct ElementInfo {
    std::optional<std::uint64_t> page;
    std::string type_name;  // after role-map resolution
    std::uint64_t sequence = 0;
    std::uint64_t column_span = 1;
    std::uint64_t row_span = 1;
    std::optional<cos::ObjectId> object;
    ElementKind kind = ElementKind::Other;
    std::uint8_t heading_level = 0;
    bool has_alt = false;
    bool inside_alt = false;
    bool has_summary = false;
    bool has_content = false;
    bool has_annotation = false;
    bool subtree_content = false;
    bool subtree_annotation = false;
};

// The findings of one element rule: those of the earliest-entered elements, and the count.
struct RuleFindings {
    std::vector<std::pair<std::uint64_t, Message>> kept;  // a max-heap on the sequence
    std::uint64_t total = 0;
};

struct CellSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // exclusive
    std::uint64_t rows_left = 0;
};

// The column geometry of one table while its rows are walked.
struct TableTracker {
    bool rows_seen = false;
    std::uint64_t min_columns = 0;
    std::uint64_t max_columns = 0;
    std::vector<CellSpan> carried_spans;  // cells of earlier rows reaching into this one
    std::vector<CellSpan> row_spans;      // cells of this row reaching into later ones
    std::size_t table_depth = 0;
    std::uint64_t column = 0;
    std::size_t carried_pos = 0;
    bool has_header_cells = false;

    void place_cell(std::uint64_t column_span, std::uint64_t row_span);
    // Moves `column` past the cells of earlier rows that cover it.
    void skip_carried();
    void close_row();
};

struct ElementRules {
    std::vector<TableTracker> tables;
    // One entry per enabled rule from 19 to 31; findings of other rules are never built.
    std::map<RuleId, RuleFindings> findings;
    std::uint8_t last_heading_level = 0;
};

// A step from an object to one of its values: the K entry, or an array item.
using WalkStep = std::int64_t;
inline constexpr WalkStep kStepK = -1;

struct WalkLocation {
    cos::SharedObject container;
    std::vector<WalkStep> path;
};

struct VisitItem {
    WalkLocation location;
    std::uint64_t depth = 0;
    std::optional<std::uint64_t> page;
};
struct ArrayStepItem {
    WalkLocation location;
    std::size_t next = 0;
    std::size_t length = 0;
    std::uint64_t item_depth = 0;
    std::optional<std::uint64_t> page;
};
struct LeaveItem {};
using WalkItem = std::variant<VisitItem, ArrayStepItem, LeaveItem>;

struct StructureWalk {
    const cos::Document& document;
    cos::Dictionary role_map;
    std::unordered_map<cos::ObjectId, std::uint64_t> page_indices;
    cos::ObjectIdSet visited;
    std::vector<ElementInfo> open_elements;
    std::vector<WalkItem> work;
    std::uint64_t next_sequence = 0;
};

// The structure tree root, when the catalog has one that is a dictionary or stream.
cos::SharedObject load_struct_tree_root(const cos::Document& document);

// Walks the tree depth first, judging each element on entry and when it is left; afterwards
// each rule's kept findings are in element order.
void walk_structure(const cos::Document& document, const std::vector<pages::Page>& page_list,
                    ElementRules& rules);

// The value a location names, or null when a step cannot be followed.
const cos::Object* follow(const WalkLocation& location);

void check_element(StructureWalk& walk, const WalkLocation& location, std::uint64_t depth,
                   std::optional<std::uint64_t> inherited_page, std::optional<cos::ObjectId> object,
                   ElementRules& rules);
void element_findings(ElementRules& rules, std::span<const ElementInfo> ancestors,
                      const ElementInfo& element);
void close_element(ElementRules& rules, std::span<const ElementInfo> ancestors,
                   const ElementInfo& element);
void record_finding(ElementRules& rules, RuleId rule, const ElementInfo& element,
                    std::string_view what, MessageArgs args = {});

// A String entry whose decoded text is not blank, a reference followed.
bool has_text_entry(const cos::Document& document, const cos::Dictionary& dict,
                    std::string_view key);
bool is_annotation(const cos::Document& document, std::uint32_t number);
ElementKind element_kind(std::string_view type_name, std::uint8_t& heading_level);

}  // namespace folionix::a11y::checker

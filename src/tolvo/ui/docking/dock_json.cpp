/*
 * Converts the docking state to JSON and back, from single panel names up to a whole DockState.
 * Writers return plain Json, while readers return a Result and pass the first failure up, so a
 * half-filled local value never reaches the caller. Reading a tree is mutually recursive:
 * node_from_value picks the variant, split_from reads both children through node_ptr_from, and
 * that calls node_from_value again. Records such as StackEntry, Floating and Location are read
 * from an object or from an array in key order, but written as objects. The name tables in
 * dock_state.hpp serve both directions, so a spelling changed there changes the stored form.
 */
#include "tolvo/ui/docking/dock_json.hpp"

#include "tolvo/ui/docking/layout_rules.hpp"
#include "tolvo/ui/json_read.hpp"

namespace folionix::tolvo_ui::docking {

namespace {

using read::assign;
using read::number_or_null;
using read::Result;

// Reads into `var`, or returns the failure.
// clang-format off
#define TRY_READ(var, expr)                                    \
    auto var = (expr);                                         \
    if (!var) return std::unexpected(std::move(var).error())
// clang-format on

Json optional_panel(const std::optional<PanelId>& p) {
    return p ? to_value(*p) : Json(nullptr);
}

// Null means "no panel" and is a success with an empty optional, which keeps it apart from a value
// that fails to read as a panel.
Result<std::optional<PanelId>> optional_panel_from(const Json& v) {
    if (v.is_null())
        return std::optional<PanelId>{};
    TRY_READ(p, panel_from_value(v));
    return std::optional<PanelId>{*p};
}

// Closes the recursion between node_from_value and split_from, so the call depth grows with the
// depth of the stored tree. The node goes to the heap only after it was read completely.
Result<NodePtr> node_ptr_from(const Json& v) {
    TRY_READ(n, node_from_value(v));
    return std::make_unique<Node>(std::move(*n));
}

// Reads the pair of open flag and height that the DockState writer stores under "stack" in a
// hidden panel's location.
Result<std::pair<bool, std::optional<float>>> stack_from(const Json& v) {
    if (!v.is_array())
        return std::unexpected(read::invalid_type(v, "a tuple of size 2"));
    if (auto ok = read::positional(v, 2, 2, "a tuple of size 2"); !ok) {
        return std::unexpected(ok.error());
    }
    TRY_READ(open, read::boolean(v[0]));
    TRY_READ(height, read::optional_f32(v[1]));
    return std::pair{*open, *height};
}

// --- records -----------------------------------------------------------------------------------

constexpr std::array<std::string_view, 3> kEntryKeys = {"panel", "open", "height"};

// Fills one field chosen by index. The index is both the place in kEntryKeys and the place in the
// array form, so the cases, the key table and the array order have to change together.
Result<void> entry_field(StackEntry& e, std::size_t i, const Json& v) {
    switch (i) {
        case 0:
            return assign(e.panel, panel_from_value(v));
        case 1:
            return assign(e.open, read::boolean(v));
        default:
            return assign(e.height, read::optional_f32(v));
    }
}

// The array form needs all three elements. The object form may leave out "height", which then
// stays empty as in a default StackEntry.
Result<StackEntry> stack_entry_from(const Json& v) {
    StackEntry e;
    if (v.is_array()) {
        if (auto ok = read::positional(v, 3, 3, "struct StackEntry with 3 elements"); !ok) {
            return std::unexpected(ok.error());
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (auto ok = entry_field(e, i, v[i]); !ok)
                return std::unexpected(ok.error());
        }
        return e;
    }
    if (!v.is_object())
        return std::unexpected(read::invalid_type(v, "struct StackEntry"));
    TRY_READ(seen, read::visit_fields(v, kEntryKeys, [&](std::size_t i, const Json& x) {
                 return entry_field(e, i, x);
             }));
    // The numbers are indexes into kEntryKeys: "panel" and "open" must have been seen, "height"
    // need not.
    if (auto ok = read::require(*seen, kEntryKeys, {0, 1}); !ok)
        return std::unexpected(ok.error());
    return e;
}

constexpr std::array<std::string_view, 3> kFloatingKeys = {"panels", "active", "rect"};

// Shared by the object and array forms, like entry_field, with the cases in the order of
// kFloatingKeys. The active index is stored as read and not compared with the number of panels
// here.
Result<void> floating_field(Floating& f, std::size_t i, const Json& v) {
    switch (i) {
        case 0:
            return assign(f.panels, panels_from_value(v));
        case 1:
            return assign(f.active, read::usize(v));
        default:
            return assign(f.rect, rect_from_value(v));
    }
}

Result<Floating> floating_from(const Json& v) {
    Floating f;
    if (v.is_array()) {
        if (auto ok = read::positional(v, 3, 3, "struct Floating with 3 elements"); !ok) {
            return std::unexpected(ok.error());
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (auto ok = floating_field(f, i, v[i]); !ok)
                return std::unexpected(ok.error());
        }
        return f;
    }
    if (!v.is_object())
        return std::unexpected(read::invalid_type(v, "struct Floating"));
    TRY_READ(seen, read::visit_fields(v, kFloatingKeys, [&](std::size_t i, const Json& x) {
                 return floating_field(f, i, x);
             }));
    // Unlike a stack entry, a floating window has no optional field, so both forms demand the same
    // three values.
    if (auto ok = read::require(*seen, kFloatingKeys, {0, 1, 2}); !ok) {
        return std::unexpected(ok.error());
    }
    return f;
}

// One unreadable window fails the whole list; the windows read before it are discarded.
Result<std::vector<Floating>> floating_list_from(const Json& v) {
    if (!v.is_array())
        return std::unexpected(read::invalid_type(v, "a sequence"));
    std::vector<Floating> out;
    for (const auto& e : v) {
        TRY_READ(f, floating_from(e));
        out.push_back(std::move(*f));
    }
    return out;
}

constexpr std::array<std::string_view, 6> kLocationKeys = {"floating", "anchor", "placement",
                                                           "size",     "stack",  "sibling"};

// Cases follow kLocationKeys. For the rectangle, the size and the stack, null resets the optional
// and succeeds, so null and a missing key give the same result in a fresh Location.
Result<void> location_field(Location& l, std::size_t i, const Json& v) {
    switch (i) {
        case 0:
            // Null is handled before the call because rect_from_value accepts nothing but an
            // array.
            if (v.is_null())
                return l.floating.reset(), Result<void>{};
            return assign(l.floating, rect_from_value(v));
        case 1:
            return assign(l.anchor, optional_panel_from(v));
        case 2:
            return assign(l.placement, placement_from_value(v));
        case 3:
            if (v.is_null())
                return l.size.reset(), Result<void>{};
            return assign(l.size, split_size_from_value(v));
        // Two kinds of "nothing" stay distinct here: null means the location has no stack data at
        // all, while a pair with an empty height means there is stack data without a fixed height.
        case 4:
            if (v.is_null())
                return l.stack.reset(), Result<void>{};
            return assign(l.stack, stack_from(v));
        default:
            return assign(l.sibling, panels_from_value(v));
    }
}

// The array form takes five or six elements, since the last one, "sibling", may be left out and
// then stays an empty list. The object form is looser still and insists on "placement" alone.
Result<Location> location_from(const Json& v) {
    Location l;
    if (v.is_array()) {
        if (auto ok = read::positional(v, 5, 6, "struct Location with 6 elements"); !ok) {
            return std::unexpected(ok.error());
        }
        // Bounded by the actual size and not by six, so that a five-element array is never read at
        // index 5.
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (auto ok = location_field(l, i, v[i]); !ok)
                return std::unexpected(ok.error());
        }
        return l;
    }
    if (!v.is_object())
        return std::unexpected(read::invalid_type(v, "struct Location"));
    TRY_READ(seen, read::visit_fields(v, kLocationKeys, [&](std::size_t i, const Json& x) {
                 return location_field(l, i, x);
             }));
    // Index 2 is "placement", the one field without a meaningful absent state; the others are
    // optionals or a list that can stay empty.
    if (auto ok = read::require(*seen, kLocationKeys, {2}); !ok)
        return std::unexpected(ok.error());
    return l;
}

// Hidden panels are stored as a list of two-element arrays, panel first and location second, not
// as an object keyed by panel name. The order of the list is kept.
Result<std::vector<std::pair<PanelId, Location>>> hidden_from(const Json& v) {
    if (!v.is_array())
        return std::unexpected(read::invalid_type(v, "a sequence"));
    std::vector<std::pair<PanelId, Location>> out;
    for (const auto& e : v) {
        if (!e.is_array())
            return std::unexpected(read::invalid_type(e, "a tuple of size 2"));
        if (auto ok = read::positional(e, 2, 2, "a tuple of size 2"); !ok) {
            return std::unexpected(ok.error());
        }
        TRY_READ(panel, panel_from_value(e[0]));
        TRY_READ(location, location_from(e[1]));
        out.emplace_back(*panel, std::move(*location));
    }
    return out;
}

// --- node payloads -----------------------------------------------------------------------------

constexpr std::array<std::string_view, 4> kSplitKeys = {"axis", "size", "first", "second"};
constexpr std::array<std::string_view, 2> kTabsKeys = {"panels", "active"};
constexpr std::array<std::string_view, 1> kStackKeys = {"entries"};

// Reads the payload of a "Split" node, whose four keys must all be present. Both children are
// complete subtrees, so an error deep inside one of them comes back out through this call.
Result<Node> split_from(const Json& payload) {
    Split s;
    // The lambda states its return type because TRY_READ returns a std::unexpected while the other
    // branches return a Result, and the compiler could not deduce one type from both.
    TRY_READ(seen, read::visit_fields(
                       payload, kSplitKeys, [&](std::size_t i, const Json& x) -> Result<void> {
                           switch (i) {
                               case 0: {
                                   // The index found in kAxisNames becomes the enum value
                                   // directly, which holds only while names and Axis enumerators
                                   // are in the same order.
                                   TRY_READ(axis, read::unit_enum(x, kAxisNames, "unit"));
                                   s.axis = static_cast<Axis>(*axis);
                                   return {};
                               }
                               case 1:
                                   return assign(s.size, split_size_from_value(x));
                               case 2:
                                   return assign(s.first, node_ptr_from(x));
                               default:
                                   return assign(s.second, node_ptr_from(x));
                           }
                       }));
    if (auto ok = read::require(*seen, kSplitKeys, {0, 1, 2, 3}); !ok) {
        return std::unexpected(ok.error());
    }
    return Node{std::move(s)};
}

Result<Node> tabs_from(const Json& payload) {
    Tabs t;
    TRY_READ(seen, read::visit_fields(payload, kTabsKeys, [&](std::size_t i, const Json& x) {
                 // With two keys, an index other than 0 can only be "active".
                 return i == 0 ? assign(t.panels, panels_from_value(x))
                               : assign(t.active, read::usize(x));
             }));
    if (auto ok = read::require(*seen, kTabsKeys, {0, 1}); !ok)
        return std::unexpected(ok.error());
    return Node{std::move(t)};
}

Result<Node> stack_node_from(const Json& payload) {
    Stack st;
    TRY_READ(seen, read::visit_fields(
                       payload, kStackKeys, [&](std::size_t, const Json& x) -> Result<void> {
                           if (!x.is_array())
                               return std::unexpected(read::invalid_type(x, "a sequence"));
                           for (const auto& e : x) {
                               TRY_READ(entry, stack_entry_from(e));
                               st.entries.push_back(*entry);
                           }
                           return {};
                       }));
    if (auto ok = read::require(*seen, kStackKeys, {0}); !ok)
        return std::unexpected(ok.error());
    return Node{std::move(st)};
}

}  // namespace

// --- writers -------------------------------------------------------------------------------------

Json to_value(PanelId panel) {
    return std::string(kPanelNames[static_cast<std::size_t>(panel)]);
}

Json panels_to_value(const std::vector<PanelId>& panels) {
    // Starting from an explicit array makes an empty list come out as [] and not as null, which
    // panels_from_value would refuse.
    Json out = Json::array();
    for (PanelId p : panels)
        out.push_back(to_value(p));
    return out;
}

Json rect_to_value(const Rect& r) {
    return Json::array(
        {number_or_null(r[0]), number_or_null(r[1]), number_or_null(r[2]), number_or_null(r[3])});
}

// The kind becomes the single key and the number its value: a Ratio of 0.25 is written as
// {"Ratio": 0.25}.
Json to_value(const SplitSize& size) {
    Json out = Json::object();
    out[std::string(kSizeNames[static_cast<std::size_t>(size.kind)])] = number_or_null(size.value);
    return out;
}

// A tab placement carries an object even without a target panel, as in {"Tab": {"before": null}},
// while a split carries the bare zone name, as in {"Split": "Left"}.
Json to_value(const Placement& p) {
    Json out = Json::object();
    if (p.kind == Placement::Kind::Tab) {
        Json tab = Json::object();
        tab["before"] = optional_panel(p.before);
        out["Tab"] = std::move(tab);
    } else {
        out["Split"] = std::string(kZoneNames[static_cast<std::size_t>(p.zone)]);
    }
    return out;
}

// Wraps the payload under the variant's name and recurses for a split's children. The literal keys
// "Split", "Tabs" and "Stack" have to match kNodeNames, where node_from_value looks them up.
Json to_value(const Node& node) {
    Json payload = Json::object();
    Json out = Json::object();
    if (const auto* s = std::get_if<Split>(&node.value)) {
        payload["axis"] = std::string(kAxisNames[static_cast<std::size_t>(s->axis)]);
        payload["size"] = to_value(s->size);
        // A missing child is written as null, so a partly built split can still be written.
        payload["first"] = s->first ? to_value(*s->first) : Json(nullptr);
        payload["second"] = s->second ? to_value(*s->second) : Json(nullptr);
        out["Split"] = std::move(payload);
    } else if (const auto* t = std::get_if<Tabs>(&node.value)) {
        payload["panels"] = panels_to_value(t->panels);
        payload["active"] = t->active;
        out["Tabs"] = std::move(payload);
    } else {
        Json entries = Json::array();
        // The variant has three alternatives, so a node that is neither Split nor Tabs holds a
        // Stack and this access succeeds.
        for (const auto& e : std::get<Stack>(node.value).entries) {
            Json entry = Json::object();
            entry["panel"] = to_value(e.panel);
            entry["open"] = e.open;
            entry["height"] = e.height ? number_or_null(*e.height) : Json(nullptr);
            entries.push_back(std::move(entry));
        }
        payload["entries"] = std::move(entries);
        out["Stack"] = std::move(payload);
    }
    return out;
}

// Writes all keys even when their values are empty, so reading the result back does not fall into
// the defaults for missing keys. An undocked layout has a null root and empty lists stay arrays.
Json to_value(const DockState& state) {
    Json layout = Json::object();
    layout["root"] = state.layout.root ? to_value(*state.layout.root) : Json(nullptr);
    Json floating = Json::array();
    for (const auto& f : state.layout.floating) {
        Json o = Json::object();
        o["panels"] = panels_to_value(f.panels);
        o["active"] = f.active;
        o["rect"] = rect_to_value(f.rect);
        floating.push_back(std::move(o));
    }
    layout["floating"] = std::move(floating);
    Json hidden = Json::array();
    for (const auto& [panel, l] : state.hidden) {
        Json loc = Json::object();
        loc["floating"] = l.floating ? rect_to_value(*l.floating) : Json(nullptr);
        loc["anchor"] = optional_panel(l.anchor);
        loc["placement"] = to_value(l.placement);
        loc["size"] = l.size ? to_value(*l.size) : Json(nullptr);
        // Mirrors stack_from: an open stack entry of height 120 gives the pair true and 120, one
        // without a height gives true and null, and no stack data gives a plain null.
        loc["stack"] =
            l.stack
                ? Json::array({l.stack->first,
                               l.stack->second ? number_or_null(*l.stack->second) : Json(nullptr)})
                : Json(nullptr);
        loc["sibling"] = panels_to_value(l.sibling);
        hidden.push_back(Json::array({to_value(panel), std::move(loc)}));
    }
    Json out = Json::object();
    out["layout"] = std::move(layout);
    out["hidden"] = std::move(hidden);
    return out;
}

// --- readers -------------------------------------------------------------------------------------

Result<PanelId> panel_from_value(const Json& v) {
    // The cast relies on kPanelNames being in the order of PanelId; "inspector" is found at index
    // 2 and becomes PanelId::Inspector.
    TRY_READ(index, read::unit_enum(v, kPanelNames, "unit"));
    return static_cast<PanelId>(*index);
}

Result<std::vector<PanelId>> panels_from_value(const Json& v) {
    if (!v.is_array())
        return std::unexpected(read::invalid_type(v, "a sequence"));
    std::vector<PanelId> out;
    for (const auto& e : v) {
        TRY_READ(p, panel_from_value(e));
        out.push_back(*p);
    }
    return out;
}

// Takes exactly four numbers in the order x, y, width, height. Only the form is settled here; the
// limits on position and extent are in valid_rect.
Result<Rect> rect_from_value(const Json& v) {
    constexpr std::string_view expected = "an array of length 4";
    if (!v.is_array())
        return std::unexpected(read::invalid_type(v, expected));
    if (auto ok = read::positional(v, 4, 4, expected); !ok)
        return std::unexpected(ok.error());
    Rect r{};
    for (std::size_t i = 0; i < 4; ++i) {
        TRY_READ(f, read::f32(v[i]));
        r[i] = *f;
    }
    return r;
}

// An empty array is accepted and gives an empty path; a single element that is not a boolean fails
// the whole path.
Result<std::vector<bool>> node_path_from_value(const Json& v) {
    if (!v.is_array())
        return std::unexpected(read::invalid_type(v, "a sequence"));
    std::vector<bool> out;
    for (const auto& e : v) {
        TRY_READ(b, read::boolean(e));
        out.push_back(*b);
    }
    return out;
}

// Undoes the one-key object in steps: separate name and payload, find the name in kSizeNames, then
// read the number. {"FixedFirst": 200} finds index 1, which is Kind::FixedFirst, with value 200.
// Range rules are left to valid_size.
Result<SplitSize> split_size_from_value(const Json& v) {
    TRY_READ(variant, read::split_variant(v));
    TRY_READ(index, read::variant_index(variant->name, kSizeNames));
    TRY_READ(payload, read::newtype_payload(variant->payload));
    // The first star opens the Result, the second follows the pointer to the payload inside it.
    TRY_READ(value, read::f32(**payload));
    return SplitSize{static_cast<SplitSize::Kind>(*index), *value};
}

Result<Placement> placement_from_value(const Json& v) {
    TRY_READ(variant, read::split_variant(v));
    TRY_READ(index, read::variant_index(variant->name, kPlacementNames));
    Placement p;
    // Index 0 is "Tab" in kPlacementNames. A new Placement already has kind Tab, so only "before"
    // is left to read, and without that key it stays empty, which means the end of the group.
    if (*index == 0) {
        TRY_READ(payload, read::struct_payload(variant->payload));
        static constexpr std::array<std::string_view, 1> keys = {"before"};
        TRY_READ(seen, read::visit_fields(**payload, keys, [&](std::size_t, const Json& x) {
                     return assign(p.before, optional_panel_from(x));
                 }));
        (void)seen;
        return p;
    }
    TRY_READ(payload, read::newtype_payload(variant->payload));
    TRY_READ(zone, read::unit_enum(**payload, kZoneNames, "unit"));
    // The kind is set only on this path, once the zone has been read; the zone index follows
    // kZoneNames, so "Right" gives 2.
    p.kind = Placement::Kind::Split;
    p.zone = static_cast<Zone>(*zone);
    return p;
}

Result<Node> node_from_value(const Json& v) {
    TRY_READ(variant, read::split_variant(v));
    TRY_READ(index, read::variant_index(variant->name, kNodeNames));
    TRY_READ(payload, read::struct_payload(variant->payload));
    // The cases follow kNodeNames: 0 is "Split", 1 is "Tabs" and the remaining index is "Stack". A
    // name added there needs its own case, or it would be read as a stack.
    switch (*index) {
        case 0:
            return split_from(**payload);
        case 1:
            return tabs_from(**payload);
        default:
            return stack_node_from(**payload);
    }
}

// Reads a root and a list of floating windows. In the object form "root" may be missing or null,
// both meaning that no panel is docked, but "floating" is required even when empty. The array form
// needs both elements.
Result<Layout> layout_from_value(const Json& v) {
    Layout l;
    if (v.is_array()) {
        if (auto ok = read::positional(v, 2, 2, "struct Layout with 2 elements"); !ok) {
            return std::unexpected(ok.error());
        }
        if (!v[0].is_null()) {
            TRY_READ(root, node_ptr_from(v[0]));
            l.root = std::move(*root);
        }
        TRY_READ(floating, floating_list_from(v[1]));
        l.floating = std::move(*floating);
        return l;
    }
    if (!v.is_object())
        return std::unexpected(read::invalid_type(v, "struct Layout"));
    static constexpr std::array<std::string_view, 2> keys = {"root", "floating"};
    TRY_READ(seen, read::visit_fields(v, keys, [&](std::size_t i, const Json& x) -> Result<void> {
                 if (i == 1)
                     return assign(l.floating, floating_list_from(x));
                 // Returning early leaves the root pointer empty, because node_ptr_from has no
                 // form for an absent node.
                 if (x.is_null())
                     return {};
                 return assign(l.root, node_ptr_from(x));
             }));
    if (auto ok = read::require(*seen, keys, {1}); !ok)
        return std::unexpected(ok.error());
    return l;
}

Result<DockState> dock_state_from_value(const Json& v) {
    // Starting from the default state lets missing parts keep their defaults. A part that is
    // present replaces its default completely; the two are not merged.
    DockState s = default_layout();
    if (v.is_array()) {
        // Zero to two elements are allowed: an empty array gives the default state, one element
        // replaces the layout, and two replace the hidden list as well.
        if (auto ok = read::positional(v, 0, 2, "struct DockState with 2 elements"); !ok) {
            return std::unexpected(ok.error());
        }
        if (v.size() >= 1) {
            TRY_READ(layout, layout_from_value(v[0]));
            s.layout = std::move(*layout);
        }
        if (v.size() == 2) {
            TRY_READ(hidden, hidden_from(v[1]));
            s.hidden = std::move(*hidden);
        }
        return s;
    }
    if (!v.is_object())
        return std::unexpected(read::invalid_type(v, "struct DockState"));
    static constexpr std::array<std::string_view, 2> keys = {"layout", "hidden"};
    TRY_READ(seen, read::visit_fields(v, keys, [&](std::size_t i, const Json& x) {
                 return i == 0 ? assign(s.layout, layout_from_value(x))
                               : assign(s.hidden, hidden_from(x));
             }));
    (void)seen;
    // No key is required, so unlike the other records an empty object is a valid DockState.
    return s;
}

#undef TRY_READ

}  // namespace folionix::tolvo_ui::docking

/*
 * Reads widget annotations into Widget records and numbers them in tab order. read_widget gathers
 * the place, flags and appearance state, plus details that certain field kinds need, and tolerates
 * missing or malformed entries. assign_tab_order works on the finished fields: it sorts each
 * page's widgets by the page's Tabs mode, then numbers them in one sequence across the document.
 * It relies on the page and rectangle stored while reading.
 */
#include "forms/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "cos/text_string.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// Bits of a widget's F entry. Hidden and NoView both make read_widget report the widget as hidden.
constexpr std::int64_t kAnnotHidden = 2;
constexpr std::int64_t kAnnotNoView = 32;
constexpr std::int64_t kAnnotLocked = 128;
// Widgets whose edges differ by less than this share a row or column, however small they are.
constexpr double kMinRowTolerance = 2.0;

// Gives left, bottom, right, top whichever corners the file lists: [200 50 100 80] becomes {100,
// 50, 200, 80}. A missing entry, a wrong length or one bad number gives four zeros, and the widget
// is still read.
std::array<double, 4> read_rect(const cos::Document& document, const cos::Dictionary& widget) {
    const cos::Object* entry = widget.get("Rect");
    if (!entry) {
        return {};
    }
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Array* array = resolved->as_array();
    if (!array || array->size() != 4) {
        return {};
    }
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = document.resolve((*array)[i])->as_number();
        // A Rect that overflows to an infinity or NaN can't place anything.
        if (!number || !std::isfinite(*number)) {
            return {};
        }
        v[i] = *number;
    }
    return {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

// Takes the first key of the normal appearance dictionary that isn't Off, so Off and Yes give Yes.
// There is no state when N isn't a dictionary or holds nothing but Off.
std::optional<std::string> first_on_state(const cos::Document& document,
                                          const cos::Dictionary& widget) {
    const cos::Object* ap = widget.get("AP");
    const auto ap_dict = ap ? document.resolve_dict(*ap) : std::nullopt;
    const cos::Object* normal = ap_dict ? ap_dict->get("N") : nullptr;
    if (!normal) {
        return std::nullopt;
    }
    const cos::SharedObject states = document.resolve(*normal);
    const cos::Dictionary* dict = states->as_dict();
    if (!dict) {
        return std::nullopt;
    }
    for (const cos::DictEntry& entry : *dict) {
        std::string state = encode_name(entry.key);
        if (state != "Off") {
            return state;
        }
    }
    return std::nullopt;
}

std::optional<std::string> caption_of(const cos::Document& document,
                                      const cos::Dictionary& widget) {
    const cos::Object* mk = widget.get("MK");
    const auto mk_dict = mk ? document.resolve_dict(*mk) : std::nullopt;
    const cos::Object* ca = mk_dict ? mk_dict->get("CA") : nullptr;
    if (!ca) {
        return std::nullopt;
    }
    const cos::SharedObject text = document.resolve(*ca);
    const cos::String* s = text->as_string();
    return s ? std::optional(cos::decode_text_string(s->bytes)) : std::nullopt;
}

// field and widget are indexes into the list given to assign_tab_order, so a sorted copy still
// leads back to its widget. position is the widget's place from the page index.
struct TabEntry {
    std::array<double, 4> rect;
    std::size_t field;
    std::size_t widget;
    std::uint64_t position;
};

// Groups entries sorted along one axis into lines (rows or columns) whose first entry's edge
// lies within the tolerance, then orders each line along the other axis.
template <typename Edge, typename Extent, typename CrossLess>
void append_lines(std::vector<TabEntry> entries, Edge edge, Extent extent, CrossLess cross_less,
                  std::vector<TabEntry>& order) {
    std::size_t start = 0;
    while (start < entries.size()) {
        const TabEntry& first = entries[start];
        // The tolerance follows the line's first entry. With tops 700, 695 and 685 and a first
        // height of 20 it is 10: 695 joins, while 685 is 15 away and starts a new line.
        const double tolerance = std::max(kMinRowTolerance, extent(first) / 2);
        std::size_t end = start + 1;
        while (end < entries.size() && std::fabs(edge(entries[end]) - edge(first)) < tolerance) {
            ++end;
        }
        // This sort can put another entry in the slot that first refers to, so the line's end has
        // to be found before it.
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(start),
                         entries.begin() + static_cast<std::ptrdiff_t>(end), cross_less);
        order.insert(order.end(), entries.begin() + static_cast<std::ptrdiff_t>(start),
                     entries.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
}

bool total_less(double a, double b) {
    // A total order, so that damaged values can't break the sort.
    const auto key = [](double v) {
        // Read as integers, positive doubles sort by value but negative ones sort backwards.
        // Flipping every bit except the sign corrects that: -2.0 comes before -1.0, -0.0 maps to
        // -1, just below 0.0, and a NaN gets a fixed place.
        std::int64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits < 0 ? ~bits ^ std::numeric_limits<std::int64_t>::min() : bits;
    };
    return key(a) < key(b);
}

}  // namespace

std::optional<Widget> read_widget(const cos::Document& document, cos::ObjectId id,
                                  const PageIndex& page_index, FieldKind kind,
                                  std::optional<std::string_view> field_da,
                                  const cos::Dictionary* field) {
    const cos::SharedObject object = document.get_object(id.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict) {
        return std::nullopt;
    }
    Widget widget;
    widget.id = id;
    widget.rect = read_rect(document, *dict);
    const cos::Object* flags_entry = dict->get("F");
    // A missing F, or one that isn't a whole number, counts as no flags. An F of 36 contains 32
    // and means hidden; 130 is 128 + 2 and means hidden and locked.
    const std::int64_t flags =
        flags_entry ? document.resolve(*flags_entry)->as_whole_number().value_or(0) : 0;
    widget.hidden = (flags & (kAnnotHidden | kAnnotNoView)) != 0;
    widget.locked = (flags & kAnnotLocked) != 0;
    if (kind == FieldKind::CheckBox || kind == FieldKind::Radio) {
        widget.on_state = first_on_state(document, *dict);
    }
    // A widget the index doesn't list keeps no page, and assign_tab_order then leaves it without a
    // number.
    if (const auto found = page_index.find(id); found != page_index.end()) {
        widget.page = found->second.first;
    }
    if (const auto state = dict->get_name("AS")) {
        widget.appearance_state = encode_name(*state);
    }
    widget.rotation = widget_rotation(document, *dict);
    if (kind == FieldKind::PushButton) {
        widget.caption = caption_of(document, *dict);
    }
    if (kind == FieldKind::List) {
        widget.list_layout =
            list_box_metrics(document, field_da.value_or(kFieldFallbackDa), field, *dict);
    }
    return widget;
}

std::vector<Widget> read_widgets(const cos::Document& document,
                                 const std::vector<cos::ObjectId>& ids, const PageIndex& page_index,
                                 FieldKind kind, std::optional<std::string_view> field_da,
                                 const cos::Dictionary* field) {
    std::vector<Widget> widgets;
    // Ids that don't lead to a dictionary are dropped, so the result can be shorter than ids; pair
    // the two by Widget::id, not by index.
    for (const cos::ObjectId id : ids) {
        if (auto widget = read_widget(document, id, page_index, kind, field_da, field)) {
            widgets.push_back(std::move(*widget));
        }
    }
    return widgets;
}

void assign_tab_order(const cos::Document& document, const std::vector<cos::ObjectId>& pages,
                      const PageIndex& page_index, std::vector<Field>& fields) {
    std::vector<std::vector<TabEntry>> per_page(pages.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        for (std::size_t w = 0; w < fields[f].widgets.size(); ++w) {
            const Widget& widget = fields[f].widgets[w];
            const auto found = page_index.find(widget.id);
            if (!widget.page || found == page_index.end() || *widget.page >= pages.size()) {
                continue;
            }
            per_page[*widget.page].push_back(TabEntry{widget.rect, f, w, found->second.second});
        }
    }

    std::vector<TabEntry> order;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        std::vector<TabEntry>& entries = per_page[page];
        if (entries.empty()) {
            continue;
        }
        const cos::SharedObject object = document.get_object(pages[page].number);
        const cos::Dictionary* dict = dictionary_of(*object);
        const auto tabs = dict ? dict->get_name("Tabs") : std::nullopt;
        if (tabs == "R") {
            std::stable_sort(entries.begin(), entries.end(),
                             [](const TabEntry& a, const TabEntry& b) {
                                 // The arguments are swapped to put the highest top edge first,
                                 // since PDF y coordinates grow upwards. Each row then runs left
                                 // to right.
                                 return total_less(b.rect[3], a.rect[3]);
                             });
            append_lines(
                entries, [](const TabEntry& e) { return e.rect[3]; },
                [](const TabEntry& e) { return e.rect[3] - e.rect[1]; },
                [](const TabEntry& a, const TabEntry& b) {
                    return total_less(a.rect[0], b.rect[0]);
                },
                order);
        } else if (tabs == "C") {
            std::stable_sort(entries.begin(), entries.end(),
                             [](const TabEntry& a, const TabEntry& b) {
                                 return total_less(a.rect[0], b.rect[0]);
                             });
            append_lines(
                entries, [](const TabEntry& e) { return e.rect[0]; },
                [](const TabEntry& e) { return e.rect[2] - e.rect[0]; },
                [](const TabEntry& a, const TabEntry& b) {
                    return total_less(b.rect[3], a.rect[3]);
                },
                order);
        } else {
            // Structure mode and a page without Tabs both land here and follow the positions in
            // the page index, not the rectangles.
            std::stable_sort(
                entries.begin(), entries.end(),
                [](const TabEntry& a, const TabEntry& b) { return a.position < b.position; });
            order.insert(order.end(), entries.begin(), entries.end());
        }
    }

    // Clears numbers from an earlier run, so widgets skipped above don't keep a stale one.
    for (Field& field : fields) {
        for (Widget& widget : field.widgets) {
            widget.tab_order.reset();
        }
    }
    // Numbers continue across pages: if the first page has two widgets they get 0 and 1, and the
    // next page starts at 2.
    for (std::size_t i = 0; i < order.size(); ++i) {
        fields[order[i].field].widgets[order[i].widget].tab_order = i;
    }
}

}  // namespace folionix::forms

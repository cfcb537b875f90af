/*
 * Changes how focus moves through the form fields of a page, either by writing the page's Tabs
 * entry or by reordering its Annots array. Page dictionary edits go through edit_page, which
 * alters a copy and stores it back. Moving a field ranks the fields of one page by their lowest
 * tab position, swaps two neighbours and refills the Annots slots their widgets held. Tabs is
 * dropped last, because a row or column mode sorts by rectangle and ignores the array order.
 */
#include "forms/values/tab_order.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>

#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/readers.hpp"

namespace folionix::forms {

namespace {

// Runs the change on a clone, so the stored page stays as it was until set_object, and an object
// without a dictionary is never written. The change is called at most once, which lets
// set_page_annots move its array out inside the callback.
Result<void> edit_page(cos::Document& document, cos::ObjectId page,
                       const std::function<void(cos::Dictionary&)>& change) {
    cos::Object object = document.get_object(page.number)->clone();
    cos::Dictionary* dict = object.as_dict();
    if (!dict && object.as_stream()) {
        dict = &object.as_stream()->dict;
    }
    if (!dict) {
        return std::unexpected(FormError(cos::Error::not_dictionary(page)));
    }
    change(*dict);
    set_object(document, page, std::move(object));
    return {};
}

// The smallest page a field has a widget on.
std::optional<std::uint64_t> first_page(const Field& field) {
    std::optional<std::uint64_t> page;
    for (const Widget& widget : field.widgets) {
        if (widget.page && (!page || *widget.page < *page)) {
            page = widget.page;
        }
    }
    return page;
}

// The field's lowest tab position on this page: widgets at 7 and 4 give 4. With no numbered widget
// there the result is the largest value, so the field sorts last.
std::uint64_t order_key(const Field& field, std::uint64_t page) {
    std::uint64_t key = std::numeric_limits<std::uint64_t>::max();
    for (const Widget& widget : field.widgets) {
        if (widget.page == page && widget.tab_order) {
            key = std::min(key, *widget.tab_order);
        }
    }
    return key;
}

}  // namespace

Result<void> set_page_annots(cos::Document& document, cos::ObjectId page, cos::Array annots) {
    return edit_page(document, page,
                     [&](cos::Dictionary& dict) { dict_set(dict, "Annots", std::move(annots)); });
}

Result<void> remove_page_tabs(cos::Document& document, cos::ObjectId page) {
    return edit_page(document, page, [](cos::Dictionary& dict) { dict.remove("Tabs"); });
}

Result<void> set_tab_order(cos::Document& document, const std::vector<std::uint64_t>& pages,
                           TabOrder order) {
    const std::vector<cos::ObjectId> page_ids = page_refs(document);
    for (std::uint64_t index : pages) {
        // Indexes count from 0 but messages from 1: index 4 in a four-page document reports page
        // 5.
        if (index >= page_ids.size()) {
            return std::unexpected(
                FormError::message(fmt::format("page {} does not exist", index + 1)));
        }
        auto written = edit_page(document, page_ids[index], [&](cos::Dictionary& dict) {
            switch (order) {
                case TabOrder::Row:
                    dict_set(dict, "Tabs", cos::Object::name("R"));
                    break;
                case TabOrder::Column:
                    dict_set(dict, "Tabs", cos::Object::name("C"));
                    break;
                case TabOrder::Structure:
                    dict_set(dict, "Tabs", cos::Object::name("S"));
                    break;
                case TabOrder::Unspecified:
                    dict.remove("Tabs");
                    break;
            }
        });
        if (!written) {
            return written;
        }
    }
    return {};
}

Result<void> move_in_tab_order(cos::Document& document, std::string_view full_name, bool earlier) {
    const std::vector<Field> listed = fields(document).fields;
    const auto field = std::find_if(listed.begin(), listed.end(),
                                    [&](const Field& f) { return f.name == full_name; });
    if (field == listed.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    const std::optional<std::uint64_t> page = first_page(*field);
    if (!page) {
        return std::unexpected(
            FormError::message(fmt::format("{} is not on a page", field->name)));
    }
    struct Place {
        std::uint64_t key;
        const Field* field;
    };
    std::vector<Place> order;
    for (const Field& other : listed) {
        const bool on_page = std::any_of(other.widgets.begin(), other.widgets.end(),
                                         [&](const Widget& w) { return w.page == page; });
        if (on_page) {
            order.push_back({order_key(other, *page), &other});
        }
    }
    // Fields with equal keys, such as two without a tab position, fall back to name order.
    std::stable_sort(order.begin(), order.end(), [](const Place& a, const Place& b) {
        return a.key != b.key ? a.key < b.key : a.field->name < b.field->name;
    });
    // Compared by address, since separate fields can share one full name. The search succeeds
    // because page came from one of this field's own widgets.
    const auto place = std::find_if(order.begin(), order.end(),
                                    [&](const Place& p) { return p.field == &*field; });
    const auto i = static_cast<std::size_t>(place - order.begin());
    // At either end there is no neighbour to swap with, so the call succeeds and leaves Annots and
    // Tabs untouched.
    if (earlier ? i == 0 : i + 1 == order.size()) {
        return {};
    }
    std::swap(order[i], order[earlier ? i - 1 : i + 1]);

    std::vector<cos::ObjectId> new_order;
    std::unordered_set<cos::ObjectId> replaceable;
    // Widgets of one field come out next to each other, in the field's own widget order, even if
    // another field's widget stood between them before.
    for (const Place& p : order) {
        for (const Widget& widget : p.field->widgets) {
            if (widget.page == page) {
                new_order.push_back(widget.id);
                replaceable.insert(widget.id);
            }
        }
    }
    const std::vector<cos::ObjectId> page_ids = page_refs(document);
    if (*page >= page_ids.size()) {
        return std::unexpected(FormError::message("no such page"));
    }
    const cos::ObjectId page_id = page_ids[*page];
    std::optional<cos::Object> annots_entry;
    {
        const cos::SharedObject loaded = document.get_object(page_id.number);
        const cos::Dictionary* dict = dictionary_of(*loaded);
        if (const cos::Object* annots = dict ? dict->get("Annots") : nullptr) {
            annots_entry = *annots;
        }
    }
    if (!annots_entry) {
        return std::unexpected(FormError::message("the page has no annotations"));
    }
    cos::Array elements;
    {
        const cos::SharedObject resolved = document.resolve(*annots_entry);
        if (const cos::Array* array = resolved->as_array()) {
            elements = *array;
        }
    }
    // Fills just the slots that held these widgets, so other annotations keep their places: [link,
    // A, B] with new order B, A becomes [link, B, A]. The bound on next matters when the array
    // names a widget twice and so has more slots than new_order has ids.
    std::size_t next = 0;
    for (cos::Object& element : elements) {
        const std::optional<cos::ObjectId> id = element.as_reference();
        if (id && replaceable.contains(*id) && next < new_order.size()) {
            element = cos::Object(new_order[next++]);
        }
    }
    // An Annots array held in its own object is rewritten there and the page keeps its reference;
    // a direct array goes back into the page dictionary.
    if (const std::optional<cos::ObjectId> array_id = annots_entry->as_reference()) {
        set_object(document, *array_id, std::move(elements));
    } else if (auto written = set_page_annots(document, page_id, std::move(elements)); !written) {
        return written;
    }
    return remove_page_tabs(document, page_id);
}

}  // namespace folionix::forms

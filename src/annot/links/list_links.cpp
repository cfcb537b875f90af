/*
 * Turns the link annotations of a document into LinkInfo values, or just counts them. Each page's
 * /Annots elements go through link_element, which decides what is a link. list_page_links then has
 * read_target and read_style fill in the rest, while count_links stops after the first step, so
 * both agree on the number. Destinations inside this document are first followed to their explicit
 * array and then matched against the ordered page ids that are passed down through the calls.
 * Unreadable parts lead to a default, a description or a left-out element, not to an error.
 */
#include "annot/links/list_links.hpp"

#include <algorithm>
#include <cmath>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "annot/dict_values.hpp"
#include "annot/links/layer_states.hpp"
#include "cos/utf8.hpp"
#include "pages/named_destinations.hpp"

namespace folionix::annot {
namespace {

// Either corner first; a coordinate that is not a number takes its partner's value.
std::array<double, 4> normalised_link_rect(const std::vector<double>& v) {
    // Handles one axis. [200 700 100 720] becomes x 100..200 and y 700..720, and an x pair of NaN
    // and 50 becomes 50..50. When both are NaN the result stays NaN.
    const auto span = [](double a, double b) {
        if (std::isnan(a)) {
            a = b;
        }
        if (std::isnan(b)) {
            b = a;
        }
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const auto [x0, x1] = span(v[0], v[2]);
    const auto [y0, y1] = span(v[1], v[3]);
    return {x0, y0, x1, y1};
}

std::optional<DestinationFit> read_fit(const cos::Document& document, const cos::Object& destination);

// The file and destination of a go-to-remote action; none without a readable file.
std::optional<RemoteFile> read_remote_file(const cos::Document& document,
                                           const cos::Dictionary& action) {
    // Only the file is required. A destination that is missing or can't be read still leaves a
    // RemoteFile that names the file alone.
    const cos::Object* file_value = action.get("F");
    if (file_value == nullptr) return std::nullopt;
    // Held for the whole function because the string and dictionary pointers taken below point
    // into it.
    const cos::SharedObject file = document.resolve(*file_value);
    RemoteFile remote;
    if (const cos::String* text = file->as_string()) {
        remote.spec = cos::utf8::decode_lossy(text->bytes);
    } else if (const cos::Dictionary* spec = dictionary_of(*file)) {
        // /UF is preferred, and /F is asked only when /UF gives no text at all.
        remote.spec = dict_get_text(document, *spec, "UF")
                          .value_or(dict_get_text(document, *spec, "F").value_or(""));
    }
    if (remote.spec.empty()) return std::nullopt;
    const cos::Object* dest_value = action.get("D");
    const cos::SharedObject dest = dest_value ? document.resolve(*dest_value) : nullptr;
    if (dest == nullptr) return remote;
    // In another file a destination names its page by number, not by reference.
    if (const cos::Array* items = dest->as_array(); items && !items->empty()) {
        // A negative or non-integer page leaves both page and view unset. The view is read only
        // together with a page, so a view never appears without one.
        if (const auto page = items->front().as_integer(); page && *page >= 0) {
            remote.page = static_cast<std::size_t>(*page);
            remote.view = read_fit(document, *dest);
        }
    } else if (const cos::String* name = dest->as_string()) {
        remote.named = cos::utf8::decode_lossy(name->bytes);
    } else if (const auto name_text = dest->as_name()) {
        remote.named = std::string(*name_text);
    }
    return remote;
}

// A destination array holds its page, its kind and at most four numbers.
constexpr std::size_t kMaxFitNumbers = 4;

// Needs an array with a name as its second element. [4 /XYZ 72 null 1.5] gives kind XYZ and the
// numbers 72, none, 1.5. The kind is not checked against the known ones.
std::optional<DestinationFit> read_fit(const cos::Document& document, const cos::Object& destination) {
    const cos::SharedObject value = document.resolve(destination);
    const cos::Array* items = value->as_array();
    if (items == nullptr || items->size() < 2) return std::nullopt;
    // The name is a view into the resolved object: keep the object while the name is read.
    const cos::SharedObject kind_object = document.resolve((*items)[1]);
    const auto kind = kind_object->as_name();
    if (!kind) return std::nullopt;
    DestinationFit fit{std::string(*kind), {}};
    // Starts after the page and the kind. Elements past the fourth number are ignored, which also
    // bounds the result for an overlong array.
    for (std::size_t i = 2; i < items->size() && fit.numbers.size() < kMaxFitNumbers; ++i) {
        const cos::SharedObject number = document.resolve((*items)[i]);
        // Stays empty for a null or a non-finite real and is pushed all the same, so that later
        // numbers keep their position. What a number means depends on that position.
        std::optional<double> read;
        if (const auto integer = number->as_integer()) {
            read = static_cast<double>(*integer);
        } else if (const auto real = number->as_real(); real && std::isfinite(*real)) {
            read = *real;
        }
        fit.numbers.push_back(read);
    }
    return fit;
}

// The page a destination names and the view it asks for there.
// A destination written as a name (as LaTeX's hyperref writes its links) or as a dictionary with
// /D, followed to the explicit destination it stands for; a few steps at most, since names may
// name each other.
cos::Object explicit_destination(const cos::Document& document, const cos::Object& destination) {
    // If the steps run out, the value reached so far is returned even when it is still a name.
    // dest_page_index then finds no array in it, and the caller gets no page.
    constexpr int kMaxSteps = 5;
    cos::Object current = document.resolve(destination)->clone();
    for (int step = 0; step < kMaxSteps; ++step) {
        // The lookup result is kept apart from current, because name, text and dict all point into
        // current. Assigning to current directly would pull the data away while it is being read.
        std::optional<cos::Object> next;
        if (const auto name = current.as_name())
            next = pages::named_destination(document, *name);
        else if (const cos::String* text = current.as_string())
            next = pages::named_destination(document, text->bytes);
        else if (const cos::Dictionary* dict = current.as_dict(); dict && dict->get("D"))
            next = document.resolve(*dict->get("D"))->clone();
        // An explicit array ends the walk here, as does a name that can't be found or a dictionary
        // without /D.
        if (!next) break;
        current = std::move(*next);
    }
    return current;
}

// Page and view are both read from the same followed form, so a named destination yields its view
// too. Without a page the view is dropped.
std::optional<PageTarget> page_target(const cos::Document& document,
                                      std::span<const cos::ObjectId> page_ids,
                                      const cos::Object& destination) {
    const cos::Object explicit_form = explicit_destination(document, destination);
    const auto page = dest_page_index(document, page_ids, explicit_form);
    if (!page) return std::nullopt;
    return PageTarget{*page, read_fit(document, explicit_form)};
}

// /Dest is looked at before /A and settles the result even when no page is found: a link with an
// unknown /Dest and a working URI action is reported as "named destination".
LinkTarget read_target(const cos::Document& document, std::span<const cos::ObjectId> page_ids,
                       const cos::Dictionary& link) {
    if (const cos::Object* dest = link.get("Dest")) {
        if (auto target = page_target(document, page_ids, *dest)) return std::move(*target);
        return OtherTarget{"named destination"};
    }
    const cos::Object* action_value = link.get("A");
    if (!action_value) {
        return OtherTarget{"no action"};
    }
    // Must outlive kind, which is a view into the action's dictionary and is read down to the last
    // return.
    const cos::SharedObject action_object = document.resolve(*action_value);
    const cos::Dictionary* action = dictionary_of(*action_object);
    const auto kind = action ? action->get_name("S") : std::nullopt;
    if (!kind) {
        return OtherTarget{"no action"};
    }
    if (*kind == "GoTo") {
        const cos::Object* d = action->get("D");
        if (auto target = d ? page_target(document, page_ids, *d) : std::nullopt)
            return std::move(*target);
        return OtherTarget{"named destination"};
    }
    if (*kind == "URI") {
        const cos::Object* uri = action->get("URI");
        const cos::SharedObject value = uri ? document.resolve(*uri) : nullptr;
        const cos::String* text = value ? value->as_string() : nullptr;
        // A URI action whose address is missing or no string is still a UriTarget, with an empty
        // address. Users of the result must expect that.
        return UriTarget{text ? cos::utf8::decode_lossy(text->bytes) : std::string()};
    }
    if (*kind == "GoToR") {
        // The description stays "GoToR" when the file can't be read. Only the absent file member
        // tells the difference.
        return OtherTarget{"GoToR", read_remote_file(document, *action)};
    }
    if (*kind == "SetOCGState") {
        return OtherTarget{"SetOCGState", std::nullopt, read_layer_states(document, *action)};
    }
    return OtherTarget{cos::utf8::decode_lossy(*kind)};
}

// A /BS dictionary takes precedence over /Border as a whole: with a /BS that lacks /W the width is
// 1, whatever /Border says. Dashed and underlined come only from /BS, so a dash array in /Border
// has no effect here.
LinkStyle read_style(const cos::Document& document, const cos::Dictionary& link) {
    LinkStyle style;
    double width = 1;
    std::string_view border_kind;
    const cos::Object* bs_value = link.get("BS");
    // Declared outside the if because border_kind is a view into this object and is compared after
    // the block ends.
    const cos::SharedObject bs_object = bs_value ? document.resolve(*bs_value) : nullptr;
    if (const cos::Dictionary* bs = bs_object ? dictionary_of(*bs_object) : nullptr) {
        const cos::Object* w = bs->get("W");
        width = (w ? w->as_number() : std::nullopt).value_or(1);
        border_kind = bs->get_name("S").value_or("");
    } else if (const auto border = resolve_numbers(document, link.get("Border"));
               border.size() >= 3) {
        // The third number of /Border is the width: [0 0 2] gives 2.
        width = border[2];
    }
    // Width 0 means no visible border. The style then keeps width 1 rather than 0, so /W 0 gives
    // visible false and width 1.
    style.visible = width > 0;
    style.width = width > 0 ? width : 1;
    style.dashed = border_kind == "D";
    style.underline = border_kind == "U";
    // Only three components are taken as a colour. With any other count the default blue of
    // LinkStyle remains.
    if (const auto c = resolve_numbers(document, link.get("C")); c.size() == 3) {
        style.colour = {c[0], c[1], c[2]};
    }
    const auto h = link.get_name("H");
    if (h == std::optional<std::string_view>("N")) {
        style.highlight = LinkHighlight::None;
    } else if (h == std::optional<std::string_view>("O")) {
        style.highlight = LinkHighlight::Outline;
    } else if (h == std::optional<std::string_view>("P")) {
        style.highlight = LinkHighlight::Push;
    } else {
        style.highlight = LinkHighlight::Invert;
    }
    return style;
}

// One element of a page's /Annots when it is a link list_links keeps: its dictionary, id and
// normalised rectangle.
struct LinkElement {
    // Owns what dict points to, so the two must be kept together.
    cos::SharedObject object;
    const cos::Dictionary* dict = nullptr;
    std::optional<cos::ObjectId> id;
    std::array<double, 4> rect{};
};

// The single test for what counts as a link, shared by listing and counting. A change here alters
// both results together.
std::optional<LinkElement> link_element(const cos::Document& document, const cos::Object& item) {
    LinkElement link;
    link.id = item.as_reference();
    if (link.id) {
        auto loaded = document.load_object(link.id->number);
        if (!loaded) return std::nullopt;
        link.object = *loaded;
    } else {
        // An inline dictionary is put behind the same shared pointer type as a loaded one, so the
        // code below needs no second path. Its id stays empty.
        link.object = cos::share(item);
    }
    link.dict = dictionary_of(*link.object);
    if (!link.dict ||
        link.dict->get_name("Subtype") != std::optional<std::string_view>("Link")) {
        return std::nullopt;
    }
    const std::vector<double> rect = resolve_numbers(document, link.dict->get("Rect"));
    // normalised_link_rect indexes four values without a check of its own, so this test has to
    // come first.
    if (rect.size() != 4) return std::nullopt;
    link.rect = normalised_link_rect(rect);
    return link;
}

}  // namespace

// The flag says whether the first element has a usable form, not whether the page exists. In a
// document of 3 pages, an array starting with 7 gives (true, 7), while a reference to an unlisted
// page gives (false, 3).
std::pair<bool, std::int64_t> destination_page_index(const cos::Document& document,
                                                     std::span<const cos::ObjectId> page_ids,
                                                     const cos::Object& destination) {
    const cos::SharedObject value = document.resolve(destination);
    const cos::Array* array = value->as_array();
    if (!array || array->empty()) {
        return {false, 0};
    }
    const cos::Object& first = array->front();
    if (const auto ref = first.as_reference()) {
        const auto found = std::find(page_ids.begin(), page_ids.end(), *ref);
        return {found != page_ids.end(), static_cast<std::int64_t>(found - page_ids.begin())};
    }
    if (const auto i = first.as_integer()) {
        return {*i >= 0, *i};
    }
    return {false, 0};
}

std::optional<std::size_t> dest_page_index(const cos::Document& document,
                                           std::span<const cos::ObjectId> page_ids,
                                           const cos::Object& destination) {
    const auto [found, index] = destination_page_index(document, page_ids, destination);
    // The cast happens only when found is true, so a negative index is never turned into a huge
    // unsigned one.
    return found ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
}

std::vector<LinkInfo> list_page_links(const cos::Document& document,
                                      std::span<const cos::ObjectId> page_ids, std::size_t page) {
    std::vector<LinkInfo> links;
    // A page past the end gives an empty list, not an error.
    if (page >= page_ids.size()) return links;
    const cos::Array annots = page_annots(document, page_ids[page].number);
    // k advances over skipped elements too, since LinkInfo::index must be the real position in
    // /Annots. If only the second of two elements is a link, its index is 1.
    for (std::size_t k = 0; k < annots.size(); ++k) {
        const auto link = link_element(document, annots[k]);
        if (!link) continue;
        links.push_back(LinkInfo{page, k, link->id, link->rect,
                                 read_target(document, page_ids, *link->dict),
                                 read_style(document, *link->dict)});
    }
    return links;
}

std::vector<LinkInfo> list_links(const cos::Document& document) {
    std::vector<LinkInfo> links;
    const auto ids = page_refs(document);
    // A document whose page list can't be read has no links as far as callers can tell.
    if (!ids) return links;
    for (std::size_t p = 0; p < ids->size(); ++p) {
        std::vector<LinkInfo> page = list_page_links(document, *ids, p);
        links.insert(links.end(), std::make_move_iterator(page.begin()),
                     std::make_move_iterator(page.end()));
    }
    return links;
}

std::size_t count_links(const cos::Document& document) {
    const auto ids = page_refs(document);
    if (!ids) return 0;
    std::size_t count = 0;
    for (const cos::ObjectId& page : *ids) {
        for (const cos::Object& item : page_annots(document, page.number)) {
            // Skips read_target and read_style, so no destination, action or colour is followed
            // just to get a number.
            if (link_element(document, item)) ++count;
        }
    }
    return count;
}

}  // namespace folionix::annot

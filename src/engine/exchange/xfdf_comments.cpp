// The comments of a document as XFDF annotation elements, one line each. Only the dictionary
// keys XFDF names are read; anything missing or of the wrong kind just leaves its attribute out.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "annot/dict_values.hpp"
#include "base/xml_escape.hpp"
#include "base/utf8.hpp"
#include "cos/text_string.hpp"
#include "edit/text/text_run.hpp"
#include "engine/exchange/comment_kinds.hpp"
#include "engine/exchange/field_data.hpp"
#include "engine/office/office_model.hpp"
#include "forms/readers.hpp"
#include "pages/page.hpp"

namespace folionix::engine::exchange {
namespace {

// Dictionary keys paired with the attributes they become. write_comment walks the rows from top to
// bottom, so their order is also the order of the attributes in the output. The array size is
// spelled out, so a new row needs the 9 raised as well.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTextAttributes{{
    {"NM", "name"},
    {"T", "title"},
    {"Subj", "subject"},
    {"M", "date"},
    {"CreationDate", "creationdate"},
    {"RT", "replyType"},
    {"State", "state"},
    {"StateModel", "statemodel"},
    {"Name", "icon"},
}};


std::string escaped(std::string_view text) { return xfdf_escape(text); }


// Stops at the end of the list as well as after count values, so a short list gives fewer numbers
// instead of a read past the end. For {10, 20, 30, 40}, from 2 and count 2 give "30,40".
std::string joined(const std::vector<double>& values, std::size_t from, std::size_t count,
                   char separator = ',') {
    std::string out;
    for (std::size_t i = from; i < from + count && i < values.size(); ++i) {
        if (i > from) out += separator;
        out += format_number(values[i]);
    }
    return out;
}

// Takes the numbers two at a time and drops an odd one at the end: {1, 2, 3, 4, 5} becomes
// "1,2;3,4".
std::string point_list(const std::vector<double>& values) {
    std::string out;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        if (i > 0) out += ';';
        out += format_number(values[i]) + ',' + format_number(values[i + 1]);
    }
    return out;
}

// Follows a reference, then accepts either a string or a name; another kind of object counts as no
// value. The result is not yet escaped, so callers pass it through escaped() before writing it.
std::optional<std::string> text_value(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    if (const cos::String* s = resolved->as_string()) return cos::decode_text_string(s->bytes);
    if (const auto name = resolved->as_name()) return forms::encode_name(*name);
    return std::nullopt;
}

// The number of components picks the colour space: one is grey, three are RGB, four are CMYK. Any
// other count, including the empty list of a missing key, gives no colour. CMYK {0, 1, 1, 0}
// becomes (1, 0, 0) and so "#FF0000".
std::optional<std::string> color(const std::vector<double>& c) {
    std::array<double, 3> rgb{};
    if (c.size() == 1)
        rgb = {c[0], c[0], c[0]};
    else if (c.size() == 3)
        rgb = {c[0], c[1], c[2]};
    else if (c.size() == 4)
        rgb = {(1 - c[0]) * (1 - c[3]), (1 - c[1]) * (1 - c[3]), (1 - c[2]) * (1 - c[3])};
    else
        return std::nullopt;
    std::string out = "#";
    // The clamp keeps a channel to two hex digits; a component of 2.0 would otherwise become 510,
    // which is "1FE".
    for (const double channel : rgb)
        out += fmt::format("{:02X}", office::round_away(std::clamp(channel, 0.0, 1.0) * 255));
    return out;
}

const cos::Dictionary* dict_of(const cos::Object& object) { return annot::dictionary_of(object); }

// Writes the value as it stands, so text from the document has to be escaped by the caller.
// Numbers and fixed words need no escaping.
void attribute(std::string& out, std::string_view name, std::string_view value) {
    out += fmt::format(" {}=\"{}\"", name, value);
}

std::string name_text(const cos::Object& object) {
    return escaped(edit::lossy_utf8(object.as_name().value_or("")));
}

// Attributes collect in a string of their own, because the child elements can only follow once the
// opening tag is complete. Nothing is written for a subtype that kCommentKinds doesn't list.
// reply_names must already cover the whole document, or replies lose their inreplyto.
void write_comment(std::string& out, const cos::Document& document, const cos::Dictionary& dict,
                   std::size_t page, const std::map<cos::ObjectId, std::string>& reply_names) {
    const cos::Object* subtype = dict.get("Subtype");
    if (subtype == nullptr || !subtype->as_name()) return;
    const auto element = std::find_if(kCommentKinds.begin(), kCommentKinds.end(),
                                      [&](const auto& e) { return e.first == *subtype->as_name(); });
    if (element == kCommentKinds.end()) return;
    // Yields a list whose length decides at each use whether the attribute is written, so a
    // missing key needs no test of its own.
    const auto numbers = [&](std::string_view key) {
        return annot::resolve_numbers(document, dict.get(key));
    };

    std::string attributes;
    attribute(attributes, "page", std::to_string(page));
    // The two corners may be stored in any order; the smaller coordinates go first. [100 200 50
    // 80] is written as "50,80,100,200".
    if (const auto r = numbers("Rect"); r.size() == 4)
        attribute(attributes, "rect",
                  fmt::format("{},{},{},{}", format_number(std::min(r[0], r[2])), format_number(std::min(r[1], r[3])),
                              format_number(std::max(r[0], r[2])), format_number(std::max(r[1], r[3]))));
    for (const auto& [key, name] : kTextAttributes)
        if (const auto text = text_value(document, dict, key)) attribute(attributes, name, escaped(*text));
    if (const cos::Object* f = dict.get("F"))
        if (const auto flags = document.resolve(*f)->as_whole_number()) {
            // Bits without a name in kCommentFlags are dropped, and when none is left the
            // attribute is omitted altogether.
            std::string names;
            for (const auto& [flag, bit] : kCommentFlags)
                if (*flags & bit) names += (names.empty() ? "" : ",") + std::string(flag);
            if (!names.empty()) attribute(attributes, "flags", names);
        }
    if (const auto c = color(numbers("C"))) attribute(attributes, "color", *c);
    if (const auto c = color(numbers("IC"))) attribute(attributes, "interior-color", *c);
    if (const cos::Object* ca = dict.get("CA"))
        if (const auto value = document.resolve(*ca)->as_number()) attribute(attributes, "opacity", format_number(*value));
    if (const cos::Object* bs = dict.get("BS")) {
        const cos::SharedObject border = document.resolve(*bs);
        if (const cos::Dictionary* b = dict_of(*border))
            if (const cos::Object* w = b->get("W"))
                if (const auto width = w->as_number()) attribute(attributes, "width", format_number(*width));
    }
    if (const auto q = numbers("QuadPoints"); !q.empty()) attribute(attributes, "coords", joined(q, 0, q.size()));
    if (const auto l = numbers("L"); l.size() == 4) {
        attribute(attributes, "start", joined(l, 0, 2));
        attribute(attributes, "end", joined(l, 2, 2));
    }
    // Resolved once because both forms are used below: an array of two gives head and tail, a
    // single name gives the head of a callout. An empty object stands in for a missing key, so
    // neither test needs a null check.
    const cos::SharedObject endings =
        dict.get("LE") ? document.resolve(*dict.get("LE")) : std::make_shared<cos::Object>();
    if (const cos::Array* le = endings->as_array(); le && le->size() == 2) {
        // An entry that isn't a name still gets its attribute, as "None", so head and tail are
        // written together.
        attribute(attributes, "head", (*le)[0].as_name() ? name_text((*le)[0]) : "None");
        attribute(attributes, "tail", (*le)[1].as_name() ? name_text((*le)[1]) : "None");
    }
    // Four numbers are a line of two points, six a line with a bend. The fringe, the intent and a
    // single-name ending are written only along with such a callout.
    if (const auto cl = numbers("CL"); cl.size() == 4 || cl.size() == 6) {
        attribute(attributes, "callout", joined(cl, 0, cl.size()));
        if (const auto rd = numbers("RD"); rd.size() == 4) attribute(attributes, "fringe", joined(rd, 0, 4));
        if (const cos::Object* it = dict.get("IT"))
            if (const cos::SharedObject intent = document.resolve(*it); intent->as_name())
                attribute(attributes, "intent", name_text(*intent));
        if (endings->as_name()) attribute(attributes, "head", name_text(*endings));
    }
    // The reference itself is needed here, not the object behind it, since its id is the key into
    // reply_names. A parent without an NM has no entry, and the reply is then written without the
    // attribute.
    if (const cos::Object* irt = dict.get("IRT"))
        if (const auto id = irt->as_reference())
            if (const auto found = reply_names.find(*id); found != reply_names.end())
                attribute(attributes, "inreplyto", escaped(found->second));

    out += fmt::format("<{}{}>", element->second, attributes);
    if (const auto contents = text_value(document, dict, "Contents"))
        out += "<contents>" + escaped(*contents) + "</contents>";
    if (const auto da = text_value(document, dict, "DA"))
        out += "<defaultappearance>" + escaped(*da) + "</defaultappearance>";
    if (const cos::Object* ink = dict.get("InkList")) {
        const cos::SharedObject list = document.resolve(*ink);
        if (const cos::Array* strokes = list->as_array(); strokes && !strokes->empty()) {
            out += "<inklist>";
            for (const cos::Object& stroke : *strokes)
                out += "<gesture>" + point_list(annot::resolve_numbers(document, &stroke)) + "</gesture>";
            out += "</inklist>";
        }
    }
    // Two numbers make one point, the least that gives a non-empty list.
    if (const auto v = numbers("Vertices"); v.size() >= 2) out += "<vertices>" + point_list(v) + "</vertices>";
    if (const cos::Object* p = dict.get("Popup")) {
        const cos::SharedObject popup = document.resolve(*p);
        if (const cos::Dictionary* pd = dict_of(*popup)) {
            // A popup without a four-number rectangle is left out. Its page is that of the comment
            // it belongs to.
            if (const auto r = annot::resolve_numbers(document, pd->get("Rect")); r.size() == 4) {
                // Only a boolean true counts as open; a missing key or another kind of value gives
                // "no".
                const cos::Object* open = pd->get("Open");
                out += fmt::format("<popup page=\"{}\" rect=\"{}\" open=\"{}\"/>", page, joined(r, 0, 4),
                                   open && open->as_bool() == true ? "yes" : "no");
            }
        }
    }
    out += fmt::format("</{}>\n", element->second);
}

}  // namespace

// Four decimals at most, with trailing zeros removed: 12.5 goes from "12.5000" to "12.5", and 3
// from "3.0000" to "3". A tiny negative such as -0.00001 rounds to "-0.0000", shrinks to "-0" and
// is returned as "0".
std::string format_number(double value) {
    if (std::isnan(value)) return "NaN";
    std::string text = fmt::format("{:.4f}", value);
    // Infinity is formatted without a point and skips the trimming. With a point present, the loop
    // can't run past it.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// Line breaks become character references because an XML parser turns a raw one inside an
// attribute value into a space.
std::string xfdf_escape(std::string_view text) {
    return base::escape_xml(text, {.line_breaks_as_references = true, .keep_delete = true});
}

// Works in two passes: the first maps object ids to NM names across all pages, the second writes
// the comments. A reply may come before its parent or sit on an earlier page, so one pass would
// miss some parents. Annotations stored directly in the array have no id to be replied to and are
// skipped in the first pass.
void write_annotations(const cos::Document& document, std::string& out) {
    const std::vector<pages::Page> pages = pages::catalog_pages(document);
    std::map<cos::ObjectId, std::string> reply_names;
    for (const pages::Page& page : pages) {
        const cos::Object* annots = page.dict.get("Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = document.resolve(*annots);
        if (const cos::Array* array = list->as_array())
            for (const cos::Object& item : *array)
                if (const auto id = item.as_reference()) {
                    const cos::SharedObject object = document.get_object(id->number);
                    if (const cos::Dictionary* dict = dict_of(*object))
                        if (auto nm = text_value(document, *dict, "NM")) reply_names[*id] = std::move(*nm);
                }
    }
    // The index is passed on as the page number, so pages count from 0 in the output.
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const cos::Object* annots = pages[index].dict.get("Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = document.resolve(*annots);
        const cos::Array* array = list->as_array();
        if (array == nullptr) continue;
        for (const cos::Object& item : *array) {
            // A direct annotation is copied into a shared object so that both kinds are handled
            // alike. The object has to stay alive while dict, which points into it, is in use.
            const cos::SharedObject object = item.as_reference() ? document.get_object(item.as_reference()->number)
                                                                 : std::make_shared<cos::Object>(item);
            if (const cos::Dictionary* dict = dict_of(*object)) write_comment(out, document, *dict, index, reply_names);
        }
    }
}

}  // namespace folionix::engine::exchange

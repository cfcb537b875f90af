// Comments out of an XFDF file into the document: each annotation element becomes an annotation
// on its page (replacing the page's one of the same name), pop-ups are made, and replies are
// linked once every comment of the file exists.
#include <expat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "engine/exchange/comment_kinds.hpp"
#include "engine/exchange/comment_placement.hpp"
#include "engine/exchange/data_kind.hpp"
#include "xml/expat_reader.hpp"
#include "engine/exchange/field_data.hpp"
#include "xml/depth.hpp"
#include "pages/page.hpp"

namespace folionix::engine::exchange {
namespace {

// One element of the parsed file, holding its subtree by value. attribute and child answer the
// first match or null, and the pointers they give last only as long as the tree stays unchanged.
struct XmlElement {
    std::string local;
    std::vector<std::pair<std::string, std::string>> attributes;  // unprefixed ones only
    std::vector<XmlElement> children;
    std::string text;           // the first node's text, when the first node is text
    bool first_seen = false;    // whether any node came inside yet
    const std::string* attribute(std::string_view name) const {
        for (const auto& [key, value] : attributes)
            if (key == name) return &value;
        return nullptr;
    }
    const XmlElement* child(std::string_view name) const {
        for (const XmlElement& c : children)
            if (c.local == name) return &c;
        return nullptr;
    }
};

// Collects the tree while expat calls the tree_ functions below. `open` holds the path from the
// root to the element being read, the innermost last. text_open is true only while the leading
// text of that element may still grow.
struct TreeBuilder : xml::ExpatReader {
    XmlElement root;
    std::vector<XmlElement*> open;
    bool text_open = false;
    // Inside the root's <fields>: the field values are the field reader's, and a copy of them
    // here would hold the file's bulk a second time while comments are placed.
    bool in_fields = false;
};

void XMLCALL tree_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* b = static_cast<TreeBuilder*>(data);
    if (!b->count_node(false)) return;
    // The depth check before parsing has seen to this; the tree must not rely on it alone.
    if (b->open.size() >= xml::kMaxDepth) return b->stop("it nests XML elements too deep");
    XmlElement element;
    element.local = std::string(xml::local_name(name));
    // An attribute with a colon, such as xml:space, is left out, so attribute() finds plain names
    // only.
    for (std::size_t i = 0; attributes[i] != nullptr; i += 2)
        if (std::string_view(attributes[i]).find(':') == std::string_view::npos)
            element.attributes.emplace_back(attributes[i], attributes[i + 1]);
    b->text_open = false;
    if (b->open.empty()) {
        b->root = std::move(element);
        b->open.push_back(&b->root);
        return;
    }
    // A size of 1 means that only the root is open, so a fields element deeper down does not set
    // the flag.
    if (b->open.size() == 1 && element.local == "fields")
        b->in_fields = true;
    // Adding a child may move its earlier siblings in memory. No pointer in `open` suffers: those
    // siblings are closed, and the open elements are all ancestors, held in vectors that do not
    // change here.
    XmlElement* parent = b->open.back();
    parent->first_seen = true;
    parent->children.push_back(std::move(element));
    b->open.push_back(&parent->children.back());
}

void XMLCALL tree_end(void* data, const XML_Char*) {
    auto* b = static_cast<TreeBuilder*>(data);
    b->text_open = false;
    // When the pop leaves just the root, the element that ended was one of the root's children, so
    // a fields element is over by now.
    if (!b->open.empty()) b->open.pop_back();
    if (b->open.size() == 1)
        b->in_fields = false;
}

// Keeps an element's text only when it comes before any child, comment or instruction: of x, a
// child and then y, the element's text is x.
void XMLCALL tree_text(void* data, const XML_Char* text, int length) {
    auto* b = static_cast<TreeBuilder*>(data);
    if (b->open.empty() || b->in_fields)
        return;
    XmlElement* element = b->open.back();
    // Only a leading text node counts as the element's text; expat hands it over in pieces.
    if (!element->first_seen) {
        element->first_seen = true;
        b->text_open = true;
        if (!b->count_node(false)) return;
    }
    if (b->text_open) element->text.append(text, static_cast<std::size_t>(length));
}

// A comment counts as a node: it ends the leading text, and text after it is dropped even if the
// element had none before.
void XMLCALL tree_other(void* data, const XML_Char*) {
    auto* b = static_cast<TreeBuilder*>(data);
    if (!b->count_node(false)) return;
    if (!b->open.empty()) b->open.back()->first_seen = true;
    b->text_open = false;
}

void XMLCALL tree_instruction(void* data, const XML_Char* target, const XML_Char*) {
    tree_other(data, target);
}

// Stops the parse at the start of a document type declaration, before any entity in it is
// declared.
void XMLCALL tree_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<TreeBuilder*>(data)->stop(std::string(xml::kDoctypeRefused));
}

// Gives the root element with its whole tree, or an error for XML that is too deep, too large or
// malformed. The builder must stay in place during the parse, because expat holds its address and
// `open` points into its root.
Result<XmlElement> parse_xml(std::string_view text) {
    FOLIONIX_TRY_VOID(check_data_depth(text));
    // XML_Parse takes the length as an int, so a longer text would not survive the cast below.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::unexpected(unreadable_data(xml::kTooLarge));
    const xml::ExpatParser parser = xml::make_expat_parser();
    if (!parser) return std::unexpected(unreadable_data("out of memory"));
    TreeBuilder builder;
    builder.parser = parser.get();
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), tree_start, tree_end);
    XML_SetCharacterDataHandler(parser.get(), tree_text);
    XML_SetCommentHandler(parser.get(), tree_other);
    XML_SetProcessingInstructionHandler(parser.get(), tree_instruction);
    XML_SetStartDoctypeDeclHandler(parser.get(), tree_doctype);
    const XML_Status status = XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    if (const auto why = xml::parse_failure(parser.get(), builder, status))
        return std::unexpected(unreadable_data(*why));
    return std::move(builder.root);
}

bool equal_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A number as XFDF writes one: decimal with an optional exponent, or inf, infinity or nan in any
// letter case; it may come out non-finite (a word, or an exponent past the range).
std::optional<double> read_any_number(std::string_view piece) {
    std::string_view word = piece;
    const bool minus = word.starts_with('-');
    if (minus || word.starts_with('+')) word.remove_prefix(1);
    if (equal_ascii_case(word, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (equal_ascii_case(word, "inf") || equal_ascii_case(word, "infinity"))
        return minus ? -HUGE_VAL : HUGE_VAL;
    // The form is checked by hand because strtod alone also takes hexadecimal and ignores trailing
    // text. At least one digit is needed: .5 and 5. pass, a lone point does not, and 1e is refused
    // for its empty exponent.
    std::size_t i = 0;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < piece.size(); ++i) {
        if (piece[i] >= '0' && piece[i] <= '9') {
            ++digits;
        } else if (piece[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < piece.size() && (piece[i] == 'e' || piece[i] == 'E')) {
        ++i;
        if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) ++i;
        std::size_t exponent = 0;
        for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) ++exponent;
        if (exponent == 0) return std::nullopt;
    }
    if (i != piece.size()) return std::nullopt;
    return std::strtod(std::string(piece).c_str(), nullptr);
}

// One number of a list, finite only: nothing non-finite may reach a rectangle or a drawing.
std::optional<double> read_number(std::string_view piece) {
    const std::optional<double> value = read_any_number(piece);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

cos::Object reals(const std::vector<double>& numbers) {
    cos::Array array;
    for (const double n : numbers) array.emplace_back(n);
    return array;
}

// Reads six hex digits, after any leading # signs, as three components from 0 to 1: #FF8000 gives
// 1, 128/255 (about 0.502) and 0. Another length or character gives nothing, and the caller then
// leaves the colour unset.
std::optional<cos::Array> parse_color(std::string_view text) {
    text = base::trim_white_space(text);
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    cos::Array out;
    for (std::size_t i = 0; i < 6; i += 2) {
        unsigned value = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        out.emplace_back(static_cast<double>(value) / 255);
    }
    return out;
}

// A page attribute: "+" at most once, then digits only, below the page count.
std::optional<std::size_t> page_index(const std::string* text, std::size_t pages) {
    if (text == nullptr) return std::nullopt;
    std::string_view digits = *text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // Stops before the next step could wrap: up to this bound, ten times the value plus 9
        // still fits in 64 bits.
        if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // The attribute counts from 0: with 3 pages, 2 is the last value that passes.
    if (value >= pages) return std::nullopt;
    return static_cast<std::size_t>(value);
}

std::vector<double> numbers_of(std::string_view text) { return parse_numbers(text); }

// Turns an element into an annotation dictionary for the given page, not yet placed in the
// document. Only a rect of exactly four numbers is required; without it there is no annotation. A
// colour or a line that cannot be read just leaves its key out.
std::optional<cos::Dictionary> annotation_from_element(const XmlElement& element, std::string_view subtype,
                                                       cos::ObjectId page) {
    const std::string* rect = element.attribute("rect");
    const std::vector<double> r = rect ? numbers_of(*rect) : std::vector<double>{};
    if (r.size() != 4) return std::nullopt;
    cos::Dictionary dict;
    dict.set("Type", cos::Object::name("Annot"));
    dict.set("Subtype", cos::Object::name(subtype));
    dict.set("P", cos::Object(page));
    dict.set("Rect", reals(r));
    const std::array<std::pair<std::string_view, std::string_view>, 7> texts{{
        {"name", "NM"}, {"title", "T"}, {"subject", "Subj"}, {"date", "M"},
        {"creationdate", "CreationDate"}, {"state", "State"}, {"statemodel", "StateModel"}}};
    for (const auto& [attribute, key] : texts)
        if (const std::string* value = element.attribute(attribute)) dict.set(key, cos::text_string(*value));
    // Any value but group, in whatever letter case, becomes R; without the attribute, RT is not
    // set.
    if (const std::string* rt = element.attribute("replyType"))
        dict.set("RT", cos::Object::name(equal_ascii_case(*rt, "group") ? "Group" : "R"));
    if (const std::string* icon = element.attribute("icon")) dict.set("Name", cos::Object::name(*icon));
    std::int64_t flags = 0;
    const std::string* flag_text = element.attribute("flags");
    // A missing attribute counts as the text print, while one that is present but empty does not
    // get this default. Unknown names are ignored.
    const std::string_view flag_list = flag_text ? std::string_view(*flag_text) : "print";
    for (std::size_t start = 0; start <= flag_list.size();) {
        const std::size_t end = flag_list.find(',', start);
        const std::string_view piece = base::trim_white_space(
            flag_list.substr(start, end == std::string_view::npos ? flag_list.npos : end - start));
        for (const auto& [flag, bit] : kCommentFlags)
            if (equal_ascii_case(piece, flag)) flags |= bit;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    dict.set("F", cos::Object(flags));
    if (const std::string* c = element.attribute("color"))
        if (auto color = parse_color(*c)) dict.set("C", std::move(*color));
    if (const std::string* c = element.attribute("interior-color"))
        if (auto color = parse_color(*c)) dict.set("IC", std::move(*color));
    // An infinity is held to the range like any number; NaN and an infinite width would be
    // written as no number a PDF reader takes, so they set nothing.
    if (const std::string* o = element.attribute("opacity"))
        if (const auto value = read_any_number(*o); value && !std::isnan(*value))
            dict.set("CA", cos::Object(std::clamp(*value, 0.0, 1.0)));
    // A width that is NaN or below zero, minus infinity included, is written as 0; plus infinity
    // or an unreadable width leaves the border out.
    if (const std::string* w = element.attribute("width"))
        if (const auto value = read_any_number(*w); value && *value != HUGE_VAL)
        {
            cos::Dictionary border;
            border.set("W", cos::Object(std::isnan(*value) || *value < 0 ? 0.0 : *value));
            border.set("S", cos::Object::name("S"));
            dict.set("BS", std::move(border));
        }
    if (const std::string* coords = element.attribute("coords")) dict.set("QuadPoints", reals(numbers_of(*coords)));
    const std::string* start = element.attribute("start");
    const std::string* end = element.attribute("end");
    // L needs both ends with two numbers each: start 10,20 and end 30,40 give 10 20 30 40.
    if (start && end) {
        std::vector<double> s = numbers_of(*start), e = numbers_of(*end);
        if (s.size() == 2 && e.size() == 2) {
            s.insert(s.end(), e.begin(), e.end());
            dict.set("L", reals(s));
        }
    }
    const std::string* head = element.attribute("head");
    const std::string* tail = element.attribute("tail");
    // One given end is enough; the other is written as None.
    if (head || tail)
        dict.set("LE", cos::Array{cos::Object::name(head ? *head : "None"),
                                  cos::Object::name(tail ? *tail : "None")});
    // A callout line has two or three points, so four or six numbers; with any other count RD and
    // IT are left out as well.
    if (const std::string* callout = element.attribute("callout"))
        if (const std::vector<double> cl = numbers_of(*callout); cl.size() == 4 || cl.size() == 6) {
            dict.set("CL", reals(cl));
            if (const std::string* fringe = element.attribute("fringe"))
                if (const std::vector<double> rd = numbers_of(*fringe); rd.size() == 4) dict.set("RD", reals(rd));
            const std::string* intent = element.attribute("intent");
            dict.set("IT", cos::Object::name(intent ? *intent : "FreeTextCallout"));
            // A callout has one line ending, so the pair set above gives way to the head's single
            // name, or is removed when only a tail was given.
            if (head)
                dict.set("LE", cos::Object::name(*head));
            else
                dict.remove("LE");
        }
    // Children are taken in file order, so of two contents elements the later one stays.
    for (const XmlElement& child : element.children) {
        if (child.local == "defaultappearance") {
            set_text_entry(dict, "DA", child.text);
        } else if (child.local == "contents") {
            std::string contents;
            // Line ends become carriage returns: CR LF and a lone LF each give one CR, and a lone
            // CR stays.
            for (std::size_t i = 0; i < child.text.size(); ++i) {
                if (child.text[i] == '\r' && i + 1 < child.text.size() && child.text[i + 1] == '\n') ++i;
                contents += child.text[i] == '\n' ? '\r' : child.text[i];
            }
            dict.set("Contents", cos::text_string(contents));
        } else if (child.local == "vertices") {
            std::vector<double> v = numbers_of(child.text);
            // Vertices are pairs of x and y: 1,2,3 keeps 1,2, and a single number leaves the key
            // out.
            if (v.size() % 2 == 1) v.pop_back();
            if (v.size() >= 2) dict.set("Vertices", reals(v));
        } else if (child.local == "inklist") {
            cos::Array strokes;
            // Each gesture becomes an array of its own, so separate strokes are not joined.
            for (const XmlElement& gesture : child.children)
                if (gesture.local == "gesture") strokes.push_back(reals(numbers_of(gesture.text)));
            dict.set("InkList", std::move(strokes));
        }
    }
    return dict;
}

}  // namespace

// Splits at commas, semicolons and spaces and drops pieces that are no finite number. Callers
// judge the list by its size: 10,20,x,40 gives three numbers, so it is refused as a rectangle.
std::vector<double> parse_numbers(std::string_view text) {
    std::vector<double> out;
    std::size_t start = 0;
    // After a trailing separator start equals the size; substr then gives an empty piece and the
    // loop ends.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(",; ", start);
        const std::string_view piece =
            base::trim_white_space(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (!piece.empty())
            if (const auto number = read_number(piece)) out.push_back(*number);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Places the file's comments and answers how many elements were placed. Text that does not begin
// like XML, another root element or a missing annots element gives 0 and no error, while XML that
// cannot be parsed is an error. Elements without a known kind, a valid page or a usable rectangle
// are skipped. A failure while placing returns at once, with the earlier comments already in the
// document.
Result<std::uint64_t> import_xfdf_comments(cos::Document& document, cos::ByteView bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A file that is UTF-8 already is parsed where it lies rather than copied whole.
    std::string repaired;
    if (!base::is_valid_utf8(raw))
        repaired = base::to_valid_utf8(raw);
    // The text parsed below is a view into either raw or repaired, so both must outlive the parse.
    const std::string_view valid = repaired.empty() ? raw : std::string_view(repaired);
    const std::string_view text =
        xml_text({reinterpret_cast<const std::uint8_t*>(valid.data()), valid.size()});
    if (!text.starts_with('<')) return 0;
    auto root = parse_xml(text);
    if (!root) return std::unexpected(root.error());
    if (root->local != "xfdf") return 0;
    const XmlElement* annots = root->child("annots");
    if (annots == nullptr) return 0;

    std::vector<cos::ObjectId> page_ids;
    for (const pages::Page& page : pages::catalog_pages(document)) page_ids.push_back(page.id);
    std::map<std::string, cos::ObjectId> names;
    std::map<cos::ObjectId, std::string> replies;
    std::uint64_t comments = 0;
    for (const XmlElement& element : annots->children) {
        // Kinds are compared in lower case, so Highlight and highlight name the same one.
        std::string lower = element.local;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto kind = std::find_if(kCommentKinds.begin(), kCommentKinds.end(),
                                       [&](const auto& k) { return k.second == lower; });
        if (kind == kCommentKinds.end()) continue;
        const std::optional<std::size_t> page = page_index(element.attribute("page"), page_ids.size());
        if (!page) continue;
        std::optional<cos::Dictionary> dict = annotation_from_element(element, kind->first, page_ids[*page]);
        if (!dict) continue;
        const cos::ObjectId id = FOLIONIX_TRY(place_comment(document, page_ids[*page], std::move(*dict)));
        // An element can come back with the id of an earlier one of the same name, which it
        // replaces. The earlier one's reply target is dropped here, and a new one is set only if
        // this element names one.
        replies.erase(id);
        if (const std::string* name = element.attribute("name")) names[*name] = id;
        if (const std::string* reply = element.attribute("inreplyto")) replies[id] = *reply;
        // A pop-up is made only from a rectangle of four numbers, and it starts open only if the
        // attribute is exactly yes.
        if (const XmlElement* popup = element.child("popup"))
            if (const std::string* rect = popup->attribute("rect"))
                if (const std::vector<double> r = parse_numbers(*rect); r.size() == 4) {
                    const std::string* open = popup->attribute("open");
                    FOLIONIX_TRY_VOID(add_comment_popup(document, page_ids[*page], id, r,
                                                        open != nullptr && *open == "yes"));
                }
        ++comments;
    }
    // Replies are linked last, so a reply may come before the comment it answers.
    for (const auto& [id, target_name] : replies) {
        std::optional<cos::ObjectId> target;
        // Names from this file come before those already in the document. A reply whose target is
        // found in neither, or that answers itself, gets no link.
        if (const auto found = names.find(target_name); found != names.end())
            target = found->second;
        else
            target = find_comment_by_name(document, target_name);
        if (!target || *target == id) continue;
        FOLIONIX_TRY_VOID(set_object_entry(document, id, "IRT", cos::Object(*target)));
    }
    return comments;
}

}  // namespace folionix::engine::exchange

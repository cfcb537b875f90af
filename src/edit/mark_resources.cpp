/*
 * Gives a page the fonts, opacity states and XObject entries that generated content refers to by
 * name. Each change is built on copies of the page object and its dictionaries and stored in one
 * replacement at the end, so an early error leaves the page as it was. The names actually chosen
 * come back to the caller. Content written with the usual font names then goes through named_here,
 * which brings its Tf operators into line with those names.
 */
#include "edit/mark_resources.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "content/parse.hpp"
#include "edit/page_object.hpp"
#include "edit/resource_names.hpp"

namespace folionix::edit {
namespace {

// Pairs the usual resource name with the PostScript name of the standard font behind it.
struct StandardFont {
    std::string_view resource;
    std::string_view base_font;
};

constexpr StandardFont kMarkFonts[] = {
    {"FXHelv", "Helvetica"},
    {"FXTimes", "Times-Roman"},
    {"FXCour", "Courier"},
};

// ensure_mark_resources compares whole dictionaries with this one to recognise a font that is
// already on the page. Adding or changing a key here means fonts stored in earlier files no longer
// compare equal.
cos::Dictionary standard_font_dict(std::string_view base_font) {
    return cos::Dictionary{
        {"Type", cos::Object::name("Font")},
        {"Subtype", cos::Object::name("Type1")},
        {"BaseFont", cos::Object::name(base_font)},
        {"Encoding", cos::Object::name("WinAnsiEncoding")},
    };
}

// A plain substring search, so a longer name that starts the same way, or the same bytes inside a
// text string, also match. The result of such a match is one more font entry on the page.
bool names_resource(std::string_view content, std::string_view resource) {
    const std::string needle = fmt::format("/{}", resource);
    return content.find(needle) != std::string_view::npos;
}

// The page's resources as they stand now: its own entry read afresh (an earlier mark of the same
// operation may have changed it), else what it inherits through the listing.
cos::Dictionary current_resources(const cos::Document& document, const pages::Page& page,
                                  const cos::Dictionary& page_dict) {
    // An own entry decides by itself, even an empty one; inherited resources are not mixed in.
    if (const cos::Object* own = page_dict.get("Resources")) {
        return dictionary_or_empty(document, own);
    }
    return dictionary_or_empty(document, page.dict.get("Resources"));
}

}  // namespace

// An opacity of 0.125 scales to 12.5 and gives 13, and 0.333 gives 33. The result is not limited
// to 0..100.
std::int64_t opacity_percent(double opacity) {
    if (std::isnan(opacity))
        return 0;
    const double scaled = std::round(opacity * 100);
    // Converting a double outside the 64-bit range is undefined, so values close to either end
    // become the limit before the cast.
    if (scaled >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (scaled <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

// A name without an entry in the list is returned as it came, so callers can pass names that were
// not renamed.
std::string MarkResources::font(std::string_view usual) const {
    for (const auto& [from, to] : renamed_fonts) {
        if (from == usual)
            return to;
    }
    return std::string(usual);
}

std::string MarkResources::named_here(std::string content) const {
    // Without renamed fonts the content needs no parsing and goes back byte for byte.
    if (renamed_fonts.empty())
        return content;
    const cos::ByteView bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                              content.size());
    const content::ParsedContent parsed = content::parse(bytes);
    // Only the Tf operators are written anew, from the last so earlier offsets hold.
    for (auto op = parsed.operations.rbegin(); op != parsed.operations.rend(); ++op) {
        if (op->op != "Tf" || op->operands.size() != 2 || !op->operands[0].as_name())
            continue;
        const std::string usual(*op->operands[0].as_name());
        const std::string name = font(usual);
        if (name == usual)
            continue;
        content::Operation renamed = *op;
        renamed.operands[0] = cos::Object::name(name);
        cos::Bytes written;
        renamed.write_to(written);
        // Only the span of this one operation is exchanged. The new name may be longer or shorter
        // than the old one, which shifts the bytes after it but not the operations still to be
        // visited, since those lie before it.
        content.replace(op->span.start, op->span.end - op->span.start,
                        std::string(written.begin(), written.end()));
    }
    return content;
}

Result<MarkResources> ensure_mark_resources(cos::Document& document, const pages::Page& page,
                                            std::optional<double> opacity,
                                            std::optional<std::string_view> content) {
    auto page_object = editable_object(document, page.id);
    if (!page_object)
        return std::unexpected(page_object.error());
    cos::Dictionary* page_dict = dictionary_of(*page_object);

    cos::Dictionary resources = current_resources(document, page, *page_dict);
    cos::Dictionary fonts = dictionary_or_empty(document, resources.get("Font"));
    MarkResources out;
    for (const StandardFont& font : kMarkFonts) {
        // Without content to search, only Helvetica is entered.
        const bool wanted =
            font.resource == "FXHelv" || (content && names_resource(*content, font.resource));
        if (!wanted)
            continue;
        cos::Dictionary dict = standard_font_dict(font.base_font);
        // The held entry is resolved first, so a font stored behind a reference counts as the same
        // font when its dictionary matches. The comparison reads dict by reference, so dict may be
        // moved into the fonts only after the name is chosen.
        const auto holds_font = [&](const cos::Object& held) {
            const cos::SharedObject stored = document.resolve(held);
            const cos::Dictionary* found = stored->as_dict();
            return found && *found == dict;
        };
        const std::string usual(font.resource);
        const std::string name = choose_resource_name(fonts, usual, holds_font);
        if (name != usual)
            out.renamed_fonts.emplace_back(usual, name);
        fonts.set(name, std::move(dict));
    }
    resources.set("Font", std::move(fonts));

    std::string& state_name = out.opacity_state;
    if (opacity) {
        const std::int64_t percent = opacity_percent(*opacity);
        // The state holds the opacity its name says, so equal names always mean equal fading.
        const double exact = static_cast<double>(percent) / 100.0;
        // CA fades strokes and ca fades fills, so both carry the value. An opacity of 0.333 gives
        // percent 33, the usual name FXGS33 and a stored value of 0.33.
        cos::Object state = cos::Dictionary{
            {"Type", cos::Object::name("ExtGState")},
            {"CA", exact},
            {"ca", exact},
        };
        cos::Dictionary states = dictionary_or_empty(document, resources.get("ExtGState"));
        state_name = choose_resource_name(states, fmt::format("FXGS{}", percent), state);
        states.set(state_name, std::move(state));
        resources.set("ExtGState", std::move(states));
    }

    // An own Resources entry hides the inherited one completely, which is why the full set is
    // written here and not just the added entries.
    page_dict->set("Resources", std::move(resources));
    document.replace_object(page.id.number, page.id.generation, std::move(*page_object));
    return out;
}

// Works from the page's own Resources entry and does not look at inherited ones. When
// ensure_mark_resources has run on the page first, the inherited resources are already copied into
// that entry.
Result<std::string> add_placed_xobject_resource(cos::Document& document, cos::ObjectId page,
                                                cos::ObjectId xobject) {
    auto page_object = editable_object(document, page);
    if (!page_object)
        return std::unexpected(page_object.error());
    cos::Dictionary* page_dict = dictionary_of(*page_object);
    cos::Dictionary resources = dictionary_or_empty(document, page_dict->get("Resources"));
    cos::Dictionary xobjects = dictionary_or_empty(document, resources.get("XObject"));
    const cos::Object reference(xobject);
    // Object 12 asks for the name FXPic12. The reference is passed along so that an entry already
    // under that name can be compared with it.
    const std::string name =
        choose_resource_name(xobjects, fmt::format("FXPic{}", xobject.number), reference);
    xobjects.set(name, reference);
    resources.set("XObject", std::move(xobjects));
    page_dict->set("Resources", std::move(resources));
    document.replace_object(page.number, page.generation, std::move(*page_object));
    return name;
}

}  // namespace folionix::edit

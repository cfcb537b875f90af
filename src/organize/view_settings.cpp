/*
 * Translates between a ViewSettings record and the catalog entries that tell a viewer how to open
 * the document. Reading is lenient: what is missing or not understood leaves the record's default.
 * Writing first reads the current settings, so that the opening action is touched only when the
 * page or magnification differs. It then edits a clone of the catalog and stores it as the last
 * step, which leaves the document unchanged when an earlier step returns an error. The name and
 * flag tables serve both directions, so a new row extends reading and writing together.
 */
#include "organize/view_settings.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "cos/text_string.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_lookups.hpp"
#include "organize/object_store.hpp"
#include "organize/page_tree.hpp"

namespace folionix::organize {

namespace {

// UseNone has no row because it is written by removing the key. FullScreen has none because it
// maps to the separate full_screen flag.
constexpr std::array<std::pair<std::string_view, PageMode>, 4> kPageModeNames = {{
    {"UseOutlines", PageMode::UseOutlines},
    {"UseThumbs", PageMode::UseThumbs},
    {"UseAttachments", PageMode::UseAttachments},
    {"UseOC", PageMode::UseOC},
}};

// PageLayout::Default has no row; it is written by removing the key.
constexpr std::array<std::pair<std::string_view, PageLayout>, 6> kPageLayoutNames = {{
    {"SinglePage", PageLayout::SinglePage},
    {"OneColumn", PageLayout::OneColumn},
    {"TwoPageLeft", PageLayout::TwoPageLeft},
    {"TwoColumnLeft", PageLayout::TwoColumnLeft},
    {"TwoPageRight", PageLayout::TwoPageRight},
    {"TwoColumnRight", PageLayout::TwoColumnRight},
}};

// The viewer flags in the order they are written.
struct Flag {
    std::string_view key;
    // Pointer to the bool member, which lets one loop read or write all the flags.
    bool ViewSettings::*field;
};
constexpr std::array<Flag, 6> kFlags = {{
    {"FitWindow", &ViewSettings::fit_window},
    {"CenterWindow", &ViewSettings::center_window},
    {"DisplayDocTitle", &ViewSettings::display_doc_title},
    {"HideMenubar", &ViewSettings::hide_menubar},
    {"HideToolbar", &ViewSettings::hide_toolbar},
    {"HideWindowUI", &ViewSettings::hide_window_ui},
}};

// Bounds for the zoom factor written to a destination, where 1 is 100 %: from 1 % to 6400 %.
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 64;
// A stored zoom this close to 1 reads as ActualSize, so 1.0000005 does not become a percentage.
constexpr double kActualSizeTolerance = 0.000001;

// A copy of a dictionary reached directly or through one reference.
std::optional<cos::Dictionary> resolved_dictionary(const cos::Document& document,
                                                   const cos::Object* value) {
    if (!value)
        return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    return dict ? std::optional(*dict) : std::nullopt;
}

// Accepts a destination array stored directly, or a GoTo action whose /D resolves to an array.
// Named destinations and other actions give nullopt, and the reader then keeps its default page
// and magnification.
std::optional<std::vector<cos::Object>> opening_destination(const cos::Document& document,
                                                            const cos::Dictionary& catalog) {
    const cos::Object* entry = catalog.get("OpenAction");
    if (!entry)
        return std::nullopt;
    const cos::SharedObject action = document.resolve(*entry);
    if (const cos::Array* array = action->as_array())
        return std::vector<cos::Object>(array->begin(), array->end());
    const cos::Dictionary* dict = action->as_dict();
    if (!dict)
        return std::nullopt;
    const cos::Object* kind = dict->get("S");
    const cos::Object* d = dict->get("D");
    if (!kind || !kind->is_name("GoTo") || !d)
        return std::nullopt;
    const cos::SharedObject target = document.resolve(*d);
    if (const cos::Array* array = target->as_array())
        return std::vector<cos::Object>(array->begin(), array->end());
    return std::nullopt;
}

// The array holds the page, then the fit name, then that fit's parameters. A short array or an
// unknown name gives the default magnification.
Magnification magnification_of(const std::vector<cos::Object>& destination) {
    using Kind = Magnification::Kind;
    if (destination.size() < 2)
        return {};
    const auto name = destination[1].as_name();
    if (!name)
        return {};
    if (*name == "XYZ") {
        if (destination.size() < 5)
            return {};
        // An XYZ destination is [page /XYZ left top zoom], so the zoom is the fifth element. A
        // null or 0 zoom means keep the current one and reads as Default; a zoom of 1.5 reads as
        // 150 percent.
        const auto zoom = destination[4].as_number();
        // Written as a negated comparison so that NaN is turned away as well.
        if (!zoom || !(*zoom > 0))
            return {};
        if (std::abs(*zoom - 1) < kActualSizeTolerance)
            return {Kind::ActualSize, 100};
        return {Kind::Percent, *zoom * 100};
    }
    if (*name == "Fit")
        return {Kind::FitPage, 100};
    if (*name == "FitH")
        return {Kind::FitWidth, 100};
    if (*name == "FitV")
        return {Kind::FitHeight, 100};
    // The three bounding-box fits share one kind, which new_destination writes as FitB.
    if (*name == "FitB" || *name == "FitBH" || *name == "FitBV")
        return {Kind::FitVisible, 100};
    return {};
}

// Gives the 0-based opening page. A reference is looked up in the walked page list and falls back
// to 0 when it is not there. An integer is taken as the page index with negatives raised to 0, but
// it is not compared with the page count, so callers must not index with it unchecked.
std::uint64_t page_of(const cos::Document& document, const std::vector<cos::Object>& destination) {
    if (destination.empty())
        return 0;
    if (auto id = destination.front().as_reference()) {
        const auto pages = collect_page_ids(document);
        if (!pages)
            return 0;
        for (std::uint64_t i = 0; i < pages->size(); ++i) {
            if ((*pages)[i].id == *id)
                return i;
        }
        return 0;
    }
    if (auto index = destination.front().as_integer())
        return static_cast<std::uint64_t>(std::max<std::int64_t>(*index, 0));
    return 0;
}

// Builds the explicit destination for the settings, or nullopt when the first page at default
// magnification is asked for, which needs no opening action. A null parameter leaves that
// coordinate or zoom as the viewer has it.
std::optional<cos::Array> new_destination(const ViewSettings& settings, cos::ObjectId page) {
    using Kind = Magnification::Kind;
    const cos::Object p(page);
    const cos::Object null = cos::Null{};
    switch (settings.magnification.kind) {
        case Kind::Default:
            // A later page still needs a destination to name it, so the zoom is left null there.
            if (settings.open_page == 0)
                return std::nullopt;
            return cos::Array{p, cos::Object::name("XYZ"), null, null, null};
        case Kind::ActualSize:
            return cos::Array{p, cos::Object::name("XYZ"), null, null, cos::Object(1)};
        case Kind::FitPage:
            return cos::Array{p, cos::Object::name("Fit")};
        case Kind::FitWidth:
            return cos::Array{p, cos::Object::name("FitH"), null};
        case Kind::FitHeight:
            return cos::Array{p, cos::Object::name("FitV"), null};
        case Kind::FitVisible:
            return cos::Array{p, cos::Object::name("FitB")};
        case Kind::Percent:
            break;
    }
    const double percent = settings.magnification.percent;
    // A percentage that is no number at all means no zoom change: 100 %.
    const double zoom = std::isnan(percent) ? 1.0 : std::clamp(percent / 100, kMinZoom, kMaxZoom);
    return cos::Array{p, cos::Object::name("XYZ"), null, null, cos::Object(zoom)};
}

}  // namespace

// Returns the catalog's id with a copy of its dictionary, so changes to the copy do not reach the
// document. A root that is not a reference, or does not lead to a dictionary, is reported as a
// missing page tree.
Result<std::pair<cos::ObjectId, cos::Dictionary>> catalog(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    const auto id = root ? root->as_reference() : std::nullopt;
    if (!id)
        return std::unexpected(Error::no_page_tree());
    const cos::SharedObject object = document.get_object(id->number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    if (!dict)
        return std::unexpected(Error::no_page_tree());
    return std::pair{*id, *dict};
}

ViewSettings read_view_settings(const cos::Document& document) {
    ViewSettings settings;
    const auto found = catalog(document);
    if (!found)
        return settings;
    const cos::Dictionary& dict = found->second;
    if (auto mode = dict_name_resolved(document, dict, "PageMode")) {
        // FullScreen matches no table row, so page_mode keeps its default beside the flag.
        if (*mode == "FullScreen")
            settings.full_screen = true;
        for (const auto& [name, value] : kPageModeNames) {
            if (*mode == name)
                settings.page_mode = value;
        }
    }
    if (auto layout = dict_name_resolved(document, dict, "PageLayout")) {
        for (const auto& [name, value] : kPageLayoutNames) {
            if (*layout == name)
                settings.page_layout = value;
        }
    }
    if (const cos::Object* lang = dict.get("Lang")) {
        const cos::SharedObject value = document.resolve(*lang);
        if (const cos::String* text = value->as_string()) {
            std::string decoded = cos::decode_text_string(text->bytes);
            // Empty text counts as no language, just as a blank language is written by removing
            // the key.
            if (!decoded.empty())
                settings.language = std::move(decoded);
        }
    }
    if (auto prefs = resolved_dictionary(document, dict.get("ViewerPreferences"))) {
        for (const Flag& flag : kFlags) {
            const cos::Object* value = prefs->get(flag.key);
            // An absent value or one that is not a boolean reads as false.
            settings.*flag.field = value && value->as_bool() == true;
        }
        settings.right_to_left = dict_name_resolved(document, *prefs, "Direction") == "R2L";
    }
    if (auto destination = opening_destination(document, dict)) {
        settings.open_page = page_of(document, *destination);
        settings.magnification = magnification_of(*destination);
    }
    return settings;
}

Result<void> write_view_settings(cos::Document& document, const ViewSettings& settings) {
    const auto [catalog_id, catalog_copy] = FOLIONIX_TRY(catalog(document));
    const auto pages = FOLIONIX_TRY(collect_page_ids(document));
    // A record read and handed back unchanged must not fail for the file's own opening page (an
    // unchecked page number) nor rewrite an action it did not ask to change.
    const ViewSettings current = read_view_settings(document);
    // Compares what the file's action reads as, not the action itself. An action that cannot be
    // read as a destination therefore counts as page 0 at default magnification.
    const bool same_opening =
        settings.open_page == current.open_page && settings.magnification == current.magnification;
    if (!same_opening && settings.open_page >= pages.size())
        return std::unexpected(Error::page_out_of_range(settings.open_page));

    // Starting from the existing dictionary keeps preferences that have no counterpart in the
    // settings.
    cos::Dictionary prefs = resolved_dictionary(document, catalog_copy.get("ViewerPreferences"))
                                .value_or(cos::Dictionary{});
    for (const Flag& flag : kFlags) {
        if (settings.*flag.field) {
            set_single_entry(prefs, flag.key, cos::Object(true));
        } else {
            // An absent flag means false, so the key is removed rather than stored as false.
            remove_every_entry(prefs, flag.key);
        }
    }
    if (settings.right_to_left) {
        set_single_entry(prefs, "Direction", cos::Object::name("R2L"));
    } else {
        remove_every_entry(prefs, "Direction");
    }

    // Stays true for no action, a destination array or a GoTo action. Any other action is kept
    // when the new settings call for no destination, but a new destination does replace it.
    bool replaceable = true;
    if (const cos::Object* action = catalog_copy.get("OpenAction")) {
        const cos::SharedObject resolved = document.resolve(*action);
        if (!resolved->as_array()) {
            const cos::Dictionary* dict = dictionary_of(*resolved);
            replaceable = dict && dict->get_name("S") == "GoTo";
        }
    }
    std::optional<cos::Array> destination;
    // The index is in range because the check above covers exactly this case.
    if (!same_opening)
        destination = new_destination(settings, pages[settings.open_page].id);

    // The stored object is shared, so the edits go to a clone that set_object puts in its place.
    cos::Object object = document.get_object(catalog_id.number)->clone();
    cos::Dictionary* dict = dictionary_of(object);
    if (!dict)
        return std::unexpected(cos::Error::not_dictionary(catalog_id));
    // PageMode holds a single name, so full_screen takes precedence and page_mode is not stored
    // with it.
    if (settings.full_screen) {
        set_single_entry(*dict, "PageMode", cos::Object::name("FullScreen"));
    } else if (settings.page_mode == PageMode::UseNone) {
        remove_every_entry(*dict, "PageMode");
    } else {
        for (const auto& [name, value] : kPageModeNames) {
            if (settings.page_mode == value)
                set_single_entry(*dict, "PageMode", cos::Object::name(name));
        }
    }
    if (settings.page_layout == PageLayout::Default) {
        remove_every_entry(*dict, "PageLayout");
    } else {
        for (const auto& [name, value] : kPageLayoutNames) {
            if (settings.page_layout == value)
                set_single_entry(*dict, "PageLayout", cos::Object::name(name));
        }
    }
    if (!prefs.empty()) {
        set_single_entry(*dict, "ViewerPreferences", cos::Object(std::move(prefs)));
    } else {
        remove_every_entry(*dict, "ViewerPreferences");
    }
    const std::string_view language =
        settings.language ? base::trim_white_space(*settings.language) : std::string_view();
    if (!language.empty()) {
        set_single_entry(*dict, "Lang", cos::Object(cos::text_string(language)));
    } else {
        remove_every_entry(*dict, "Lang");
    }
    // With an unchanged opening there is no destination and neither branch runs. Going from a GoTo
    // action for page 3 to page 0 at default magnification takes the second branch and removes the
    // action.
    if (destination) {
        set_single_entry(*dict, "OpenAction", cos::Object(std::move(*destination)));
    } else if (!same_opening && replaceable) {
        remove_every_entry(*dict, "OpenAction");
    }
    set_object(document, catalog_id.number, catalog_id.generation, std::move(object));
    return {};
}

// Reads this one flag without read_view_settings, which may walk the page tree to find the opening
// page. A missing catalog, dictionary or key gives false.
bool shows_document_title(const cos::Document& document) {
    const auto found = catalog(document);
    if (!found)
        return false;
    const auto prefs = resolved_dictionary(document, found->second.get("ViewerPreferences"));
    const cos::Object* value = prefs ? prefs->get("DisplayDocTitle") : nullptr;
    return value && document.resolve(*value)->as_bool() == true;
}

}  // namespace folionix::organize

/*
 * Applies one patch to an existing form field, from finding it by full name to redrawing it.
 * patch_field reads the field once and hands that snapshot to the helpers, which check the
 * request, work out new values and write them by object id to the field's dictionary and its
 * widgets. The lock is written first, then actions and name, then entries, looks, scripts and
 * rotation. Appearances are rebuilt after these writes because they are drawn from them, and
 * calculations run last. Each step returns its error at once, which ends the patch.
 */
#include "forms/author/patch_field.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/try.hpp"
#include "cos/text_string.hpp"
#include "forms/af/script_writers.hpp"
#include "forms/af/text_classes.hpp"
#include "forms/appearance/default_appearance.hpp"
#include "forms/appearance/widget_appearance.hpp"
#include "forms/author/entry_writers.hpp"
#include "forms/author/rename_field.hpp"
#include "forms/field_list.hpp"
#include "forms/object_store.hpp"
#include "forms/quoted.hpp"
#include "forms/readers.hpp"
#include "forms/script_hook.hpp"
#include "forms/values/calculate.hpp"
#include "forms/values/field_script.hpp"
#include "i18n/interface_labels.hpp"

namespace folionix::forms {
namespace {

// The kFlag masks are bits of the field's Ff entry. kLockedAnnotation is a bit of a widget's F
// entry, a separate set of flags, so the two kinds must not be mixed.
constexpr std::uint32_t kFlagMultiline = 0x1000;
constexpr std::uint32_t kFlagPassword = 0x2000;
constexpr std::uint32_t kFlagFileSelect = 0x100000;
constexpr std::uint32_t kFlagSort = 0x80000;
constexpr std::uint32_t kFlagComb = 0x1000000;
constexpr std::int64_t kLockedAnnotation = 128;

Result<void> fail(std::string text) {
    return std::unexpected(FormError::message(std::move(text)));
}

bool valid_unit_colour(const Rgb& c) {
    return std::ranges::all_of(c, [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; });
}

// apply_look_patch writes colours and width as given, so this check is what keeps them in range. A
// complete style takes another way: apply_text_style clamps its border values instead of refusing
// them. Keep and clear carry no colour and pass.
Result<void> check_look(const LookPatch& look) {
    const auto colour_ok = [](const ColourChange& change) {
        const Rgb* rgb = std::get_if<Rgb>(&change);
        return !rgb || valid_unit_colour(*rgb);
    };
    if (!colour_ok(look.border_colour) || !colour_ok(look.background_colour) ||
        (look.text_colour && !valid_unit_colour(*look.text_colour))) {
        return fail("appearance colours must be finite RGB values between 0 and 1");
    }
    if (look.border_width && !(std::isfinite(*look.border_width) && *look.border_width >= 0 &&
                               *look.border_width <= 12)) {
        return fail("border width must be between 0 and 12 points");
    }
    return {};
}

// Loads the object, lets `change` edit a copy of its dictionary and stores it as a dictionary.
template <typename Change>
Result<void> edit_object(cos::Document& document, cos::ObjectId id, Change change) {
    const cos::SharedObject loaded = document.get_object(id.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    if (!dict) {
        return std::unexpected(FormError(cos::Error::not_dictionary(id)));
    }
    cos::Dictionary copy = *dict;
    change(copy);
    set_object(document, id, cos::Object(std::move(copy)));
    return {};
}

// Reads MK whether it is direct or a reference and returns a copy, empty when there is none.
// Callers change one entry and store the whole dictionary back, so it must be read afresh just
// before each write, or a caption, colour or rotation written earlier in the same patch would be
// lost.
cos::Dictionary mk_of(const cos::Document& document, cos::ObjectId widget) {
    const cos::SharedObject loaded = document.get_object(widget.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    const cos::Object* mk = dict ? dict->get("MK") : nullptr;
    if (!mk) {
        return {};
    }
    const cos::SharedObject resolved = document.resolve(*mk);
    const cos::Dictionary* entries = dictionary_of(*resolved);
    return entries ? *entries : cos::Dictionary{};
}

// Compares the patch with a blank one that carries the same lock value, so an empty patch counts
// as well. Every new member of FieldPatch has to be added here: without it, a patch that sets the
// lock and that member would pass as a change of the lock alone, and patch_field would return
// before writing the rest.
bool only_locked(const FieldPatch& patch) {
    FieldPatch bare;
    bare.locked = patch.locked;
    return patch.name == bare.name && patch.tooltip == bare.tooltip &&
           patch.caption == bare.caption && patch.read_only == bare.read_only &&
           patch.required == bare.required && patch.multiline == bare.multiline &&
           patch.max_len == bare.max_len && patch.options == bare.options &&
           patch.font_size == bare.font_size && patch.rect == bare.rect && !patch.style &&
           !patch.look && !patch.format && !patch.validate && !patch.calculation &&
           patch.flag_changes.empty() && !patch.alignment && !patch.default_value &&
           !patch.actions && !patch.check_style && !patch.rotation;
}

// Indexed by the numeric value of the style, so the order must follow the enum. Values beyond the
// table use its last symbol.
std::string_view check_symbol_text(CheckStyle style) {
    static constexpr std::array<std::string_view, 6> kSymbols{"4", "l", "8", "u", "n", "H"};
    return kSymbols[std::min<std::size_t>(static_cast<std::size_t>(style), 5)];
}

// Compares lower-cased text, so "apple" and "Apple" count as equal and the stable sort leaves them
// in their given order.
bool display_before(const ChoiceOption& a, const ChoiceOption& b) {
    return i18n::unicode_lower(a.shown()) < i18n::unicode_lower(b.shown());
}

// An option whose two texts agree is stored as a single string, otherwise as a pair with the
// export value first: export "US" shown as "United States" becomes [(US) (United States)].
cos::Object option_entry(const ChoiceOption& option) {
    if (option.export_value == option.display) {
        return cos::text_string(option.display);
    }
    return cos::Array{cos::text_string(option.export_value), cos::text_string(option.display)};
}

// I holds positions in Opt, and TI the first shown one: a new option list moves both, or
// viewers select and scroll to the wrong options.
void reindex_selection(cos::Dictionary& dict, const std::vector<std::string>& value,
                       const std::vector<ChoiceOption>& options) {
    if (dict.contains_key("I")) {
        cos::Array indices;
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (std::ranges::find(value, options[i].export_value) != value.end()) {
                indices.push_back(cos::Object(static_cast<std::int64_t>(i)));
            }
        }
        if (indices.empty()) {
            dict.remove("I");
        } else {
            dict_set(dict, "I", std::move(indices));
        }
    }
    if (const cos::Object* ti = dict.get("TI")) {
        const auto top = ti->as_whole_number();
        // The empty list is handled first because options.size() - 1 would wrap around below.
        if (options.empty()) {
            // A position that still fits the list is left alone. With three options, 7 becomes 2
            // and -1 becomes 0, and an entry that is not a whole number becomes 2.
            dict.remove("TI");
        } else if (!top || *top < 0 || static_cast<std::uint64_t>(*top) >= options.size()) {
            dict_set(
                dict, "TI",
                cos::Object(static_cast<std::int64_t>(top && *top < 0 ? 0 : options.size() - 1)));
        }
    }
}

bool is_choice(FieldKind kind) {
    return kind == FieldKind::Combo || kind == FieldKind::List;
}

Result<void> write_lock(cos::Document& document, const Field& field, bool locked) {
    for (const Widget& widget : field.widgets) {
        auto written = edit_object(document, widget.id, [&](cos::Dictionary& dict) {
            // Starts from the present flags so that the other bits survive: locking turns 4 into
            // 132 and unlocking turns it back into 4. A missing F, or one that is not a whole
            // number, counts as 0.
            std::int64_t flags = 0;
            if (const cos::Object* f = dict.get("F")) {
                flags = document.resolve(*f)->as_whole_number().value_or(0);
            }
            flags &= ~kLockedAnnotation;
            if (locked) {
                flags |= kLockedAnnotation;
            }
            dict_set(dict, "F", cos::Object(flags));
        });
        if (!written) {
            return written;
        }
    }
    return {};
}

Result<void> write_scripts(cos::Document& document, const Field& field, const FieldPatch& patch) {
    if (field.kind != FieldKind::Text && field.kind != FieldKind::Combo) {
        return fail(
            "only text fields and drop-down lists have format, validate and calculate "
            "scripts");
    }
    // The script changes below gather in this one dictionary, which is stored once at the end.
    // Triggers the patch doesn't name keep their entries.
    auto aa = field_aa(document, field);
    if (!aa) {
        return std::unexpected(aa.error());
    }
    const auto js = [](std::string_view script) {
        return cos::Object(cos::Dictionary{{"S", cos::Object::name("JavaScript")},
                                           {"JS", cos::Object::string(script)}});
    };
    // F and K are a pair made from one format, so both go before either is written. A format that
    // yields no scripts thus clears the old ones, and an empty first script leaves K alone in
    // place.
    if (patch.format) {
        aa->remove("F");
        aa->remove("K");
        if (const auto scripts = build_format_scripts(*patch.format)) {
            if (!scripts->first.empty()) {
                dict_set(*aa, "F", js(scripts->first));
            }
            dict_set(*aa, "K", js(scripts->second));
        }
    }
    if (patch.validate) {
        aa->remove("V");
        if (const auto script = build_range_script(*patch.validate)) {
            dict_set(*aa, "V", js(*script));
        }
    }
    if (patch.calculation) {
        aa->remove("C");
        if (const auto script = build_calculate_script(*patch.calculation)) {
            dict_set(*aa, "C", js(*script));
        }
        // A patch to NoCalculation is still a change: it removes the C script and passes false
        // here, so the calculation order is told that this field no longer calculates.
        const bool present = !std::holds_alternative<NoCalculation>(*patch.calculation);
        if (auto order = keep_calculation_order(document, field.id, present); !order) {
            return order;
        }
    }
    return set_or_remove_aa(document, field.id, std::move(*aa));
}

}  // namespace

// Widgets are indexed from 0 in the code but counted from 1 in the message, so index 0 reads as
// widget 1.
FormError no_widget_message(std::size_t widget, std::string_view field_name) {
    return FormError::message(fmt::format("{} has no widget {}", quoted(field_name), widget + 1));
}

// Swaps width and height around the same centre. The rectangle 100 100 200 120 has its centre at
// (150, 110) and half sizes 50 and 10, and turns into 140 60 160 160. The corners may come in
// either order. The result is refused if it isn't finite or is under 4 in either direction.
std::optional<std::array<double, 4>> turn_rect(const std::array<double, 4>& rect) {
    const double x0 = std::min(rect[0], rect[2]), x1 = std::max(rect[0], rect[2]);
    const double y0 = std::min(rect[1], rect[3]), y1 = std::max(rect[1], rect[3]);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    const std::array<double, 4> turned{cx - hh, cy - hw, cx + hh, cy + hw};
    if (!std::ranges::all_of(turned, [](double v) { return std::isfinite(v); }) ||
        turned[2] - turned[0] < 4 || turned[3] - turned[1] < 4) {
        return std::nullopt;
    }
    return turned;
}

// Name, tooltip, lock, read-only, required, default value, validation and actions are left out, so
// a patch of those alone keeps the appearances as they are. A new member of FieldPatch that
// affects the drawing must be added here, or its change won't show.
bool patch_redraws(const FieldPatch& patch) {
    return patch.caption || patch.multiline || patch.max_len || patch.options ||
           patch.font_size || patch.rect || patch.style || patch.look || patch.format ||
           !patch.flag_changes.empty() || patch.alignment || patch.check_style ||
           patch.rotation || patch.calculation;
}

// Takes the caption out of a copy and lets only_locked tell whether anything else remains. A patch
// that also sets the lock is not counted as caption only.
std::optional<WidgetCaption> patch_only_caption(const FieldPatch& patch) {
    if (!patch.caption || patch.locked) {
        return std::nullopt;
    }
    FieldPatch rest = patch;
    rest.caption.reset();
    rest.locked = std::optional<bool>{true};
    if (!only_locked(rest)) {
        return std::nullopt;
    }
    return patch.caption;
}

namespace {

// What a patch asks that no field could take: a font size that is no size, a look given twice.
Result<void> check_patch(const FieldPatch& patch) {
    // Zero is accepted, since a size of 0 in a DA asks for automatic sizing.
    if (patch.font_size && !(std::isfinite(*patch.font_size) && *patch.font_size >= 0)) {
        return fail("font size must be a finite, non-negative number");
    }
    if (patch.look) {
        // Both would write the same MK, BS and DA entries, so one would overwrite the other. The
        // steps after this rely on at most one being present.
        if (patch.style) {
            return fail("give an appearance patch or a complete look, not both");
        }
        FOLIONIX_TRY_VOID(check_look(*patch.look));
    }
    return {};
}

Result<Field> find_field(const cos::Document& document, std::string_view full_name) {
    const std::vector<Field> listed = fields(document).fields;
    const auto found =
        std::ranges::find_if(listed, [&](const Field& f) { return f.name == full_name; });
    if (found == listed.end()) {
        return std::unexpected(FormError::no_such_field(std::string(full_name)));
    }
    // Returned as a copy, since the list it was found in ends with this function. The copy does
    // not follow later writes to the document.
    return *found;
}

Result<void> check_caption(const Field& field, const WidgetCaption& caption,
                           std::string_view full_name) {
    if (field.kind != FieldKind::PushButton) {
        return fail("only push buttons have a caption");
    }
    // This bound is what lets write_caption index the widgets without a test of its own.
    if (caption.widget >= field.widgets.size()) {
        return std::unexpected(no_widget_message(caption.widget, full_name));
    }
    return {};
}

// The widget's rectangle turned a quarter, when the rotation turns it between upright and on its
// side and the patch gives no rectangle of its own; none when it keeps its rectangle.
Result<std::optional<std::array<double, 4>>> turned_rect(const Field& field,
                                                         const FieldPatch& patch,
                                                         std::string_view full_name) {
    // Needs a patch with a rotation. patch_field calls this before it writes anything, so a bad
    // angle, a missing widget or a field too small to turn leaves the document unchanged.
    // write_rotation relies on the widget index tested here.
    const std::int64_t degrees = patch.rotation->degrees;
    if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) {
        return std::unexpected(FormError::message("rotation must be 0, 90, 180 or 270 degrees"));
    }
    if (patch.rotation->widget >= field.widgets.size()) {
        return std::unexpected(no_widget_message(patch.rotation->widget, full_name));
    }
    const Widget& widget = field.widgets[patch.rotation->widget];
    // Only a change between upright and sideways swaps the sides: 0 to 90 turns the rectangle,
    // while 90 to 270 and 0 to 180 keep it.
    const bool upright_now = widget.rotation % 180 == 0;
    const bool upright_then = degrees % 180 == 0;
    if (upright_now == upright_then || patch.rect) {
        return std::nullopt;
    }
    const std::optional<std::array<double, 4>> turned = turn_rect(widget.rect);
    if (!turned) {
        return std::unexpected(FormError::message("the field is too small"));
    }
    return turned;
}

// A locked field takes nothing but its unlocking (or a change of the lock alone).
Result<void> check_unlocked(const Field& field, const FieldPatch& patch,
                            std::string_view full_name) {
    // One locked widget locks the whole field. A patch that unlocks may bring other changes with
    // it in the same call.
    const bool locked =
        std::ranges::any_of(field.widgets, [](const Widget& w) { return w.locked; });
    const bool unlocking = patch.locked == std::optional<bool>{false};
    if (locked && !unlocking && !only_locked(patch)) {
        return fail(fmt::format("{} is locked: unlock it first", quoted(full_name)));
    }
    return {};
}

// The field's name once the patch's new name (if any) is given.
Result<std::string> renamed(cos::Document& document, std::string_view full_name,
                            const FieldPatch& patch) {
    if (!patch.name) {
        return std::string(full_name);
    }
    // Later steps that look the field up by name must use the name returned here, while those that
    // use object ids depend on the ids staying the same through the rename.
    return rename_field(document, full_name, *patch.name);
}

// The field's default appearance text: built whole from a complete style, or the field's own
// with the patch's font, size and colour; the form's dictionary is made for a new font.
Result<std::string> patched_da(cos::Document& document, const Field& field,
                               const FieldPatch& patch, const LookPatch& look) {
    if (patch.style) {
        // A complete style has no size of its own, so without one in the patch the field's present
        // size is kept.
        const double size = patch.font_size.value_or(da_font_size(field.da));
        std::string da = build_da(patch.style->font, size, patch.style->text_colour);
        FOLIONIX_TRY_VOID(ensure_acroform(document));
        return da;
    }
    std::string da = rewrite_da(field.da, patch.font_size, look);
    if (look.font) {
        FOLIONIX_TRY_VOID(ensure_acroform(document));
    }
    return da;
}

// The field's flags with the patch's changes; a comb keeps off the flags it cannot go with and
// needs a character limit.
Result<std::uint32_t> patched_flags(const Field& field, const FieldPatch& patch) {
    std::uint32_t flags = field.flags;
    const auto set_bit = [&](std::uint32_t mask, bool on) {
        flags = on ? (flags | mask) : (flags & ~mask);
    };
    if (patch.read_only)
        set_bit(kFlagReadOnly, *patch.read_only);
    if (patch.required)
        set_bit(kFlagRequired, *patch.required);
    if (patch.multiline && field.kind == FieldKind::Text)
        set_bit(kFlagMultiline, *patch.multiline);
    // Applied after the named switches, so a mask listed here wins when both set the same bit.
    for (const auto& [mask, on] : patch.flag_changes)
        set_bit(mask, on);
    // Looks at the resulting flags, not just at what the patch changes, so taking the limit away
    // from a field that is already a comb is refused too.
    if (field.kind == FieldKind::Text && (flags & kFlagComb) != 0) {
        // The limit is an optional inside an optional. An empty outer one means the patch leaves
        // the limit alone and the field's own counts; an empty inner one means the limit is being
        // removed.
        const std::optional<std::uint64_t> limit = patch.max_len ? *patch.max_len : field.max_len;
        if (!limit || *limit == 0) {
            return std::unexpected(
                FormError::message("a comb of characters needs a character limit"));
        }
        flags &= ~(kFlagMultiline | kFlagPassword | kFlagFileSelect);
    }
    return flags;
}

// The entries of the field's dictionary a patch may give that the field's kind refuses.
Result<void> check_entries(const Field& field, const FieldPatch& patch) {
    if (patch.alignment && *patch.alignment > 2) {
        return fail("alignment is 0 (left), 1 (centre) or 2 (right)");
    }
    // Only choice fields are refused an empty list; other kinds pass this check.
    if (patch.options && patch.options->empty() && is_choice(field.kind)) {
        return fail("a list needs at least one option");
    }
    if (patch.check_style && field.kind != FieldKind::CheckBox && field.kind != FieldKind::Radio) {
        return fail("only check boxes and radio buttons have a check style");
    }
    return {};
}

// The option list in display order when the field sorts it, and I and TI moved with it.
void write_options(cos::Dictionary& dict, const Field& field, const FieldPatch& patch,
                   std::uint32_t flags) {
    // A field with the sort flag is put in order even when the patch brings no options, so
    // switching the flag on sorts the options already there.
    const bool sorted = (flags & kFlagSort) != 0 && is_choice(field.kind);
    if (!patch.options && !sorted) {
        return;
    }
    std::vector<ChoiceOption> options = patch.options ? *patch.options : field.options;
    if (sorted) {
        std::ranges::stable_sort(options, display_before);
    }
    cos::Array opt;
    for (const ChoiceOption& option : options)
        opt.push_back(option_entry(option));
    dict_set(dict, "Opt", std::move(opt));
    if (is_choice(field.kind)) {
        // Uses the value from the snapshot, because the selection is identified by export values
        // and just their positions have moved.
        reindex_selection(dict, field.value, options);
    }
}

// The field dictionary's own entries: flags, tooltip, character limit, options, alignment,
// default value and, when it changed, the default appearance.
Result<void> write_field_entries(cos::Document& document, const Field& field,
                                 const FieldPatch& patch, std::uint32_t flags,
                                 const std::string& da, bool da_changes) {
    return edit_object(document, field.id, [&](cos::Dictionary& dict) {
        // Written on every patch that gets this far, whether or not a flag changed.
        dict_set(dict, "Ff", cos::Object(static_cast<std::int64_t>(flags)));
        if (patch.tooltip) {
            if (patch.tooltip->empty()) {
                dict.remove("TU");
            } else {
                dict_set(dict, "TU", cos::text_string(*patch.tooltip));
            }
        }
        if (patch.max_len) {
            if (*patch.max_len) {
                // The limit is unsigned but stored as a signed integer, so larger values are held
                // at INT64_MAX rather than turning negative.
                dict_set(dict, "MaxLen",
                         cos::Object(static_cast<std::int64_t>(
                             std::min<std::uint64_t>(**patch.max_len, INT64_MAX))));
            } else {
                dict.remove("MaxLen");
            }
        }
        write_options(dict, field, patch, flags);
        if (patch.alignment)
            dict_set(dict, "Q", cos::Object(static_cast<std::int64_t>(*patch.alignment)));
        if (patch.default_value) {
            // As with the character limit, a given but empty inner value asks for removal.
            if (!*patch.default_value) {
                // Check boxes and radio buttons name their states, so their default is written as
                // a name object; the other kinds take a text string.
                dict.remove("DV");
            } else if (field.kind == FieldKind::CheckBox || field.kind == FieldKind::Radio) {
                dict_set(dict, "DV", cos::Object::name(decode_name_escapes(**patch.default_value)));
            } else {
                dict_set(dict, "DV", cos::text_string(**patch.default_value));
            }
        }
        if (da_changes)
            dict_set(dict, "DA", cos::Object::string(da));
    });
}

// A widget's own default appearance, where it has one apart from the field's, takes the
// patch's font, size and colour too.
Result<void> rewrite_own_da(cos::Document& document, cos::ObjectId widget,
                            const FieldPatch& patch, const LookPatch& look) {
    const cos::SharedObject loaded = document.get_object(widget.number);
    const cos::Dictionary* dict = dictionary_of(*loaded);
    const cos::Object* own = dict ? dict->get("DA") : nullptr;
    const cos::SharedObject text = own ? document.resolve(*own) : nullptr;
    // A widget without a DA string of its own follows the field's, which write_field_entries has
    // already updated, so there is nothing to do for it.
    if (!text || !text->as_string()) {
        return {};
    }
    // Works from the widget's own text rather than the field's, so what the patch doesn't name
    // stays different between the two.
    const std::string rewritten =
        rewrite_da(cos::decode_text_string(text->as_string()->bytes), patch.font_size, look);
    return set_widget_da(document, widget, rewritten);
}

Result<void> write_check_style(cos::Document& document, cos::ObjectId widget, CheckStyle style) {
    cos::Dictionary mk = mk_of(document, widget);
    // CA is the same MK entry that holds a push button's caption; here it holds the symbol's
    // character.
    dict_set(mk, "CA", cos::text_string(check_symbol_text(style)));
    return set_mk(document, widget, std::move(mk));
}

// Each widget's look: the look patch, its own default appearance, the complete style and the
// check style.
Result<void> patch_widgets(cos::Document& document, const Field& field, const FieldPatch& patch,
                           const LookPatch& look) {
    const bool own_da_changes = patch.font_size || look.font || look.text_colour;
    for (const Widget& widget : field.widgets) {
        if (patch.look) {
            FOLIONIX_TRY_VOID(apply_look_patch(document, widget.id, look));
        }
        // Where field and widget are one dictionary, its DA was written with the field's entries
        // and is passed over. A complete style is left to restyle_widget_das.
        if (!patch.style && own_da_changes && widget.id != field.id) {
            FOLIONIX_TRY_VOID(rewrite_own_da(document, widget.id, patch, look));
        }
        if (patch.style) {
            FOLIONIX_TRY_VOID(
                apply_text_style(document, widget.id, mk_of(document, widget.id), *patch.style));
        }
        if (patch.check_style) {
            FOLIONIX_TRY_VOID(write_check_style(document, widget.id, *patch.check_style));
        }
    }
    return {};
}

// The patched widget's rectangle, its corners in either order, at least 4 points each way.
Result<void> write_rect(cos::Document& document, const Field& field, const WidgetRect& patched,
                        std::string_view full_name) {
    if (patched.widget >= field.widgets.size()) {
        return std::unexpected(no_widget_message(patched.widget, full_name));
    }
    const auto& c = patched.corners;
    // Corners 200 120 100 100 become 100 100 200 120, so the size test below can subtract without
    // regard to sign. A rectangle 3 points wide is refused.
    const std::array<double, 4> rect{std::min(c[0], c[2]), std::min(c[1], c[3]),
                                     std::max(c[0], c[2]), std::max(c[1], c[3])};
    if (!std::ranges::all_of(rect, [](double v) { return std::isfinite(v); }) ||
        rect[2] - rect[0] < 4 || rect[3] - rect[1] < 4) {
        return fail("the field is too small");
    }
    return set_widget_rect(document, field.widgets[patched.widget].id, rect);
}

// A complete style's default appearance on every widget that is not the field itself.
Result<void> restyle_widget_das(cos::Document& document, const Field& field,
                                const std::string& da) {
    for (const Widget& widget : field.widgets) {
        // The field's own dictionary received this DA in write_field_entries.
        if (widget.id == field.id)
            continue;
        FOLIONIX_TRY_VOID(replace_widget_da(document, widget.id, da));
    }
    return {};
}

// The widget's rotation in its MK, and its rectangle turned with it when it turns on its side.
Result<void> write_rotation(cos::Document& document, const Field& field,
                            const WidgetRotation& rotation,
                            const std::optional<std::array<double, 4>>& turned) {
    const cos::ObjectId id = field.widgets[rotation.widget].id;
    if (turned) {
        FOLIONIX_TRY_VOID(set_widget_rect(document, id, *turned));
    }
    cos::Dictionary mk = mk_of(document, id);
    // An upright widget needs no R entry, since 0 is its default.
    if (rotation.degrees == 0) {
        mk.remove("R");
    } else {
        dict_set(mk, "R", cos::Object(rotation.degrees));
    }
    return set_or_remove_mk(document, id, std::move(mk));
}

Result<void> write_caption(cos::Document& document, const Field& field,
                           const WidgetCaption& caption) {
    const cos::ObjectId id = field.widgets[caption.widget].id;
    cos::Dictionary mk = mk_of(document, id);
    dict_set(mk, "CA", cos::text_string(caption.text));
    return set_mk(document, id, std::move(mk));
}

// When nothing drawn changed the document's own appearances stay: a rebuild could only draw them
// worse (a font the document embeds, characters the standard fonts lack).
Result<void> redraw(cos::Document& document, std::string_view name, const FieldPatch& patch) {
    if (!patch_redraws(patch)) {
        return {};
    }
    // A patch of one caption redraws just the widget that carries it and leaves the field's other
    // appearances alone.
    const auto only_caption = patch_only_caption(patch);
    return build_widget_appearance(
        document, name,
        only_caption ? std::optional<std::size_t>(only_caption->widget) : std::nullopt);
}

}  // namespace

// Returns the name the field has afterwards, which differs from full_name when the patch renames
// it. The order of the steps matters, as noted below.
Result<std::string> patch_field(cos::Document& document, std::string_view full_name,
                                const FieldPatch& patch, FieldScriptRunner& runner) {
    FOLIONIX_TRY_VOID(check_patch(patch));
    const Field field = FOLIONIX_TRY(find_field(document, full_name));
    if (patch.caption) {
        FOLIONIX_TRY_VOID(check_caption(field, *patch.caption, full_name));
    }
    std::optional<std::array<double, 4>> turned;
    if (patch.rotation) {
        turned = FOLIONIX_TRY(turned_rect(field, patch, full_name));
    }
    // Stands ahead of the first write, so a locked field that refuses the patch is not altered.
    FOLIONIX_TRY_VOID(check_unlocked(field, patch, full_name));
    if (patch.locked) {
        FOLIONIX_TRY_VOID(write_lock(document, field, *patch.locked));
        // A patch of the lock alone ends here, without writing field entries or redrawing.
        if (only_locked(patch)) {
            return std::string(full_name);
        }
    }
    if (patch.actions) {
        // Finds the field by its old name, so it has to run before the rename.
        FOLIONIX_TRY_VOID(set_field_actions(document, full_name, *patch.actions));
    }
    const std::string working_name = FOLIONIX_TRY(renamed(document, full_name, patch));

    // Stands in when the patch has no look, so the helpers can take a reference without a null
    // case. It must live as long as look does, hence a named local.
    const LookPatch no_look;
    const LookPatch& look = patch.look ? *patch.look : no_look;
    // Computed from the snapshot, before the field's dictionary is rewritten.
    const std::string da = FOLIONIX_TRY(patched_da(document, field, patch, look));
    const bool da_changes = patch.font_size || patch.style || look.font || look.text_colour;
    const std::uint32_t flags = FOLIONIX_TRY(patched_flags(field, patch));
    FOLIONIX_TRY_VOID(check_entries(field, patch));
    FOLIONIX_TRY_VOID(write_field_entries(document, field, patch, flags, da, da_changes));
    FOLIONIX_TRY_VOID(patch_widgets(document, field, patch, look));
    if (patch.rect) {
        FOLIONIX_TRY_VOID(write_rect(document, field, *patch.rect, full_name));
    }
    if (patch.format || patch.validate || patch.calculation) {
        FOLIONIX_TRY_VOID(write_scripts(document, field, patch));
    }
    if (patch.style) {
        FOLIONIX_TRY_VOID(restyle_widget_das(document, field, da));
    }
    if (patch.rotation) {
        // Reads MK again, so the colours or check style written by patch_widgets are kept.
        FOLIONIX_TRY_VOID(write_rotation(document, field, *patch.rotation, turned));
    }
    if (patch.caption) {
        FOLIONIX_TRY_VOID(write_caption(document, field, *patch.caption));
    }
    // Has to follow the writes above, because appearances are built from the stored entries, and
    // it needs the new name to find the field.
    FOLIONIX_TRY_VOID(redraw(document, working_name, patch));
    if (patch.calculation) {
        FOLIONIX_TRY_VOID(recalculate(document, runner));
    }
    return working_name;
}

}  // namespace folionix::forms

/*
 * Parses a stored settings text and copies its members into the live application state.
 * apply_settings_json drives the work: the apply_ helpers each handle a member or a related group,
 * while helpers such as recent_from build one record and return nothing when it is malformed. List
 * helpers such as apply_recent fill a local list first and assign it at the end, so a rejected
 * member leaves the earlier value standing. Some members are reset instead when absent, among them
 * combine_columns, last_session, ui_scale and actions. The comment style entries must exist
 * beforehand, because loading only edits them.
 */
#include "settings/settings_json.hpp"

#include "settings/docking_json.hpp"
#include "settings/enum_values.hpp"
#include "settings/services.hpp"
#include "settings/text_parse.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace folionix::settings {

namespace {

constexpr std::size_t kMaxPinnedFolders = 8;
// Counted in UTF-8 code points by first_chars, not in bytes.
constexpr std::size_t kMaxAuthorChars = 200;
// Lowest and highest width for each slot of the stored widths array, matched by index.
constexpr std::array<std::pair<float, float>, 5> kColumnWidthRanges = {
    {{120, 4000}, {110, 4000}, {60, 4000}, {80, 4000}, {100, 4000}}};

// get returns a reference, so the null it hands out for an absent member has to outlive the call.
const Json kNull = nullptr;

// An absent member and a stored null look the same through this function. Code that must tell them
// apart, as for "fill" or "reading_colors", calls read::member and tests the pointer. The result
// may refer into root and must not outlive it.
const Json& get(const Json& root, std::string_view key) {
    const Json* m = read::member(root, key);
    return m ? *m : kNull;
}

// No conversion takes place: the number 1 or the text "true" gives nothing.
std::optional<bool> boolean(const Json& v) {
    return v.is_boolean() ? std::optional(v.get<bool>()) : std::nullopt;
}

std::optional<float> finite_f32(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    // Finiteness is tested after narrowing, so a double that turns infinite as a float is refused
    // too.
    const float f = read::to_f32(v.get<double>());
    return std::isfinite(f) ? std::optional(f) : std::nullopt;
}

// The three docking members stand or fall together: without a "docking" value that reads well and
// passes check_layout, the two panel members are not looked at and the current arrangement stays.
void apply_docking(App& app, const Json& root) {
    const Json* member = read::member(root, "docking");
    if (member == nullptr) return;
    auto state = docking::dock_state_from_value(*member);
    if (!state || !docking::check_layout(*state)) return;
    Settings& s = app.settings;
    s.docking = std::move(*state);
    if (auto open = boolean(get(root, "docking_left_open"))) {
        s.docking_left_open = *open;
    } else {
        // Without a stored flag, the left side counts as open exactly when the layout contains the
        // Tools panel. s.docking must already hold the new state here.
        const auto refs = s.docking.layout.panel_refs();
        s.docking_left_open =
            std::find(refs.begin(), refs.end(), docking::PanelId::Tools) != refs.end();
    }
    auto right = enum_from_value<SidePanel>(get(root, "docking_right"));
    // Assigned in every case, so a null or unreadable value clears docking_right instead of
    // keeping the old one.
    s.docking_right = right ? std::optional(*right) : std::nullopt;
}

// Starts from a default CombineColumns and assigns it unconditionally, so a missing member
// restores the default order and clears the widths. Order and widths are judged separately: a bad
// order does not cost good widths.
void apply_combine_columns(Settings& s, const Json& root) {
    const Json& member = get(root, "combine_columns");
    CombineColumns c;
    const Json& order = get(member, "order");
    if (order.is_array() && order.size() == 5) {
        std::array<Column, 5> cols{};
        std::array<bool, 5> present{};
        bool ok = true;
        for (std::size_t i = 0; i < 5 && ok; ++i) {
            auto col = enum_from_value<Column>(order[i]);
            ok = col.has_value();
            if (ok) {
                cols[i] = *col;
                // Using the enum value as an index requires the Column values to stay within 0 to
                // 4.
                present[static_cast<std::size_t>(*col)] = true;
            }
        }
        // With five entries and five flags, all flags set means that each column occurs exactly
        // once. For Name, Name, Size, Modified, Warnings the Pages flag stays false and the
        // default order is kept.
        if (ok && std::all_of(present.begin(), present.end(), [](bool b) { return b; })) {
            c.order = cols;
        }
    }
    const Json& widths = get(member, "widths");
    if (widths.is_array() && widths.size() == 5) {
        std::array<float, 5> w{};
        bool ok = true;
        for (std::size_t i = 0; i < 5 && ok; ++i) {
            auto f = finite_f32(widths[i]);
            ok = f.has_value();
            // A width outside its range moves to the nearest limit, whereas one unusable entry
            // drops all five. In slot 0, 50 becomes 120 and 5000 becomes 4000.
            if (ok) w[i] = std::clamp(*f, kColumnWidthRanges[i].first, kColumnWidthRanges[i].second);
        }
        if (ok) c.widths = w;
    }
    s.combine_columns = c;
}

// Accepts two shapes: an array of exactly four values in the order of keys, or an object with
// those members. Both go through the same field lambda, so the value checks are identical.
std::optional<RecentFile> recent_from(const Json& v) {
    static constexpr std::array<std::string_view, 4> keys = {"name", "path", "pages", "size"};
    RecentFile r;
    // The index i refers to keys: 0 and 1 are texts, 2 and 3 are counts.
    auto field = [&](std::size_t i, const Json& x) -> read::Result<void> {
        if (i < 2) {
            auto t = read::string(x);
            if (!t) return std::unexpected(t.error());
            (i == 0 ? r.name : r.path) = *t;
            return {};
        }
        auto n = read::usize(x);
        if (!n) return std::unexpected(n.error());
        (i == 2 ? r.pages : r.size) = *n;
        return {};
    };
    if (v.is_array()) {
        if (v.size() != 4) return std::nullopt;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!field(i, v[i])) return std::nullopt;
        }
        return r;
    }
    if (!v.is_object()) return std::nullopt;
    auto seen = read::visit_fields(v, keys, field);
    if (!seen || !read::require(*seen, keys, {0, 1, 2, 3})) return std::nullopt;
    return r;
}

void apply_recent(Settings& s, const Json& v) {
    if (!v.is_array()) return;
    std::vector<RecentFile> list;
    for (const auto& e : v) {
        auto r = recent_from(e);
        if (!r) return;  // one bad entry costs the whole member
        list.push_back(std::move(*r));
    }
    // Runs after the whole list has been read, so a vanished file costs only its own entry. The
    // error_code overload keeps an unreachable path from throwing; such a path is dropped as well.
    std::erase_if(list, [](const RecentFile& r) {
        std::error_code ec;
        const auto st = std::filesystem::status(r.path, ec);
        return ec || st.type() == std::filesystem::file_type::not_found;
    });
    s.recent = std::move(list);
}

// The old session is always replaced, with an empty one if the value is not an object. Unlike in
// apply_recent, a bad file entry is skipped and the others survive.
void apply_last_session(Settings& s, const Json& v) {
    Workspace w;
    if (v.is_object()) {
        const Json& files = get(v, "files");
        if (files.is_array()) {
            for (const auto& e : files) {
                // The limit counts files kept, so skipped entries do not use it up.
                if (w.files.size() >= kMaxSessionFiles) break;
                const Json& path = get(e, "path");
                if (!path.is_string() || path.get_ref<const std::string&>().empty()) continue;
                const Json& page = get(e, "page");
                // A negative, fractional or missing page becomes 0; the file itself is kept.
                w.files.push_back({path.get<std::string>(),
                                   page.is_number_unsigned() ? page.get<std::uint64_t>() : 0});
            }
        }
        const Json& active = get(v, "active");
        if (active.is_string()) w.active = active.get<std::string>();
    }
    s.last_session = std::move(w);
}

void apply_pinned(App& app, const Json& v) {
    if (!v.is_array()) return;
    std::vector<std::string> folders;
    for (const auto& e : v) {
        if (folders.size() >= kMaxPinnedFolders) break;
        if (!e.is_string()) continue;
        auto folder = normalize_pinned_folder(e.get_ref<const std::string&>());
        // Duplicates are compared after normalization, so two spellings that normalize to the same
        // path yield one entry, at the position of the first.
        if (!folder || std::find(folders.begin(), folders.end(), *folder) != folders.end()) continue;
        folders.push_back(std::move(*folder));
    }
    app.settings.pinned_folders = std::move(folders);
    // Reached only when the list was replaced, even by an empty one; a value that is not an array
    // requests no rescan.
    app.pinned_rescan_requested = true;
}

// All three components must be finite numbers, otherwise there is no colour at all. Values outside
// 0 to 1 are clamped: 1.5, 0.2, -3 reads as 1, 0.2, 0.
std::optional<RealColor> read_rgb(const Json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    RealColor c{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return std::nullopt;
        c[i] = std::clamp(v[i].get<double>(), 0.0, 1.0);
    }
    return c;
}

// Edits the entries already in s.comment_styles and never adds one, so a tool without an entry
// there is skipped and an empty list stays empty. Within an entry each property is taken on its
// own; a bad colour does not stop the opacity.
void apply_comment_styles(Settings& s, const Json& v) {
    if (!v.is_array()) return;
    for (const auto& e : v) {
        if (!e.is_object()) continue;
        const Json& tool = get(e, "tool");
        auto kind = tool.is_string() ? tool_from_identifier(tool.get_ref<const std::string&>())
                                     : std::nullopt;
        if (!kind) continue;
        auto style = std::find_if(s.comment_styles.begin(), s.comment_styles.end(),
                                  [&](const CommentStyle& c) { return c.tool == *kind; });
        if (style == s.comment_styles.end()) continue;
        if (auto c = read_rgb(get(e, "color"))) style->color = *c;
        // NaN has to be excluded first, because std::clamp would pass it through. An opacity of
        // 0.05 becomes 0.1.
        if (const Json& o = get(e, "opacity"); o.is_number() && !std::isnan(o.get<double>())) {
            style->opacity = std::clamp(o.get<double>(), 0.1, 1.0);
        }
        if (const Json& w = get(e, "width"); w.is_number() && !std::isnan(w.get<double>())) {
            style->width = std::clamp(w.get<double>(), comment_min_width(*kind), 12.0);
        }
        // Three cases: an absent fill keeps the current one, null removes it, and a readable
        // colour replaces it. An unreadable colour also keeps the current one.
        if (const Json* f = read::member(e, "fill")) {
            if (f->is_null()) style->fill.reset();
            else if (auto c = read_rgb(*f)) style->fill = *c;
        }
    }
}

// Takes an array of five or six values in the order of keys, or an object in which only "unusable"
// may be left out.
std::optional<DigitalIdEntry> digital_id_from(const Json& v) {
    static constexpr std::array<std::string_view, 6> keys = {"path", "name", "issuer",
                                                             "email", "expires", "unusable"};
    DigitalIdEntry d;
    std::array<std::string*, 5> texts = {&d.path, &d.name, &d.issuer, &d.email, &d.expires};
    auto field = [&](std::size_t i, const Json& x) -> read::Result<void> {
        // Must come before the table access below, since texts has only the indices 0 to 4. A null
        // leaves d.unusable empty.
        if (i == 5) {
            if (x.is_null()) return {};
            auto t = read::string(x);
            if (!t) return std::unexpected(t.error());
            d.unusable = *t;
            return {};
        }
        auto t = read::string(x);
        if (!t) return std::unexpected(t.error());
        *texts[i] = *t;
        return {};
    };
    if (v.is_array()) {
        if (v.size() < 5 || v.size() > 6) return std::nullopt;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!field(i, v[i])) return std::nullopt;
        }
        return d;
    }
    if (!v.is_object()) return std::nullopt;
    auto seen = read::visit_fields(v, keys, field);
    if (!seen || !read::require(*seen, keys, {0, 1, 2, 3, 4})) return std::nullopt;
    return d;
}

// One malformed entry discards the new list and keeps the current one.
void apply_digital_ids(Settings& s, const Json& v) {
    if (!v.is_array()) return;
    std::vector<DigitalIdEntry> ids;
    for (const auto& e : v) {
        auto d = digital_id_from(e);
        if (!d) return;
        ids.push_back(std::move(*d));
    }
    s.digital_ids = std::move(ids);
}

// A single element that is not a string rejects the member before anything changes. A string from
// which no certificates can be read is merely skipped, and one string may contribute several list
// entries.
void apply_trusted(App& app, const Json& v) {
    if (!v.is_array() ||
        !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); })) {
        return;
    }
    std::vector<std::string> certs;
    for (const auto& e : v) {
        if (auto found = certificates_from_text(e.get_ref<const std::string&>())) {
            certs.insert(certs.end(), found->begin(), found->end());
        }
    }
    app.settings.trusted = std::move(certs);
    for (auto& tab : app.tabs) tab.invalidate_renders();  // signature status may change
}

template <typename E>
void apply_enum(E& target, const Json& root, std::string_view key) {
    if (auto e = enum_from_value<E>(get(root, key))) target = *e;
}

void apply_bool(bool& target, const Json& root, std::string_view key) {
    if (auto b = boolean(get(root, key))) target = *b;
}

// Later forms override earlier ones: typed text replaces strokes, and an image replaces both.
// settings_json fills at most one of the three members, so this matters only for a text that holds
// several. If none is usable, the current signature stays.
void apply_signature(Settings& s, const Json& root) {
    if (auto strokes = strokes_from_value(get(root, "signature")))
        s.signature = Drawn{std::move(*strokes)};
    if (const Json& t = get(root, "signature_text");
        t.is_string() && !text::trim(t.get_ref<const std::string&>()).empty()) {
        s.signature = Typed{t.get<std::string>()};
    }
    // Only the image form is accepted from this member, while "initials" below may hold whichever
    // form the reader returns.
    if (auto image = saved_signature_from_value(get(root, "signature_image"));
        image && std::holds_alternative<Image>(*image)) {
        s.signature = std::move(*image);
    }
    if (auto initials = saved_signature_from_value(get(root, "initials"))) {
        s.initials = std::move(*initials);
    }
}

// Cuts after n code points without splitting a UTF-8 sequence; a shorter text is returned whole.
std::string first_chars(std::string_view s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Continuation bytes have the top bits 10 and are not counted. For "aéb" with n = 2, the
        // byte of "b" is the first start byte met with count at 2, so the three bytes of "aé" are
        // returned.
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80 && count++ == n) {
            return std::string(s.substr(0, i));
        }
    }
    return std::string(s);
}

}  // namespace

void apply_settings_json(App& app, std::string_view text_in) {
    auto parsed = parse_json(text_in);
    if (!parsed) return;
    // A value that is not an object reads as an object without members.
    const Json root = parsed->is_object() ? std::move(*parsed) : Json::object();
    Settings& s = app.settings;

    apply_docking(app, root);
    apply_combine_columns(s, root);
    if (const Json& v = get(root, "combine_view"); v == "grid" || v == "list") {
        s.combine_list_view = v == "list";
    }
    // Clamped, unlike fill_text_size and ui_scale below, where a value out of range is not used.
    if (auto z = finite_f32(get(root, "combine_zoom"))) s.combine_zoom = std::clamp(*z, 0.6f, 2.0f);
    apply_recent(s, get(root, "recent"));
    apply_bool(s.reopen_last_session, root, "reopen_last_session");
    apply_last_session(s, get(root, "last_session"));
    apply_bool(s.system_title_bar, root, "system_title_bar");
    apply_bool(s.reload_changed_files, root, "reload_changed_files");
    apply_pinned(app, get(root, "pinned_folders"));
    // Goes through the application's setter, not a plain assignment to the settings field.
    if (auto theme = enum_from_value<ThemePreference>(get(root, "theme"))) app.set_theme(*theme);
    apply_enum(s.scroll_speed, root, "scroll_speed");
    apply_enum(s.animation_effects, root, "animation_effects");
    apply_enum(s.default_mode, root, "default_mode");
    if (const Json& v = get(root, "default_layout"); v.is_string()) {
        if (auto flags = parse_page_layout(v.get_ref<const std::string&>())) {
            // The pair holds the two-page flag first and the continuous flag second.
            std::tie(s.default_two_page, s.default_continuous) = *flags;
        }
    }
    apply_enum(s.units, root, "units");
    apply_bool(s.highlight_fields, root, "highlight_fields");
    apply_bool(s.comments_panel_closed, root, "comments_panel_closed");
    apply_bool(s.right_panel_closed, root, "right_panel_closed");
    if (const Json& v = get(root, "default_zoom"); v.is_string()) {
        if (auto z = parse_zoom_setting(v.get_ref<const std::string&>())) s.default_zoom = *z;
    }
    if (const Json& v = get(root, "language"); v.is_string()) {
        if (auto lang = canonical_language(v.get_ref<const std::string&>())) s.language = *lang;
    }
    apply_bool(s.flatten_fill_sign, root, "flatten_fill_sign");
    if (const Json& v = get(root, "fill_text_size"); v.is_number()) {
        const double d = v.get<double>();
        if (d >= 4 && d <= 300) s.fill_text_size = d;
    }
    if (auto prefs = RedactPrefs::from_value(get(root, "redact_prefs"))) {
        s.redact_prefs = *prefs;
        // The working copy starts from the same preferences as the stored defaults.
        app.redact_working = *prefs;
    }
    // The pointer keeps a stored null apart from an absent member: null still reaches the reader,
    // absence changes nothing.
    if (const Json* v = read::member(root, "reading_colors")) {
        if (auto colors = reading_colors_from_value(*v)) s.reading_colors = *colors;
    }
    auto scale = finite_f32(get(root, "ui_scale"));
    // An absent or out-of-range scale clears the setting rather than keeping the old one.
    s.ui_scale = scale && *scale >= 0.5f && *scale <= 3.0f ? scale : std::nullopt;
    if (const Json& v = get(root, "date_format"); v.is_string()) {
        const auto& pattern = v.get_ref<const std::string&>();
        if (!date_format_error(pattern)) {
            // The default pattern is kept as "none"; settings_json writes it out again by name.
            s.date_pattern = pattern == kDefaultDatePattern ? std::nullopt : std::optional(pattern);
        }
    }
    if (const Json& v = get(root, "date_language"); v.is_string()) {
        if (auto lang = match_date_language(v.get_ref<const std::string&>())) s.date_language = *lang;
    }
    if (const Json& v = get(root, "author"); v.is_string()) {
        const auto trimmed = text::trim(v.get_ref<const std::string&>());
        // Trimming comes before the cut, so leading blanks do not use up the limit. A blank name
        // keeps the current author.
        if (!trimmed.empty()) s.author = first_chars(trimmed, kMaxAuthorChars);
    }
    apply_bool(s.hide_empty_highlight_hover, root, "hide_empty_highlight_hover");
    apply_comment_styles(s, get(root, "comment_styles"));
    apply_signature(s, root);
    if (auto g = sign_graphic_from_value(get(root, "sign_graphic"))) s.sign_graphic = *g;
    apply_digital_ids(s, get(root, "digital_ids"));
    if (const Json& v = get(root, "certificate_database"); v.is_string()) {
        const auto& folder = v.get_ref<const std::string&>();
        // An empty text clears the folder, while a null or absent member leaves it as it is.
        s.certificate_database = folder.empty() ? std::nullopt : std::optional(folder);
    }
    // Stamps and actions are replaced even when their member is absent.
    s.custom_stamps = custom_stamps_from_list(get(root, "custom_stamps"));
    const Json& actions = get(root, "actions");
    s.actions = actions.is_array() ? actions::read_actions(actions) : std::vector<CustomAction>{};
    // The stored flag has the opposite sense of the field: false sets scripts_disabled.
    if (auto js = boolean(get(root, "javascript"))) s.scripts_disabled = !*js;
    apply_trusted(app, get(root, "trusted"));
}

}  // namespace folionix::settings

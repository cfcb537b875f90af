/*
 * Turns the settings record and the open tabs into the JSON text that apply_settings_json reads
 * back. settings_json builds one object, using the _to_value helpers for nested records and
 * writing null for many unset options. Member names, layout words and the shape of each record
 * have to agree with the loader, which passes over what it does not recognize. The last session is
 * the exception to copying from the record: it comes from the tabs through session_files, or from
 * a workspace captured earlier.
 */
#include "settings/settings_json.hpp"

#include "settings/docking_json.hpp"
#include "settings/enum_values.hpp"
#include "settings/services.hpp"

#include <filesystem>

namespace folionix::settings {

namespace {

// A relative path is resolved against the current directory, so the stored path still works when
// the next run starts elsewhere: "a.pdf" in /work becomes /work/a.pdf. The file need not exist. An
// empty path or a failed lookup gives nothing.
std::optional<std::string> absolute_text(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    if (ec) return std::nullopt;
    return abs.string();
}

Json workspace_to_value(const Workspace& w) {
    Json files = Json::array();
    for (const auto& f : w.files) {
        Json o = Json::object();
        o["path"] = f.path;
        o["page"] = f.page;
        files.push_back(std::move(o));
    }
    Json out = Json::object();
    out["files"] = std::move(files);
    out["active"] = w.active ? Json(*w.active) : Json(nullptr);
    return out;
}

Json strings_to_value(const std::vector<std::string>& list) {
    Json out = Json::array();
    for (const auto& s : list) out.push_back(s);
    return out;
}

// Both flags are folded into one word: two-page with continuous is "two-up", two-page alone
// "two-page", continuous alone "continuous", neither "single". The loader splits the word again
// with parse_page_layout.
std::string_view layout_word(bool two_page, bool continuous) {
    if (two_page) return continuous ? "two-up" : "two-page";
    return continuous ? "continuous" : "single";
}

Json comment_styles_to_value(const std::vector<CommentStyle>& styles) {
    Json out = Json::array();
    for (const auto& s : styles) {
        Json o = Json::object();
        o["tool"] = std::string(tool_identifier(s.tool));
        o["color"] = real_color_to_value(s.color);
        o["opacity"] = number_or_null(s.opacity);
        o["width"] = number_or_null(s.width);
        // Null is written on purpose, since the loader removes a fill only for null and keeps the
        // current one when the member is absent.
        o["fill"] = s.fill ? real_color_to_value(*s.fill) : Json(nullptr);
        out.push_back(std::move(o));
    }
    return out;
}

Json digital_ids_to_value(const std::vector<DigitalIdEntry>& ids) {
    Json out = Json::array();
    for (const auto& id : ids) {
        // Entries of a system store are listed from the store again at every start.
        if (id.path.starts_with("windows:") || id.path.starts_with("keychain:")) continue;
        Json o = Json::object();
        o["path"] = id.path;
        o["name"] = id.name;
        o["issuer"] = id.issuer;
        o["email"] = id.email;
        o["expires"] = id.expires;
        // Left out when unset; the loader requires the other five members but not this one.
        if (id.unusable) o["unusable"] = *id.unusable;
        out.push_back(std::move(o));
    }
    return out;
}

Json actions_to_value(const std::vector<CustomAction>& actions) {
    Json out = Json::array();
    for (const auto& a : actions) {
        Json steps = Json::array();
        for (const auto& s : a.steps) {
            // Each step is a pair of name and text. The text is blanked for kinds that do not use
            // it, so leftover input is not stored.
            steps.push_back(Json::array({std::string(actions::step_name(s.kind)),
                                         actions::step_uses_text(s.kind) ? s.text : ""}));
        }
        Json o = Json::object();
        o["name"] = a.name;
        o["description"] = a.description;
        o["steps"] = std::move(steps);
        out.push_back(std::move(o));
    }
    return out;
}

Json combine_columns_to_value(const CombineColumns& c) {
    Json order = Json::array();
    for (auto col : c.order) order.push_back(enum_to_value(col));
    Json out = Json::object();
    out["order"] = std::move(order);
    // Null stands for widths never set. The loader accepts only an array of five and otherwise
    // leaves them unset.
    if (c.widths) {
        Json widths = Json::array();
        for (float w : *c.widths) widths.push_back(number_or_null(w));
        out["widths"] = std::move(widths);
    } else {
        out["widths"] = nullptr;
    }
    return out;
}

}  // namespace

Workspace session_files(const App& app) {
    Workspace w;
    for (const auto& tab : app.tabs) {
        // Counts stored files, not tabs, so tabs without a saved document do not use up the limit.
        if (w.files.size() >= kMaxSessionFiles) break;
        const auto* doc = app.find_document(tab.document_id);
        // A tab whose document is gone or was never saved has no path to reopen and is left out.
        if (doc == nullptr || !doc->path) continue;
        auto abs = absolute_text(*doc->path);
        if (!abs) continue;
        w.files.push_back({*abs, tab.current_page});
    }
    // The index is checked against the tab list before use. The path is built by absolute_text as
    // for the files above, so both spell the same document alike.
    if (app.active_tab && *app.active_tab < app.tabs.size()) {
        const auto* doc = app.find_document(app.tabs[*app.active_tab].document_id);
        if (doc != nullptr && doc->path) w.active = absolute_text(*doc->path);
    }
    return w;
}

std::string settings_json(const App& app) {
    const Settings& s = app.settings;
    Json out = Json::object();
    out["docking"] = docking::to_value(s.docking);
    out["docking_left_open"] = s.docking_left_open;
    out["docking_right"] = s.docking_right ? enum_to_value(*s.docking_right) : Json(nullptr);
    Json recent = Json::array();
    for (const auto& r : s.recent) {
        Json o = Json::object();
        o["name"] = r.name;
        o["path"] = r.path;
        o["pages"] = r.pages;
        o["size"] = r.size;
        recent.push_back(std::move(o));
    }
    out["recent"] = std::move(recent);
    out["reopen_last_session"] = s.reopen_last_session;
    // With reopening off, null is stored, which the loader turns into an empty session. Otherwise
    // the value reflects the tabs at the time of writing; s.last_session, which the loader fills,
    // is not written back.
    if (!s.reopen_last_session) {
        out["last_session"] = nullptr;
    } else if (app.closing && app.captured_workspace) {
        // Documents closed during shutdown still belong to the session being left.
        out["last_session"] = workspace_to_value(*app.captured_workspace);
    } else {
        out["last_session"] = workspace_to_value(session_files(app));
    }
    out["reload_changed_files"] = s.reload_changed_files;
    out["system_title_bar"] = s.system_title_bar;
    out["pinned_folders"] = strings_to_value(s.pinned_folders);
    out["theme"] = enum_to_value(s.theme);
    out["scroll_speed"] = enum_to_value(s.scroll_speed);
    out["animation_effects"] = enum_to_value(s.animation_effects);
    out["default_mode"] = enum_to_value(s.default_mode);
    out["default_layout"] = std::string(layout_word(s.default_two_page, s.default_continuous));
    out["default_zoom"] = zoom_setting_to_text(s.default_zoom);
    out["highlight_fields"] = s.highlight_fields;
    out["units"] = enum_to_value(s.units);
    out["language"] = s.language;
    out["reading_colors"] = reading_colors_to_value(s.reading_colors);
    // An unset scale becomes null, which the loader reads as unset again.
    out["ui_scale"] = s.ui_scale ? number_or_null(*s.ui_scale) : Json(nullptr);
    out["flatten_fill_sign"] = s.flatten_fill_sign;
    out["fill_text_size"] = number_or_null(s.fill_text_size);
    // An unset pattern is written as the default text, and the loader maps that text back to
    // unset.
    out["date_format"] = s.date_pattern.value_or(std::string(kDefaultDatePattern));
    out["date_language"] = s.date_language ? Json(*s.date_language) : Json(nullptr);
    out["author"] = s.author;
    out["comment_styles"] = comment_styles_to_value(s.comment_styles);
    // All three members start as null and at most one is filled, according to the form the
    // signature holds. An earlier form therefore cannot reappear on loading, where a later member
    // would override it.
    out["signature"] = nullptr;
    out["signature_text"] = nullptr;
    out["signature_image"] = nullptr;
    if (s.signature) {
        if (const auto* d = std::get_if<Drawn>(&*s.signature)) {
            out["signature"] = strokes_to_value(d->strokes);
        } else if (const auto* t = std::get_if<Typed>(&*s.signature)) {
            out["signature_text"] = t->text;
        } else {
            // Reached for a form that is neither Drawn nor Typed; the loader takes this member
            // only when it holds an Image.
            out["signature_image"] = saved_signature_to_value(*s.signature);
        }
    }
    out["initials"] = s.initials ? saved_signature_to_value(*s.initials) : Json(nullptr);
    out["sign_graphic"] = sign_graphic_to_value(s.sign_graphic);
    out["digital_ids"] = digital_ids_to_value(s.digital_ids);
    out["certificate_database"] =
        s.certificate_database ? Json(*s.certificate_database) : Json(nullptr);
    out["trusted"] = strings_to_value(s.trusted);
    Json stamps = Json::array();
    for (const auto& st : s.custom_stamps) stamps.push_back(custom_stamp_to_value(st));
    out["custom_stamps"] = std::move(stamps);
    // Stored in the opposite sense, as enabled rather than disabled; the loader inverts it again.
    out["javascript"] = !s.scripts_disabled;
    out["actions"] = actions_to_value(s.actions);
    out["combine_columns"] = combine_columns_to_value(s.combine_columns);
    // These are the two words the loader accepts; with another one it would keep its current view.
    out["combine_view"] = s.combine_list_view ? "list" : "grid";
    out["combine_zoom"] = number_or_null(s.combine_zoom);
    out["comments_panel_closed"] = s.comments_panel_closed;
    out["right_panel_closed"] = s.right_panel_closed;
    out["redact_prefs"] = s.redact_prefs.to_value();
    out["hide_empty_highlight_hover"] = s.hide_empty_highlight_hover;
    return to_compact_text(out);
}

}  // namespace folionix::settings

/*
 * Checks that application state survives being written as settings JSON and applied again, and how
 * loading treats damaged or out-of-range members. The write tests fill an App, turn it into text
 * and inspect the parsed value or, where the exact digits or spacing matter, the raw text. The
 * load tests apply a text to an existing App in place and look at what changed. Because loading
 * edits the App it is given, tests of kept or replaced values first plant a recognisable old one.
 * Tests that need a real certificate take it from the corpus.
 */
#include "settings/settings_json.hpp"

#include "settings/docking_json.hpp"
#include "settings/services.hpp"
#include "settings/value_read.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace folionix::settings;

namespace {

// Installs the default comment styles, since loading adjusts the entries already present and adds
// none for tools it does not know.
App new_app() {
    App app;
    app.settings.comment_styles = folionix::settings::default_comment_styles();
    return app;
}

// Parses the text that would be stored, so tests see what a reader gets. The unchecked dereference
// relies on the writer producing valid JSON.
Json written(const App& app) { return *parse_json(settings_json(app)); }

App loaded(std::string_view text) {
    App app = new_app();
    apply_settings_json(app, text);
    return app;
}

// For tests that must set up earlier state. The result refers to the caller's App, which has to
// outlive it.
App& loaded_into(App& app, std::string_view text) {
    apply_settings_json(app, text);
    return app;
}

std::string member_keys(const std::string& text) {
    std::string keys;
    // Held in a named variable because items() refers to it; a temporary would be gone while the
    // loop still runs.
    const Json v = *parse_json(text);
    for (const auto& [k, e] : v.items()) keys += k + ",";
    return keys;
}

}  // namespace

// A real certificate as the settings keep it: stored texts are read by the signature library,
// which refuses blocks that are not certificates.
std::string stored_certificate() {
    std::ifstream in(folionix::testing::kCorpus / "signatures/pki/selfsigned.cert.pem");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Takes the reader's own form of the certificate instead of the raw file text, so it can be
    // compared directly with what loading stores.
    const auto read = certificates_from_text(text);
    // A missing file, a failed read or any count but one gives an empty string, which callers must
    // check for before using the result.
    return read && read->size() == 1 ? read->front() : std::string();
}

TEST(SettingsWrite, AllMembersSortedCompactAndNullsWritten) {
    App app = new_app();
    const std::string text = settings_json(app);
    // Compares the complete list of names, so adding, removing or renaming a member means updating
    // this text.
    EXPECT_EQ(member_keys(text),
              "actions,animation_effects,author,certificate_database,combine_columns,combine_view,combine_zoom,"
              "comment_styles,comments_panel_closed,custom_stamps,date_format,date_language,"
              "default_layout,default_mode,default_zoom,digital_ids,docking,docking_left_open,"
              "docking_right,fill_text_size,flatten_fill_sign,hide_empty_highlight_hover,"
              "highlight_fields,initials,javascript,language,last_session,pinned_folders,"
              "reading_colors,recent,redact_prefs,reload_changed_files,reopen_last_session,"
              "right_panel_closed,scroll_speed,sign_graphic,signature,signature_image,"
              "signature_text,system_title_bar,theme,trusted,ui_scale,units,");
    // Searches string values as well as the layout, so it also relies on no default value
    // containing a space.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
    const Json v = *parse_json(text);
    // Empty lists are written as [], neither left out nor written as null.
    for (const char* key : {"recent", "pinned_folders", "digital_ids", "custom_stamps", "actions", "trusted"}) {
        EXPECT_EQ(v[key], Json::array()) << key;
    }
    EXPECT_EQ(v["date_format"], "m/d/yyyy");
    EXPECT_TRUE(v["date_language"].is_null());
    EXPECT_TRUE(v["ui_scale"].is_null());
    EXPECT_TRUE(v["certificate_database"].is_null());
    EXPECT_EQ(to_compact_text(v["combine_columns"]),
              R"({"order":["name","pages","size","modified","warnings"],"widths":null})");
    EXPECT_EQ(to_compact_text(v["reading_colors"]), R"({"params":null})");
}

TEST(SettingsWrite, SessionSignatureIdsAndNumberForms) {
    App app = new_app();
    for (std::uint64_t i = 0; i < 70; ++i) {
        // Document ids equal their index, and each tab points at its document by that id.
        app.documents.push_back({i, "/docs/" + std::to_string(i) + ".pdf", "d", false, {}});
        app.tabs.push_back({.document_id = i, .current_page = i % 3});
    }
    app.documents[5].path.reset();  // unsaved: skipped, not counted
    app.active_tab = 2;
    // The documents are open, yet no session is written until reopen_last_session is switched on.
    EXPECT_TRUE(written(app)["last_session"].is_null());
    app.settings.reopen_last_session = true;
    const Json session = written(app)["last_session"];
    // 70 documents less the unsaved one leave 69, of which 64 are written: 0 to 4 and 6 to 64.
    // That puts 6.pdf at index 5 and 64.pdf at index 63.
    ASSERT_EQ(session["files"].size(), 64u);
    EXPECT_EQ(session["files"][5]["path"], "/docs/6.pdf");
    EXPECT_EQ(session["files"][63]["path"], "/docs/64.pdf");
    EXPECT_EQ(session["active"], "/docs/2.pdf");

    // One signature setting is spread over three members. A typed one fills signature_text and
    // leaves the other two null.
    app.settings.signature = Typed{"Ann"};
    app.settings.digital_ids = {{"windows:abc", "n", "i", "e", "x", {}}, {"/ids/a.p12", "n", "i", "e", "x", {}}};
    // Zoom is stored as a whole percentage, so 0.875, or 87.5%, is written as 88%.
    app.settings.default_zoom = {ZoomSetting::Kind::Fixed, 0.875f};
    // JSON has no NaN, so the scale must come out as null for the text to stay readable.
    app.settings.ui_scale = NAN;
    app.settings.combine_zoom = 0.6f;
    const Json v = written(app);
    EXPECT_TRUE(v["signature"].is_null());
    EXPECT_TRUE(v["signature_image"].is_null());
    EXPECT_EQ(v["signature_text"], "Ann");
    ASSERT_EQ(v["digital_ids"].size(), 1u);
    // An unset reason is left out altogether, unlike the unset members at the top level, which are
    // written as null.
    EXPECT_FALSE(v["digital_ids"][0].contains("unusable"));
    EXPECT_EQ(v["default_zoom"], "88%");
    EXPECT_TRUE(v["ui_scale"].is_null());
    // Looks at the raw text, because the digits chosen for the widened float are the point here.
    EXPECT_NE(settings_json(app).find(R"("combine_zoom":0.6000000238418579)"), std::string::npos);
}

// Fit height has a word of its own: written as fit width it came back as fit width.
TEST(SettingsWrite, EveryDefaultZoomKindReadsBack) {
    // The fixed factor 1.25 is exactly 125%, so rounding to whole percentages does not disturb the
    // comparison.
    for (const ZoomSetting zoom : {ZoomSetting{ZoomSetting::Kind::FitWidth, 1},
                                   ZoomSetting{ZoomSetting::Kind::FitPage, 1},
                                   ZoomSetting{ZoomSetting::Kind::FitHeight, 1},
                                   ZoomSetting{ZoomSetting::Kind::Fixed, 1.25f}}) {
        App app = new_app();
        app.settings.default_zoom = zoom;
        EXPECT_EQ(loaded(settings_json(app)).settings.default_zoom, zoom)
            << written(app)["default_zoom"];
    }
    // The parser ignores surrounding spaces and letter case.
    EXPECT_EQ(parse_zoom_setting(" Fit-Height "), (ZoomSetting{ZoomSetting::Kind::FitHeight, 1}));
}

TEST(SettingsWrite, WrittenRecordReadsBackUnchanged) {
    FOLIONIX_REQUIRE_CORPUS();
    App app = new_app();
    Settings& s = app.settings;
    // The values below are chosen to be ones that loading leaves alone. A value that loading
    // clamps, trims or drops would make the two texts differ for a reason unrelated to writing.
    s.docking_right = SidePanel::Layers;
    s.theme = ThemePreference::Dark;
    s.units = Units::Points;
    s.default_two_page = true;
    s.default_zoom = {ZoomSetting::Kind::Fixed, 1.5f};
    s.language = "pt-br";
    s.reading_colors = ReadingParams{{1, 2, 3}, {4, 5, 6}, true, false};
    s.ui_scale = 1.25f;
    s.date_pattern = "yyyy-mm-dd";
    s.date_language = "de";
    s.author = "Ann";
    s.comment_styles[0].fill = RealColor{0.5, 0.5, 0.5};
    s.signature = Drawn{{{{1, 2}, {3, 4}}}};
    s.initials = Typed{"AB"};
    s.pinned_folders = {"/tmp"};
    // The Sanitize step has empty text because loading discards text given to that kind of step.
    s.actions = {{"A", "d", {{StepKind::AddFooter, "foot"}, {StepKind::Sanitize, ""}}, false}};
    // 200 lies above every column's minimum and below the maximum of 4000, so no width is clamped.
    s.combine_columns.widths = std::array<float, 5>{200, 200, 200, 200, 200};
    s.combine_list_view = true;
    s.scripts_disabled = true;
    s.redact_prefs.use_overlay = true;
    s.trusted = {stored_certificate()};
    ASSERT_FALSE(s.trusted.front().empty());
    s.certificate_database = "sql:/tmp/nssdb";
    App back = loaded(settings_json(app));
    // Writing both sides again compares every stored member at once, without needing equality on
    // the whole settings type.
    EXPECT_EQ(settings_json(back), settings_json(app));
    // Loading also fills the working copy of the redaction preferences, which the settings text
    // alone would not reveal.
    EXPECT_EQ(back.redact_working.to_value(), s.redact_prefs.to_value());
}

TEST(SettingsLoad, UnparsableTextsChangeNothingAndNonObjectsReset) {
    App defaults = new_app();
    // This stamp and the scale below are not defaults, so an unwanted reset by an unparsable text
    // would show up in the comparison.
    defaults.settings.custom_stamps.push_back({"c", "n", "f", 0, nullptr});
    defaults.settings.ui_scale = 2.0f;
    for (const char* text : {"{", "{}x", "", "[1, 2"}) {
        App app = defaults;
        apply_settings_json(app, text);
        EXPECT_EQ(settings_json(app), settings_json(defaults)) << text;
    }
    // A valid text that is not an object acts like an empty one: the members checked below return
    // to their defaults instead of keeping the values planted here.
    for (const char* text : {"{}", "[1, 2]"}) {
        App app = defaults;
        app.settings.combine_columns.widths = std::array<float, 5>{};
        app.settings.last_session.files.push_back({"/x", 1});
        app.settings.actions.push_back({});
        apply_settings_json(app, text);
        EXPECT_TRUE(app.settings.custom_stamps.empty()) << text;
        EXPECT_TRUE(app.settings.actions.empty());
        EXPECT_EQ(app.settings.ui_scale, std::nullopt);
        EXPECT_EQ(app.settings.combine_columns, CombineColumns{});
        EXPECT_EQ(app.settings.last_session, Workspace{});
        EXPECT_EQ(app.settings.theme, ThemePreference::Light);
        EXPECT_FALSE(app.settings.highlight_fields);
        EXPECT_EQ(app.settings.fill_text_size, 10.0);
    }
    App deep = defaults;
    // The 200 nested arrays exceed the parser's depth limit, so the whole text is refused. Even
    // the theme, which comes before them, is not applied.
    apply_settings_json(deep, R"({"theme": "Dark", "x": )" + std::string(200, '[') + std::string(200, ']') + "}");
    EXPECT_EQ(deep.settings.theme, ThemePreference::Light);
}

TEST(SettingsLoad, NumbersAndRangesMemberByMember) {
    // check is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* text;
        bool (*check)(const Settings&);
    };
    // Out-of-range numbers follow two rules. Combine zoom and column widths are clamped, so 5
    // becomes 2 and a width of 10 becomes that column's minimum. Text size and interface scale are
    // discarded, so 301 gives the default 10 and 3.5 gives no scale; their limits 4, 300, 0.5 and
    // 3 are accepted. A column order must name all five columns once, or the default order is
    // used. Stroke coordinates such as 1e300, too large for a float, make the drawing unreadable.
    const Case cases[] = {
        {R"({"combine_columns": {"order": ["name","pages","size","modified"]}})",
         [](const Settings& s) { return s.combine_columns.order == CombineColumns::kDefaultOrder; }},
        {R"({"combine_columns": {"order": ["warnings","name","name","size","modified"]}})",
         [](const Settings& s) { return s.combine_columns.order == CombineColumns::kDefaultOrder; }},
        {R"({"combine_columns": {"order": ["warnings","name","pages","size","modified"]}})",
         [](const Settings& s) { return s.combine_columns.order[0] == Column::Warnings; }},
        {R"({"combine_columns": {"widths": [10, 10, 10, 10, 10000]}})",
         [](const Settings& s) { return s.combine_columns.widths == std::array<float, 5>{120, 110, 60, 80, 4000}; }},
        {R"({"combine_zoom": 5})", [](const Settings& s) { return s.combine_zoom == 2.0f; }},
        {R"({"combine_zoom": 0.1})", [](const Settings& s) { return s.combine_zoom == 0.6f; }},
        {R"({"combine_zoom": "1", "combine_view": "List"})",
         [](const Settings& s) { return s.combine_zoom == 1.0f && !s.combine_list_view; }},
        {R"({"fill_text_size": 3.9})", [](const Settings& s) { return s.fill_text_size == 10; }},
        {R"({"fill_text_size": 301})", [](const Settings& s) { return s.fill_text_size == 10; }},
        {R"({"fill_text_size": 4})", [](const Settings& s) { return s.fill_text_size == 4; }},
        {R"({"fill_text_size": 300})", [](const Settings& s) { return s.fill_text_size == 300; }},
        {R"({"ui_scale": 3.5})", [](const Settings& s) { return !s.ui_scale; }},
        {R"({"ui_scale": 0.5})", [](const Settings& s) { return s.ui_scale == 0.5f; }},
        {R"({"ui_scale": 3.0})", [](const Settings& s) { return s.ui_scale == 3.0f; }},
        {R"({"author": "   "})", [](const Settings& s) { return s.author == "Guest"; }},
        {R"({"author": "  Ann "})", [](const Settings& s) { return s.author == "Ann"; }},
        {R"({"signature_text": "  "})", [](const Settings& s) { return !s.signature; }},
        {R"({"signature_text": " x "})", [](const Settings& s) { return std::get<Typed>(*s.signature).text == " x "; }},
        {R"({"signature_image": {"Typed": "x"}})", [](const Settings& s) { return !s.signature; }},
        {R"({"signature": [[[1, 1e300]]]})", [](const Settings& s) { return !s.signature; }},
        {R"({"initials": {"Typed": "x"}})", [](const Settings& s) { return s.initials.has_value(); }},
        {R"({"initials": {"Drawn": [[[1, 1e300]]]}})", [](const Settings& s) { return !s.initials; }},
        {R"({"initials": {"Drawn": [[[1, 0.5]]]}})", [](const Settings& s) { return s.initials.has_value(); }},
        {R"({"javascript": false})", [](const Settings& s) { return s.scripts_disabled; }},
        {R"({"language": "DE", "theme": {"Dark": null}})",
         [](const Settings& s) { return s.language == "de" && s.theme == ThemePreference::Dark; }},
        {R"({"date_format": "m/d/yyyy", "date_language": " FR "})",
         [](const Settings& s) { return !s.date_pattern && s.date_language == "fr"; }},
        {R"({"default_layout": "Two-Up", "default_zoom": "FIT-PAGE"})",
         [](const Settings& s) { return s.default_two_page && s.default_continuous && s.default_zoom.kind == ZoomSetting::Kind::FitPage; }},
        {R"({"trusted": ["x", 1]})", [](const Settings& s) { return s.trusted.size() == 1; }},
        {R"({"trusted": []})", [](const Settings& s) { return s.trusted.empty(); }},
    };
    for (const auto& c : cases) {
        App app = new_app();
        // Gives the trusted cases something to replace. For ["x", 1] the expected single entry is
        // this old one: the number spoils the whole list, and x alone holds no certificate. An
        // empty list does clear it.
        app.settings.trusted = {"old"};
        EXPECT_TRUE(c.check(loaded_into(app, c.text).settings)) << c.text;
    }
}

// Each stored text is read as certificates: a text with a block that is not one is skipped
// whole, the others are kept in order, several blocks of one text each count.
TEST(SettingsLoad, TrustedTextsAreReadAsCertificates) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::string good = stored_certificate();
    ASSERT_FALSE(good.empty());
    // Has the right frame lines around valid Base64, so only reading the contents can reveal that
    // it is no certificate.
    const std::string not_a_certificate =
        "-----BEGIN CERTIFICATE-----\nMAA=\n-----END CERTIFICATE-----\n";
    struct Case {
        std::vector<std::string> stored;
        std::size_t kept;
    };
    // In the second case the bad block costs the good one beside it, as both share a text. In the
    // fourth, words between blocks are ignored and the repeated certificate is kept twice.
    const Case cases[] = {
        {{good}, 1},
        {{good + not_a_certificate}, 0},
        {{"no pem here", good}, 1},
        {{good + "between\n" + good}, 2},
        {{"-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----"}, 0},
    };
    for (const Case& c : cases) {
        App app = new_app();
        // The old entry must disappear even when no stored text is usable, so the expected count
        // can be 0.
        app.settings.trusted = {"old"};
        // A braced list of name and value pairs builds a JSON object, here with the single member
        // trusted.
        const Json stored = {{"trusted", c.stored}};
        const Settings& read = loaded_into(app, stored.dump()).settings;
        ASSERT_EQ(read.trusted.size(), c.kept) << stored.dump();
        // Each kept entry must equal the reader's own form, with the text between blocks gone.
        for (const std::string& pem : read.trusted) EXPECT_EQ(pem, good);
    }
}

TEST(SettingsLoad, DockingAndItsDependentMembers) {
    // A valid layout whose only panel is the canvas, so the left side has no tools panel to show
    // as open.
    const std::string no_tools = R"({"layout": {"root": {"Tabs": {"panels": ["canvas"], "active": 0}}, "floating": []}})";
    App app = loaded(R"({"docking": )" + no_tools + R"(, "docking_right": "Comments"})");
    EXPECT_FALSE(app.settings.docking_left_open);  // computed: no tools panel in the layout
    EXPECT_EQ(app.settings.docking_right, SidePanel::Comments);
    app = loaded(R"({"docking": )" + no_tools + R"(, "docking_right": "Nonexistent"})");
    // An unknown panel name reads as no panel and does not disturb the rest of the load.
    EXPECT_EQ(app.settings.docking_right, std::nullopt);
    // Reads, but fails the layout check: both dependent members stay unapplied.
    App failing = loaded(R"({"docking": {"layout": {"root": null, "floating": []}}, "docking_right": "Comments", "docking_left_open": false})");
    EXPECT_EQ(failing.settings.docking, docking::default_layout());
    EXPECT_EQ(failing.settings.docking_right, std::nullopt);
    // The text says false, so true shows that the member was ignored.
    EXPECT_TRUE(failing.settings.docking_left_open);
}

TEST(SettingsLoad, ListsKeepGoodElementsOrWholeMembersAsTheRuleSays) {
    // Recent files are checked on disk while loading, so this part needs real paths in a directory
    // of its own.
    const auto dir = folionix::testing::unique_temp_path("folionix-settings-load");
    std::filesystem::create_directories(dir);
    const auto kept = (dir / "kept.pdf").string();
    std::ofstream(kept) << "%PDF";
    const auto gone = (dir / "gone.pdf").string();
    std::filesystem::remove(gone);

    App app = new_app();
    app.settings.recent = {{"old", "/old", 1, 1}};
    apply_settings_json(app, fmt::format(R"({{"recent": [{{"name": "a", "path": "{}", "pages": 1}}]}})", kept));
    EXPECT_EQ(app.settings.recent.size(), 1u);  // an entry without size: the whole list stays
    EXPECT_EQ(app.settings.recent[0].name, "old");
    // Mixes both accepted forms. The array holds name, path, pages and size in that order, and
    // both entries are complete, so only the missing file decides what is dropped.
    apply_settings_json(app, fmt::format(R"({{"recent": [["a", "{}", 1, 2], {{"name": "b", "path": "{}", "pages": 1, "size": 2}}]}})", kept, gone));
    ASSERT_EQ(app.settings.recent.size(), 1u);  // the deleted file disappears
    EXPECT_EQ(app.settings.recent[0].path, kept);
    std::filesystem::remove_all(dir);

    Json files = Json::array();
    for (int i = 0; i < 100; ++i) {
        // Odd entries have no path and are dropped. Even ones stay, with a negative or fractional
        // page read as 0.
        files.push_back(i % 2 ? Json{{"page", 1}} : Json{{"path", "/f" + std::to_string(i)}, {"page", i == 0 ? Json(-3) : Json(2.5)}});
    }
    app = loaded(to_compact_text(Json{{"last_session", {{"files", files}, {"active", ""}}}}));
    // All 50 usable entries remain although they are spread over 100 places, so the limit of 64
    // counts kept files and not positions in the list.
    EXPECT_EQ(app.settings.last_session.files.size(), 50u);
    EXPECT_EQ(app.settings.last_session.files[0], (Workspace::File{"/f0", 0}));
    EXPECT_EQ(app.settings.last_session.files[1], (Workspace::File{"/f2", 0}));
    EXPECT_EQ(app.settings.last_session.active, "");
    files = Json::array();
    for (int i = 0; i < 100; ++i) files.push_back(Json{{"path", "/f" + std::to_string(i)}});
    app = loaded(to_compact_text(Json{{"last_session", {{"files", files}}}}));
    // Here all 100 entries are usable, a missing page being allowed, so the limit cuts the list to
    // 64.
    EXPECT_EQ(app.settings.last_session.files.size(), 64u);

    // Without its final slash /a/ repeats /a, and the number and the blank text are dropped. Ten
    // distinct folders are left, of which the first eight are kept.
    app = loaded(R"({"pinned_folders": ["/a/", "/a", 3, "  ", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"]})");
    EXPECT_EQ(app.settings.pinned_folders,
              (std::vector<std::string>{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
    // Loading pinned folders only raises this flag on the App; the test expects a request for a
    // scan, not its result.
    EXPECT_TRUE(app.pinned_rescan_requested);
    // White space a removed separator uncovers goes too, so the stored name reads back as itself.
    app = loaded(R"({"pinned_folders": ["/a /", "/a"]})");
    // "/a /" loses its slash, then the space before it, and so becomes a repeat of the second
    // entry.
    EXPECT_EQ(app.settings.pinned_folders, (std::vector<std::string>{"/a"}));
    // A folder must be absolute: a relative one would depend on where the program starts.
    app = loaded(R"({"pinned_folders": ["docs", "./docs/", "/docs"]})");
    EXPECT_EQ(app.settings.pinned_folders, (std::vector<std::string>{"/docs"}));

    app = loaded(R"({"digital_ids": [{"path": "p", "name": "n", "issuer": "i", "email": "e", "expires": "x", "unusable": null}, ["p", "n", "i", "e", "x", "why"]]})");
    ASSERT_EQ(app.settings.digital_ids.size(), 2u);
    // The sixth array element is the reason, matching the optional member of the object form.
    EXPECT_EQ(app.settings.digital_ids[1].unusable, "why");
    app.settings.digital_ids.resize(1);
    apply_settings_json(app, R"({"digital_ids": [["p", "n", "i", "e", "x"], {"path": "p"}]})");
    EXPECT_EQ(app.settings.digital_ids.size(), 1u);
}

TEST(SettingsLoad, CommentStylesChangeOnlyNamedTools) {
    // Limits depend on the tool: width 0 is kept for free text but raised to 0.5 for ink, and 40
    // is cut to 12 for a line. Fill components are clamped one by one, so [2, -1, 0.5] becomes {1,
    // 0, 0.5}, where the redaction colours would be refused whole.
    App app = loaded(R"x({"comment_styles": [
        {"tool": "comment.freetext", "width": 0, "opacity": 0, "fill": [2, -1, 0.5]},
        {"tool": "comment.ink", "width": 0, "color": [0, 0, 1]},
        {"tool": "comment.line", "width": 40, "color": [0, 1], "fill": "red"},
        {"tool": "comment.nothing", "width": 3}, 7]})x");
    // Returns a copy of the tool's entry. The search result is dereferenced unchecked, so the tool
    // must be one of the default styles.
    auto style = [&](CommentToolKind k) {
        return *std::find_if(app.settings.comment_styles.begin(), app.settings.comment_styles.end(),
                             [&](const CommentStyle& c) { return c.tool == k; });
    };
    EXPECT_EQ(style(CommentToolKind::FreeText).width, 0);
    EXPECT_EQ(style(CommentToolKind::FreeText).opacity, 0.1);
    EXPECT_EQ(style(CommentToolKind::FreeText).fill, (RealColor{1, 0, 0.5}));
    EXPECT_EQ(style(CommentToolKind::Ink).width, 0.5);
    EXPECT_EQ(style(CommentToolKind::Ink).color, (RealColor{0, 0, 1}));
    EXPECT_EQ(style(CommentToolKind::Line).width, 12);
    // Kept in a variable because line_default below is an iterator into it.
    const auto defaults = folionix::settings::default_comment_styles();
    const auto line_default = std::find_if(defaults.begin(), defaults.end(),
                                           [](const CommentStyle& c) { return c.tool == CommentToolKind::Line; });
    EXPECT_EQ(style(CommentToolKind::Line).color, line_default->color);  // two components: kept
    EXPECT_EQ(style(CommentToolKind::Line).fill, line_default->fill);
    // The unknown tool and the bare number must neither add nor remove an entry.
    EXPECT_EQ(app.settings.comment_styles.size(), folionix::settings::default_comment_styles().size());
}

TEST(SettingsLoad, ActionsKeepReadableSteps) {
    // Step names are read in their lower-case form, so the third step is dropped. The text x is
    // discarded because Sanitize takes none, and a missing text reads as empty. The second action
    // has no name and is left out.
    App app = loaded(R"({"actions": [{"name": "A", "steps": [["sanitize", "x"], ["add_footer"], ["Sanitize", ""]]}, {"steps": []}]})");
    ASSERT_EQ(app.settings.actions.size(), 1u);
    EXPECT_EQ(app.settings.actions[0].steps,
              (std::vector<ActionStep>{{StepKind::Sanitize, ""}, {StepKind::AddFooter, ""}}));
    // A member of the wrong type yields an empty list and no failure.
    EXPECT_TRUE(loaded(R"({"actions": 5})").settings.actions.empty());
}

/*
 * Checks the parser that applies a named option with a text value to the App, and the text readers
 * beneath it. parse_option() either changes the state and succeeds or returns a message that is
 * compared word for word. One table covers acceptance and messages, a longer test follows the
 * effects on a single App through a chain of calls, and others cover the page selection, unsigned
 * numbers, quick tools and tool panels. Options about a page or a view act on the active tab, so
 * most tests start from with_document(). The order of calls matters in the chain, because later
 * steps use what earlier ones left.
 */
#include "settings/option_parser.hpp"
#include "settings/services.hpp"
#include "settings/text_parse.hpp"
#include "settings/value_read.hpp"

#include <gtest/gtest.h>

using namespace folionix::settings;
using folionix::settings::Dialog;

namespace {

// The common start: one document with two layers, shown in one active tab of ten pages. The page
// and layer messages in the tests quote these values, so changing them here changes the expected
// texts.
App with_document() {
    App app;
    app.documents.push_back({7, "/a.pdf", "a.pdf", false, {{"Notes", true}, {"Grid", false}}});
    app.tabs.push_back({.document_id = 7, .page_count = 10});
    app.active_tab = 0;
    // Two custom stamps, counted from 0: custom-stamp-1 is the last that exists and custom-stamp-2
    // is refused.
    app.settings.custom_stamps.resize(2);
    return app;
}

struct Case {
    const char* name;
    const char* value;
    // The whole message, compared exactly.
    const char* failure;  // nullptr: accepted
};

// Kept at namespace scope so that the pointer from c_str() in the table stays valid while the
// table is used.
const std::string kLanguages =
    "language must be one of auto, en, ja, zh-hans, zh-hant, cs, pt-br, de, es, fr, ru, kk, bg, "
    "te, hu, uk, it, ar, pl, sl, el, tr, lt, vi";

}  // namespace

// Upper and lower case are treated option by option: scroll_speed takes FAST and default-layout
// even trims spaces, while theme refuses Dark and combine-view refuses List. Option names are
// exact, down to hyphen or underscore. A change to one reader should therefore be checked against
// the rows of the others.
TEST(OptionParser, AcceptsAndRefusesWithExactTexts) {
    // Percent signs differ too: zoom and combine-zoom take 150%% and 60%%, default-zoom takes one
    // sign at most. Limits are inclusive, so grid-zoom accepts 50 and 300 but refuses 49.9. An
    // unknown mode is accepted, unlike an unknown tool or panel. The select rows depend on the ten
    // pages of with_document(): 12 and 0 are out of range, while 7-3 is read as a range.
    const Case cases[] = {
        {"Theme", "dark", "unknown option Theme"},
        {"theme", "Dark", "theme must be light, dark, or system"},
        {"theme", "dark", nullptr},
        {"scroll_speed", "FAST", nullptr},
        {"scroll-speed", "fast", "unknown option scroll-speed"},
        {"animation-effects", "on", "unknown option animation-effects"},
        {"animation_effects", "sometimes", "animation_effects must be system, on, or off"},
        {"default-mode", "sign", nullptr},
        {"default-mode", "draw", "default-mode must be all, read, edit, convert or sign"},
        {"default-layout", " Two-Page ", nullptr},
        {"default-layout", "", "default-layout must be single, continuous, two-up or two-page"},
        {"default-continuous", "ON", "default-continuous must be on or off"},
        {"default-zoom", "150%", nullptr},
        {"default-zoom", "150%%", "default-zoom must be fit-width, fit-page or a percentage from 8 to 6400"},
        {"default-zoom", "7", "default-zoom must be fit-width, fit-page or a percentage from 8 to 6400"},
        {"default-zoom", "6401", "default-zoom must be fit-width, fit-page or a percentage from 8 to 6400"},
        {"default-zoom", "FIT-PAGE", nullptr},
        {"ui-scale", "300%", nullptr},
        {"ui-scale", "301", "ui-scale must be between 50% and 300%"},
        {"ui-scale", "big", "ui-scale must be auto or a percentage, not big"},
        {"flatten-fill-sign", "yes", "flatten-fill-sign must be true or false"},
        {"system-title-bar", "true", nullptr},
        {"hide-empty-highlight-hover", "True", "hide-empty-highlight-hover must be true or false"},
        {"author", "", nullptr},
        {"language", "DE", nullptr},
        {"language", "xx", kLanguages.c_str()},
        {"date-format", "", "the date format is empty"},
        {"date-format", "dd.mm.yyyy", nullptr},
        {"date-language", "AUTO",
         "unknown date language AUTO (use one of en, ja, zh-hans, zh-hant, cs, pt-br, de, es, fr, ru, "
         "kk, bg, te, hu, uk, it, ar, pl, sl, el, tr, lt, vi)"},
        {"date-language", " Pt-BR ", nullptr},
        {"combine-view", "list", nullptr},
        {"combine-view", "List", "combine-view must be grid or list"},
        {"combine-zoom", "60%%", nullptr},
        {"combine-zoom", "59", "combine-zoom must be between 60 and 200"},
        {"combine-zoom", " 80", "invalid float literal"},
        {"tools-side", "up", "tools-side must be left or right"},
        {"left", "closed", nullptr},
        {"panel", "Comments", "unknown panel Comments"},
        {"panel", "layers", nullptr},
        {"mode", "nonsense", nullptr},
        {"tool", "organize", nullptr},
        {"tool", "Organize", "unknown tool Organize"},
        {"palette", "rotate", nullptr},
        {"dialog", "", nullptr},
        {"page", "0", nullptr},
        {"page", "-1", "invalid digit found in string"},
        {"page", "", "cannot parse integer from empty string"},
        {"page", "99999999999999999999", "number too large to fit in target type"},
        {"zoom", "150%%", nullptr},
        {"zoom", "0", "zoom must be a percentage above 0"},
        {"zoom", "-5", "zoom must be a percentage above 0"},
        {"layout", "two-upp", "layout must be single, continuous, two-up or two-page"},
        {"continuous", "yes", "continuous must be on or off"},
        {"cover", "on", "switch to two-page view first to show the cover page"},
        {"cover", "maybe", "cover must be on or off"},
        {"rotate", "450", nullptr},
        {"rotate", "45", "rotate: 0, 90, 180 or 270"},
        {"rotate", "70000", "rotate: 0, 90, 180 or 270"},
        {"rotate", "x", "rotate: 0, 90, 180 or 270"},
        {"comment", " 3 : 2 ", nullptr},
        {"comment", "3", "comment: PAGE:INDEX"},
        {"comment", "3:x", "comment: PAGE:INDEX"},
        {"grid-zoom", "50", nullptr},
        {"grid-zoom", "300%", nullptr},
        {"grid-zoom", "49.9", "grid-zoom must be between 50 and 300"},
        {"grid-zoom", " 80", "invalid float literal"},
        {"grid-zoom", "%%", "cannot parse float from empty string"},
        {"select", "2-4, 9", nullptr},
        // Read as the page field reads it, with its errors.
        {"select", "12", "page 12 is out of range (1\u201310)"},
        {"select", "0", "page 0 is out of range (1\u201310)"},
        {"select", "7-3", nullptr},
        {"select", "1,", " is not a page number or label"},
        {"select", "3-", " is not a page number or label"},
        {"select", "two", "two is not a page number or label"},
        {"layer", "Notes", "expected NAME=on|off"},
        {"layer", "Nope=on", "no layer named Nope"},
        {"layer", "Grid=on", nullptr},
        {"quick", "Select", "unknown tool Select"},
        {"quick", "custom-stamp-2", "there are 2 custom stamps"},
    };
    for (const auto& c : cases) {
        // A new App for each row, so that an accepted option can't influence the next: cover is
        // refused only because no earlier row's layout is still in force.
        App app = with_document();
        const std::string before_theme(spelling(app.settings.theme));
        auto r = parse_option(app, c.name, c.value);
        if (c.failure == nullptr) {
            // The streamed text is evaluated only when the expectation fails, so error() isn't
            // read from a success.
            EXPECT_TRUE(r) << c.name << " " << c.value << ": " << r.error();
        } else {
            // Leaves the test on an unexpected success, since the next line reads the error.
            ASSERT_FALSE(r) << c.name << " " << c.value;
            EXPECT_EQ(r.error(), c.failure) << c.name << " " << c.value;
            // A refused option must leave the theme as it was; the theme rows are where this
            // counts.
            EXPECT_EQ(spelling(app.settings.theme), before_theme);
        }
    }
}

TEST(OptionParser, DocumentOptionsNeedADocument) {
    App app;
    EXPECT_EQ(parse_option(app, "zoom", "150").error(), "`zoom` needs an open document");
    // The value is bad as well, but the lack of a document is reported first.
    EXPECT_EQ(parse_option(app, "continuous", "bad").error(), "`continuous` needs an open document");
    EXPECT_EQ(parse_option(app, "layer", "a=on").error(), "`layer` needs an open document");
    // For layer it is the other way round: the NAME=on|off form is checked before the document, so
    // a badly formed value gets the message about its form.
    EXPECT_EQ(parse_option(app, "layer", "a").error(), "expected NAME=on|off");
    // An unknown name is reported as unknown even with nothing open.
    EXPECT_EQ(parse_option(app, "nonsense", "1").error(), "unknown option nonsense");
}

TEST(OptionParser, EffectsOnTheState) {
    App app = with_document();
    // A reference into the vector of tabs, good as long as no tab is added or removed in this
    // test.
    DocumentTab& tab = app.tabs[0];
    ASSERT_TRUE(parse_option(app, "page", "1"));
    // The option counts pages from 1, the tab from 0.
    EXPECT_EQ(tab.current_page, 0u);
    ASSERT_TRUE(parse_option(app, "page", "99"));
    // A page past the end goes to the last one: 99 in ten pages gives index 9.
    EXPECT_EQ(tab.current_page, 9u);
    ASSERT_TRUE(parse_option(app, "zoom", "150%%"));
    // The percentage is stored as a factor, 150 as 1.5.
    EXPECT_FLOAT_EQ(tab.zoom, 1.5f);
    ASSERT_TRUE(parse_option(app, "rotate", "450"));
    // Full turns are taken off: 450 less 360 leaves 90.
    EXPECT_EQ(tab.rotation, 90);
    ASSERT_TRUE(parse_option(app, "comment", "3:2"));
    // Page and comment are both counted from 1 in the text and from 0 in the state, so 3:2 becomes
    // 2 and 1.
    EXPECT_EQ(tab.selected_comment, (std::pair<std::uint64_t, std::uint64_t>{2, 1}));
    EXPECT_TRUE(tab.scroll_to_comment);
    // Refused while the layout isn't two-page; the same call succeeds after the next line changes
    // the layout.
    EXPECT_FALSE(parse_option(app, "cover", "on"));
    ASSERT_TRUE(parse_option(app, "layout", "two-page"));
    ASSERT_TRUE(parse_option(app, "cover", "on"));
    EXPECT_TRUE(tab.cover_page);
    ASSERT_TRUE(parse_option(app, "cover", "on"));  // already shown: succeeds, changes nothing
    ASSERT_TRUE(parse_option(app, "layer", "Grid=on"));
    // Grid is the second layer and starts hidden, so this is a real change, and it invalidates the
    // tab's renders once.
    EXPECT_TRUE(app.documents[0].layers[1].visible);
    EXPECT_EQ(tab.renders_invalidated, 1u);
    ASSERT_TRUE(parse_option(app, "select", "2-4, 9"));
    // Pages 2 to 4 and 9, counted from 0.
    EXPECT_EQ(tab.selection, (std::set<std::uint64_t>{1, 2, 3, 8}));

    ASSERT_TRUE(parse_option(app, "left", "closed"));
    EXPECT_FALSE(app.settings.docking_left_open);
    // Closing the left area asks for no panel to be brought forward.
    EXPECT_TRUE(app.panels_to_reveal.empty());
    ASSERT_TRUE(parse_option(app, "left", "open"));
    ASSERT_TRUE(parse_option(app, "panel", "none"));
    ASSERT_TRUE(parse_option(app, "panel", "layers"));
    EXPECT_EQ(app.settings.docking_right, SidePanel::Layers);
    // The list gathers over the three calls above and keeps their order; none of them empties it.
    EXPECT_EQ(app.panels_to_reveal, (std::vector{docking::PanelId::Tools, docking::PanelId::Inspector}));

    ASSERT_TRUE(parse_option(app, "language", "PT-BR"));
    // The value is matched without regard to case but stored in lower case.
    EXPECT_EQ(app.settings.language, "pt-br");
    ASSERT_TRUE(parse_option(app, "date-format", "m/d/yyyy"));
    // This pattern is accepted and stored as no pattern of the user's own.
    EXPECT_EQ(app.settings.date_pattern, std::nullopt);
    ASSERT_TRUE(parse_option(app, "mode", "nonsense"));
    // An unknown mode falls back to All instead of failing.
    EXPECT_EQ(app.mode_choice, WorkspaceMode::All);
    // The flag the list of all tools is drawn from: every group, or the first fourteen.
    ASSERT_TRUE(parse_option(app, "tools", "expanded"));
    EXPECT_TRUE(app.tools_list_expanded);
    ASSERT_TRUE(parse_option(app, "tools", "collapsed"));
    EXPECT_FALSE(app.tools_list_expanded);
    ASSERT_TRUE(parse_option(app, "default-zoom", "150%"));
    // The default zoom is stored as a kind and a factor, which keeps a fixed percentage apart from
    // the fit settings.
    EXPECT_EQ(app.settings.default_zoom, (ZoomSetting{ZoomSetting::Kind::Fixed, 1.5f}));

    ASSERT_TRUE(parse_option(app, "dialog", "watermark"));
    // Several names can open one dialog: watermark is the Marks dialog with data 1 to tell it
    // which part to show.
    EXPECT_EQ(app.dialog.id, static_cast<std::uint8_t>(Dialog::Marks));
    EXPECT_EQ(app.dialog.data, 1);
    ASSERT_TRUE(parse_option(app, "dialog", "certify"));
    // Certify opens the signing dialog and carries its difference in the request, not in the
    // dialog's id. The request must exist before the two lines below read it.
    EXPECT_EQ(app.dialog.id, static_cast<std::uint8_t>(Dialog::Sign));
    EXPECT_EQ(app.sign_request->page, 1u);  // the first selected page became current
    EXPECT_TRUE(app.sign_request->certify);
    // A range written backwards reads forwards; a page named twice is selected once.
    ASSERT_TRUE(parse_option(app, "select", "7-3; 4"));
    // 7-3 is turned into pages 3 to 7, stored as 2 to 6. Page 4 is already among them, and the
    // semicolon separates entries just as a comma does.
    EXPECT_EQ(tab.selection, (std::set<std::uint64_t>{2, 3, 4, 5, 6}));
    ASSERT_TRUE(parse_option(app, "dialog", "about"));
    EXPECT_EQ(app.dialog.id, static_cast<std::uint8_t>(Dialog::About));
    ASSERT_TRUE(parse_option(app, "dialog", "none"));
    // The name none closes the dialog that the step before opened.
    EXPECT_FALSE(app.dialog.is_open());
    // Comes last, because going home leaves no active tab and the options above need one.
    ASSERT_TRUE(parse_option(app, "home", ""));
    EXPECT_EQ(app.active_tab, std::nullopt);
}

TEST(OptionParser, ToolsSideMovesTheToolsPanelAndARefusalKeepsTheLayout) {
    App app;
    ASSERT_TRUE(parse_option(app, "tools-side", "right"));
    // True means the right-hand side.
    EXPECT_TRUE(docking::tools_panel_side(app.settings.docking));
    ASSERT_TRUE(parse_option(app, "tools-side", "left"));
    EXPECT_FALSE(docking::tools_panel_side(app.settings.docking));
    // A copy of the whole layout, so the check after the refused call would notice a change
    // anywhere in it.
    const auto before = app.settings.docking;
    EXPECT_EQ(parse_option(app, "tools-side", "Right").error(), "tools-side must be left or right");
    EXPECT_EQ(app.settings.docking, before);
}

TEST(AppState, ShowingTheToolsPanelOpensItAndBringsItForward) {
    App app = with_document();
    app.settings.docking_left_open = false;
    // Emptied first, so that the list compared below holds only what this one call added.
    app.panels_to_reveal.clear();
    // Copied before the call, to show that opening the panel doesn't switch its group.
    const std::optional<std::string> group = app.tool_group;
    app.show_tools_panel();
    EXPECT_TRUE(app.settings.docking_left_open);
    EXPECT_EQ(app.panels_to_reveal, std::vector{docking::PanelId::Tools});
    // Layouts refer to the panel by this number, so reordering the enumeration would break them.
    EXPECT_EQ(static_cast<int>(docking::PanelId::Tools), 1) << "the panel's id in the layout";
    EXPECT_EQ(app.tool_group, group) << "the panel shows the group it showed";
}

TEST(AppState, TheOrganiseToolsStayOnlyWithATabShowingItsGrid) {
    // The group that each mode falls back to once the organise tools have to go; All and Read fall
    // back to none.
    const std::vector<std::pair<WorkspaceMode, std::optional<std::string>>> cases = {
        {WorkspaceMode::Edit, "edit"},       {WorkspaceMode::Convert, "export"},
        {WorkspaceMode::Sign, "fill_sign"},  {WorkspaceMode::All, std::nullopt},
        {WorkspaceMode::Read, std::nullopt},
    };
    for (const auto& [mode, group] : cases) {
        App app = with_document();
        // A second tab on the same document. The grid belongs to the tab, so sharing the document
        // isn't enough to keep the organise tools.
        app.tabs.push_back({.document_id = 7, .page_count = 10});
        app.mode = mode;
        // Called while tab 0 is active, which ties the grid to that tab.
        app.open_tool_panel("organize");
        app.leave_organize_tools_for_tab_without_grid();
        // On that tab the call changes nothing; after the switch to tab 1 the same call gives the
        // mode's own group.
        EXPECT_EQ(app.tool_group, "organize") << "the grid's own tab";
        app.active_tab = 1;
        app.leave_organize_tools_for_tab_without_grid();
        EXPECT_EQ(app.tool_group, group) << static_cast<int>(mode);
    }
    // Other groups, and the Home tab, keep the panel where it is.
    App app = with_document();
    // Only the organise group is ever replaced: with another group the call leaves the panel
    // alone.
    app.tool_group = "comment";
    app.leave_organize_tools_for_tab_without_grid();
    EXPECT_EQ(app.tool_group, "comment");
    app.tool_group = "organize";
    // With no active tab the call leaves even the organise group in place.
    app.active_tab.reset();
    app.leave_organize_tools_for_tab_without_grid();
    EXPECT_EQ(app.tool_group, "organize");
}

// The page field and the `select` option show one text per kind of failure.
TEST(PageSelection, EveryFailureHasItsDisplayText) {
    using Kind = folionix::engine::PageSelectionError::Kind;
    // Each error holds its kind, the piece of text at fault and the page count. The range message
    // uses both of the latter; the last two messages use neither.
    const std::pair<folionix::engine::PageSelectionError, std::string_view> cases[] = {
        {{Kind::OutOfRange, "12", 10}, "page 12 is out of range (1\u201310)"},
        {{Kind::NotAPage, "two", 10}, "two is not a page number or label"},
        {{Kind::TooMany, "", 10}, "the selection takes too many pages"},
        {{Kind::NoPages, "", 0}, "there are no pages to print"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(page_selection_error_text(error), text);
    // The parser's own error gives the same text as the table, so both paths agree.
    EXPECT_EQ(parse_page_selection("two", 10).error(), "two is not a page number or label");
}

TEST(TextParse, UnsignedReadingsFailWithTheStandardTexts) {
    const std::string empty = "cannot parse integer from empty string";
    const std::string digit = "invalid digit found in string";
    const std::string large = "number too large to fit in target type";
    // A leading plus is accepted, a minus or a space is not. A wrong character counts before size:
    // 4294967296x is already too large, but the x decides the message, so the reader has to look
    // at the whole text before it reports an overflow.
    const std::pair<std::string, std::string> cases[] = {  // text, error (empty: accepted)
        {"", empty},   {"12", ""},     {"+12", ""},         {"-1", digit},
        {"+", digit},  {" 1", digit},  {"1.5", digit},      {"4294967296", large},
        {"4294967295", ""},            {"42949672950", large}, {"4294967296x", digit},
    };
    for (const auto& [text, error] : cases) {
        // The second argument is the largest value allowed and is itself accepted: 4294967295
        // passes and one more is too large.
        auto r = text::parse_unsigned(text, UINT32_MAX);
        EXPECT_EQ(r ? std::string() : r.error(), error) << text;
    }
    EXPECT_EQ(*text::parse_unsigned("4294967295", UINT32_MAX), 4294967295u);
    // Without a limit the full 64-bit range applies. The largest value must be read without
    // wrapping, and one more must be refused instead of becoming 0.
    EXPECT_EQ(*text::parse_unsigned("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(text::parse_unsigned("18446744073709551616").error(), large);
}

TEST(TextParse, MeasurePrefixesAreTrimmedOnlyAtTheStart) {
    // The prefix is removed as often as it is repeated at the start, which can leave an empty
    // text. A later one stays, as in area-measure-, and so does one with a capital letter.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"measure-measure-area", "area"}, {"area", "area"}, {"measure-", ""},
        {"measure-area-measure-", "area-measure-"}, {"Measure-area", "Measure-area"},
    };
    for (const auto& [value, rest] : cases) EXPECT_EQ(text::trim_measure_prefix(value), rest) << value;
}

// The on/off words ignore ASCII case; the measurement tools' names are exact.
TEST(OptionParser, SystemOnOffAndMeasureToolWords) {
    // The numbers are positions in the order system, on, off. Words are matched whole, so neither
    // "o" nor "onn" passes for on.
    const std::pair<std::string_view, std::optional<std::uint8_t>> on_off[] = {
        {"SYSTEM", 0}, {"ON", 1}, {"Off", 2}, {"yes", std::nullopt}, {"o", std::nullopt},
        {"onn", std::nullopt}, {"", std::nullopt}};
    for (const auto& [word, want] : on_off) EXPECT_EQ(parse_system_on_off(word), want) << word;
    // These numbers serve as the sub value of the measuring tool: measure-area is expected with 2
    // in the quick tool test.
    const std::pair<std::string_view, std::optional<std::uint8_t>> measure[] = {
        {"distance", 0}, {"perimeter", 1}, {"area", 2}, {"calibrate", 3},
        {"Area", std::nullopt}, {"areas", std::nullopt}, {"", std::nullopt}};
    for (const auto& [word, want] : measure) EXPECT_EQ(parse_measure_tool(word), want) << word;
}

TEST(OptionParser, AutomationValuesAsText) {
    EXPECT_EQ(option_value_text(Json(true)), "true");
    EXPECT_EQ(option_value_text(Json(125)), "125");
    // Text comes out bare, without the quotes that JSON would put round it, so it can go to the
    // option parser like a typed value.
    EXPECT_EQ(option_value_text(Json("dark")), "dark");
}

TEST(QuickTool, NamesInTheirOrder) {
    using K = QuickTool::Kind;
    // Sub is the position within the tool's own family, so the same number means different things
    // for a stamp and a form field.
    struct Case {
        const char* value;
        K kind;
        std::uint8_t sub;
    };
    // Stamp names ignore case after the prefix: SignHere and signhere are both 15. The measure
    // prefix may be repeated. Sign and certify share one kind and differ in sub, 0 and 1.
    const Case accepted[] = {
        {"select", K::Select, 0}, {"redact", K::Redact, 0}, {"measure-area", K::Measure, 2},
        {"measure-measure-area", K::Measure, 2}, {"stamp-SignHere", K::Stamp, 15},
        {"stamp-signhere", K::Stamp, 15}, {"stamp-dynapproved", K::Stamp, 17},
        {"stamp-completed", K::Stamp, 1}, {"stamp-Witness", K::Stamp, 16},
        {"stamp-approved", K::Stamp, 0}, {"field-checkbox", K::AddField, 1},
        {"fill-initials", K::FillSign, 7}, {"square", K::Comment, 9}, {"sign", K::Sign, 0},
        {"certify", K::Sign, 1}, {"enhance-camera", K::EnhanceCamera, 0},
    };
    for (const auto& c : accepted) {
        // The second argument is how many custom stamps exist; none of these names needs one.
        auto r = parse_quick_tool(c.value, 0);
        ASSERT_TRUE(r) << c.value << ": " << r.error();
        EXPECT_EQ(r->tool.kind, c.kind) << c.value;
        EXPECT_EQ(r->tool.sub, c.sub) << c.value;
    }
    // The custom stamp number is read first and compared with the count afterwards. So an empty or
    // non-numeric ending is a bad stamp, while 0 is a proper number that fails because there are
    // no stamps. The other names must match whole: approve is not taken for approved, and a bare
    // prefix names nothing.
    const std::pair<const char*, const char*> refused[] = {
        {"Select", "unknown tool Select"}, {"measure-volume", "unknown tool measure-volume"},
        {"custom-stamp-", "bad stamp custom-stamp-"}, {"custom-stamp-x", "bad stamp custom-stamp-x"},
        {"custom-stamp-0", "there are 0 custom stamps"}, {"stamp-", "unknown stamp stamp-"},
        {"stamp-fxvoid", "unknown stamp stamp-fxvoid"}, {"stamp-approve", "unknown stamp stamp-approve"},
        {"field-", "unknown tool field-"}, {"fill-", "unknown tool fill-"},
    };
    for (const auto& [value, text] : refused) {
        auto r = parse_quick_tool(value, 0);
        ASSERT_FALSE(r) << value;
        EXPECT_EQ(r.error(), text);
    }
    // Two stamps have indexes 0 and 1, so 1 is the highest accepted.
    EXPECT_EQ(parse_quick_tool("custom-stamp-1", 2)->tool.index, 1u);

    App app;
    ASSERT_TRUE(parse_option(app, "quick", "highlight"));
    EXPECT_EQ(app.quick_tool.kind, K::Comment);
    // Choosing a comment tool also records it as the last used of its group, in a list indexed by
    // the group's number.
    EXPECT_EQ(app.last_comment_tool[static_cast<std::size_t>(CommentToolGroup::Markup)],
              CommentToolKind::Highlight);
}

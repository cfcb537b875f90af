/*
 * Checks the command table against documents in different states. Fixtures are built in memory and
 * opened in an engine, and each command's availability is then compared with the set of condition
 * kinds expected to hold for that document. Further tests change one document through commits,
 * undo and unlocking and watch labels and availability follow, or vary the marks in the page
 * content. The last ones pin the table's counts, its order at both ends and its shortcut texts, so
 * adding or moving a command usually means updating the numbers here as well.
 */
#include "engine/commands/command_registry.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/document/document_facts.hpp"
#include "support/document_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::build_fixture;
using testing::FixtureSpec;
using K = CommandCondition::Kind;

// The flags 8, 256 and 1024 are all clear in this value, so a test can grant a single right by
// OR-ing one of them in. The literal is above the signed 32-bit maximum, hence the cast.
constexpr std::int32_t kAllDenied = static_cast<std::int32_t>(0xFFFFF0C0u);

// A failed open is recorded as a test failure and yields id 0, so the calling test carries on and
// may report further failures that stem from this one.
std::uint64_t open(Engine& engine, const FixtureSpec& spec,
                   std::optional<std::string_view> password = {}) {
    auto id = engine.open_bytes("fixture.pdf", password, build_fixture(spec));
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
}

// Holds what the conditions for filling forms, managing comments and form fields, and redaction
// marks look for. Those four kinds fail on the bare two-page fixture and hold on this one.
FixtureSpec full_content() {
    FixtureSpec spec;
    spec.pages = 2;
    spec.annotation_subtypes = {"Link", "Text", "Redact", "Widget"};
    spec.form_field = true;
    return spec;
}

// Takes the spec by value, so the caller's fixture stays unencrypted and can be reused with other
// permissions.
FixtureSpec encrypted(FixtureSpec spec, std::int32_t permissions) {
    spec.algorithm = crypt::Algorithm::Aes256;
    spec.permissions = permissions;
    return spec;
}

// The kinds that hold on a fixture; the others must not.
struct Case {
    const char* name;
    std::set<K> holds;
};

// Walks the enumerators by number, so it relies on them running from 0 to kCommandConditionKinds -
// 1 without gaps. A newly added kind is expected to hold wherever this is used, until it is listed
// as an exception.
std::set<K> all_but(std::initializer_list<K> not_holding) {
    std::set<K> kinds;
    for (std::uint8_t k = 0; k < kCommandConditionKinds; ++k)
        kinds.insert(static_cast<K>(k));
    for (K k : not_holding)
        kinds.erase(k);
    return kinds;
}

// Every command on every fixture: its availability must be exactly what its condition says there.
void expect_availability(const Engine& engine, std::optional<std::uint64_t> id, const Case& c) {
    // The expectation comes from the condition's kind alone, so two commands of the same kind must
    // agree on every fixture. A command with an extra rule of its own would fail here.
    for (const CommandSpec& spec : COMMANDS) {
        const bool expected = c.holds.contains(spec.condition.kind);
        EXPECT_EQ(spec.is_available(engine, id), expected) << c.name << ": " << spec.id;
    }
}

TEST(CommandRegistry, AvailabilityOfEveryCommandOnEachFixture) {
    Engine engine;
    const std::set<K> plain_holds =
        all_but({K::PageMark, K::Encrypted, K::Restricted, K::CanUndo, K::CanRedo});
    // What remains when the user password opens a file that denies everything: commands that need
    // no right to the content, and those that deal with the protection itself.
    const std::set<K> locked = {K::Always,    K::DocumentOpen, K::ChangeSecurity,
                                K::Encrypted, K::Restricted,   K::TwoPageView};

    expect_availability(engine, std::nullopt, {"no document", {K::Always}});
    // The engine never handed out this id, and it must behave exactly like having no document, as
    // when a command arrives after its document was closed.
    expect_availability(engine, 12345, {"stale id", {K::Always}});

    FixtureSpec bare;
    bare.pages = 2;
    expect_availability(
        engine, open(engine, bare),
        {"two bare pages",
         all_but({K::PageMark, K::Encrypted, K::Restricted, K::CanUndo, K::CanRedo, K::FillForm,
                  K::ManageComments, K::ManageFormFields, K::RedactionMarks})});
    expect_availability(engine, open(engine, full_content()),
                        {"two pages with content", plain_holds});

    FixtureSpec signed_doc = full_content();
    signed_doc.signed_field = true;
    const std::uint64_t signed_id = open(engine, signed_doc);
    // A signature changes nothing in the expected set, so the case would also pass on an unsigned
    // file. This makes sure the fixture really carries one.
    ASSERT_TRUE(engine.find(signed_id)->has_signed_signatures());
    expect_availability(engine, signed_id, {"signed", plain_holds});

    const FixtureSpec restricted = encrypted(full_content(), kAllDenied);
    expect_availability(engine, open(engine, restricted, "user"), {"restricted, user", locked});
    // The owner password brings back every right on the same file. It stays encrypted but no
    // longer counts as restricted.
    std::set<K> owner = plain_holds;
    owner.insert(K::Encrypted);
    expect_availability(engine, open(engine, restricted, "owner"), {"restricted, owner", owner});
    // In -4 only the two lowest bits are clear, so every permission flag is granted and the user
    // password gives as much as the owner's.
    expect_availability(engine, open(engine, encrypted(full_content(), -4), "user"),
                        {"encrypted, all granted", owner});

    // Granting one flag must add exactly one kind. The fill flag, for instance, turns on form
    // filling but not commenting or managing fields.
    std::set<K> assemble_only = locked;
    assemble_only.insert(K::AssemblePages);
    expect_availability(engine, open(engine, encrypted(full_content(), kAllDenied | 1024), "user"),
                        {"assemble bit only", assemble_only});
    std::set<K> fill_only = locked;
    fill_only.insert(K::FillForm);
    expect_availability(engine, open(engine, encrypted(full_content(), kAllDenied | 256), "user"),
                        {"fill bit only", fill_only});

    // This document is added directly with a reason why it can't be edited, instead of being
    // opened from bytes. Copying stays available, while editing, printing-independent security
    // changes and undo do not.
    OpenDocument unparsed;
    unparsed.name = "damaged.pdf";
    unparsed.not_editable_reason = "the cross-reference data is damaged";
    expect_availability(engine, engine.add(std::move(unparsed)),
                        {"unparsed", {K::Always, K::DocumentOpen, K::Copy, K::TwoPageView}});
}

TEST(CommandRegistry, NamedCommandsOnRestrictedDocument) {
    Engine engine;
    const FixtureSpec restricted = encrypted(full_content(), kAllDenied);
    // Both documents come from the same spec; only the password differs, so any difference in
    // availability is due to the rights it gives.
    const auto user = open(engine, restricted, "user");
    const auto owner = open(engine, restricted, "owner");
    const auto available = [&](std::string_view id, std::uint64_t doc) {
        return find_command(id)->is_available(engine, doc);
    };
    for (const char* id : {"edit.text", "comment.note", "page.rotate", "edit.copy", "form.clear"}) {
        EXPECT_FALSE(available(id, user)) << id;
        EXPECT_TRUE(available(id, owner)) << id;
    }
    EXPECT_TRUE(available("protect.unlock", user));
    EXPECT_FALSE(available("protect.unlock", owner));

    // Unlocking works in place: the id stays the same and the open document gains the owner's
    // rights. With no restriction left, the unlock command then turns itself off.
    ASSERT_TRUE(engine.unlock(user, "owner"));
    EXPECT_TRUE(available("edit.text", user));
    EXPECT_FALSE(available("protect.unlock", user));
}

TEST(CommandRegistry, UndoRedoAndSecurityFollowTheHistory) {
    Engine engine;
    const auto id = open(engine, encrypted(full_content(), -4), "owner");
    const CommandSpec& undo = *find_command("edit.undo");
    const CommandSpec& redo = *find_command("edit.redo");
    // With an empty history the labels are the bare verbs. Once there is a step, its action name
    // is appended.
    EXPECT_EQ(undo.menu_label(engine, id), "Undo");
    EXPECT_EQ(redo.menu_label(engine, id), "Redo");
    EXPECT_FALSE(find_command("file.revert")->is_available(engine, id));

    // Removing security turns "Remove security" off before anything is saved.
    ASSERT_TRUE(find_command("protect.remove")->is_available(engine, id));
    // The commit makes one history step, and its label is what the undo and redo menu texts show
    // from here on.
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Remove security", [](cos::Document& doc) -> Result<void> {
        doc.remove_encryption();
        return {};
    }));
    EXPECT_FALSE(find_command("protect.remove")->is_available(engine, id));
    EXPECT_TRUE(find_command("protect.password")->is_available(engine, id));
    EXPECT_EQ(undo.menu_label(engine, id), "Undo Remove security");
    EXPECT_TRUE(undo.is_available(engine, id));
    EXPECT_TRUE(find_command("file.revert")->is_available(engine, id));
    EXPECT_FALSE(redo.is_available(engine, id));

    // Undo restores the encryption along with the history position, so "Remove security" is
    // offered again and its name moves from the undo label to the redo label.
    ASSERT_TRUE(engine.undo(id));
    EXPECT_EQ(undo.menu_label(engine, id), "Undo");
    EXPECT_EQ(redo.menu_label(engine, id), "Redo Remove security");
    EXPECT_TRUE(find_command("protect.remove")->is_available(engine, id));
    // Labels are taken as they are: braces in an action's name are not a template.
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Rename {}", [](cos::Document&) -> Result<void> { return {}; }));
    EXPECT_EQ(undo.menu_label(engine, id), "Undo Rename {}");
    // Only undo and redo carry the action's name; the label of saving stays fixed whatever was
    // done last.
    EXPECT_EQ(find_command("file.save")->menu_label(engine, id), "Save");
}

TEST(CommandRegistry, PageMarkCommandsFollowTheMarksFound) {
    Engine engine;
    // Collects the available mark commands in table order, so the lists expected below also fix
    // that "update" comes before "remove".
    const auto available = [&](std::uint64_t doc) {
        std::vector<std::string_view> ids;
        for (const CommandSpec& spec : COMMANDS) {
            if (spec.condition.kind == K::PageMark && spec.is_available(engine, doc)) {
                ids.push_back(spec.id);
            }
        }
        return ids;
    };
    using Ids = std::vector<std::string_view>;

    FixtureSpec watermark;
    watermark.content =
        "/Artifact <</Type /Pagination /FXMark /Watermark>> BDC 0 0 m EMC\n"
        "(/FXMark /HeaderFooter) Tj\n";  // the key inside a string marks nothing
    // The mark has to appear twice to count: in the marked content and as this tag on the stream
    // that holds it.
    watermark.content_mark = "Watermark";
    EXPECT_EQ(available(open(engine, watermark)),
              (Ids{"edit.watermark.update", "edit.watermark.remove"}));

    // Here the mark is reached by name: the content says only /MC0, and the property list behind
    // it says Background. The inline /Other mark in the same stream adds no command.
    FixtureSpec background;
    background.content = "/Artifact /MC0 BDC EMC /Span <</FXMark /Other>> BDC EMC";
    background.properties_mark = "Background";
    background.content_mark = "Background";
    EXPECT_EQ(available(open(engine, background)),
              (Ids{"edit.background.update", "edit.background.remove"}));

    // Removal takes a mark away by its stream's tag: marked content in a stream tagged otherwise,
    // or not at all (streams merged by another tool), has nothing a removal could take.
    for (const std::optional<std::string>& tag :
         {std::optional<std::string>{}, std::optional<std::string>{"Background"}}) {
        FixtureSpec merged = watermark;
        merged.content_mark = tag;
        EXPECT_EQ(available(open(engine, merged)), Ids{}) << tag.value_or("untagged");
    }

    // Updating a mark changes the page content: the modify permission is needed.
    EXPECT_EQ(available(open(engine, encrypted(watermark, kAllDenied | 1024), "user")), Ids{});
    // The flag 1024 used just above allows assembling pages but not changing their content, so it
    // leaves the mark commands off. The flag 8 is the one that turns them on.
    EXPECT_EQ(available(open(engine, encrypted(watermark, kAllDenied | 8), "user")),
              (Ids{"edit.watermark.update", "edit.watermark.remove"}));
}

TEST(CommandRegistry, TableShape) {
    std::map<K, int> per_condition;
    std::map<std::string_view, int> per_menu;
    int shortcuts = 0;
    for (const CommandSpec& spec : COMMANDS) {
        ++per_condition[spec.condition.kind];
        if (spec.group)
            ++per_menu[*spec.group];
        if (spec.shortcut)
            ++shortcuts;
        // Undo and redo must be inactive while a text input has the focus, and every other command
        // must stay active there.
        EXPECT_EQ(spec.active_in_text_input, spec.id != "edit.undo" && spec.id != "edit.redo");
    }
    // The counts add up to 199 commands. Comparing whole maps also catches a kind that has
    // commands but no entry here.
    const std::map<K, int> expected = {
        {K::Always, 32},        {K::DocumentOpen, 48},  {K::AssemblePages, 18},
        {K::ModifyContent, 33}, {K::Comment, 32},       {K::Copy, 10},
        {K::FillForm, 1},       {K::ManageComments, 3}, {K::ManageFormFields, 7},
        {K::RedactionMarks, 2}, {K::PageMark, 6},       {K::ChangeSecurity, 1},
        {K::Encrypted, 1},      {K::Restricted, 1},     {K::CanUndo, 2},
        {K::CanRedo, 1},        {K::TwoPageView, 1}};
    EXPECT_EQ(per_condition, expected);
    // Only commands with a group are counted, 69 in all; the others have no menu row.
    EXPECT_EQ(per_menu, (std::map<std::string_view, int>{
                            {"File", 30}, {"Edit", 9}, {"View", 11}, {"Pages", 17}, {"Help", 2}}));
    EXPECT_EQ(shortcuts, 23);
    EXPECT_EQ(COMMANDS.front().id, "file.open");
    EXPECT_EQ(COMMANDS.back().id, "view.layout.cover");
    EXPECT_EQ(find_command("help.about")->label, "About Quib");
    // The update check is a palette command; the Help menu keeps its two rows.
    EXPECT_FALSE(find_command("help.check_updates")->group);

    // CanUndo reports that it needs no document, yet undo is still unavailable without one, as the
    // "no document" case shows.
    EXPECT_FALSE(CommandCondition{K::CanUndo}.needs_document());
    EXPECT_FALSE(CommandCondition{K::Always}.needs_document());
    EXPECT_TRUE(CommandCondition{K::TwoPageView}.needs_document());

    // Lookup is exact: case matters, a prefix is not enough, and an unknown or empty id gives
    // null. Tests that dereference the result directly depend on the id being in the table.
    EXPECT_NE(find_command("page.rotate"), nullptr);
    EXPECT_EQ(find_command("Page.rotate"), nullptr);
    EXPECT_EQ(find_command("page.rotat"), nullptr);
    EXPECT_EQ(find_command(""), nullptr);
}

TEST(CommandRegistry, ShortcutTexts) {
    const std::map<std::string_view, std::string_view> expected = {
        {"file.open", "Ctrl+O"},
        {"file.save", "Ctrl+S"},
        {"file.save_as", "Ctrl+Shift+S"},
        {"file.close", "Ctrl+W"},
        {"file.close_all", "Ctrl+Shift+W"},
        {"print.dialog", "Ctrl+P"},
        {"file.properties", "Ctrl+D"},
        {"edit.undo", "Ctrl+Z"},
        {"edit.redo", "Ctrl+Shift+Z"},
        {"edit.find", "Ctrl+F"},
        {"edit.advanced_search", "Ctrl+Shift+F"},
        {"view.palette", "Ctrl+K"},
        {"view.fit_visible", "Ctrl+3"},
        {"view.full_screen", "Ctrl+L"},
        // Command and Control together still show "Ctrl" once.
        {"view.read_mode", "Ctrl+H"},
        {"view.next_tab", "Ctrl+Tab"},
        {"view.previous_tab", "Ctrl+Shift+Tab"},
        {"view.previous_view", "Ctrl+["},
        {"view.next_view", "Ctrl+]"},
        {"view.focus_page_input", "Ctrl+Shift+N"},
        {"app.preferences", "Ctrl+,"},
        {"tools.js_console", "Ctrl+J"},
        {"bookmark.add", "Ctrl+B"},
    };
    // The loop finds shortcuts in the table that are not expected here. Comparing the count
    // afterwards finds the opposite, an expected shortcut the table no longer has.
    std::size_t found = 0;
    for (const CommandSpec& spec : COMMANDS) {
        if (!spec.shortcut)
            continue;
        ++found;
        const auto want = expected.find(spec.id);
        ASSERT_NE(want, expected.end()) << spec.id;
        EXPECT_EQ(shortcut_text(*spec.shortcut), want->second) << spec.id;
    }
    EXPECT_EQ(found, expected.size());
}

TEST(CommandRegistry, ShortcutTextInWordsAndSymbols) {
    // The three flags stand for Command, Shift and Control, in that order. In words, Command and
    // Control both become "Ctrl", written once even if both are set. As symbols they stay distinct
    // and come as Control, Shift, Command, then the key, with no plus signs: Tab with Shift and
    // Control gives "Ctrl+Shift+Tab" in words and two symbols before "Tab" otherwise.
    const struct {
        Shortcut shortcut;
        std::string_view words;
        std::string_view symbols;
    } cases[] = {
        {{"S", true, true, false}, "Ctrl+Shift+S", "\u21e7\u2318S"},
        {{"S", false, false, false}, "S", "S"},
        {{"H", true, false, true}, "Ctrl+H", "\u2303\u2318H"},
        {{"Tab", false, true, true}, "Ctrl+Shift+Tab", "\u2303\u21e7Tab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcut_text(c.shortcut), c.words) << c.words;
        EXPECT_EQ(shortcut_text(c.shortcut, true), c.symbols) << c.words;
    }
}

}  // namespace
}  // namespace folionix::engine

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/menu_rows.hpp"
#include "ui/menus/context_menus.hpp"

namespace folionix::ui::menus {
namespace {

namespace ca = context_action;
using Labels = std::vector<std::string>;

constexpr MenuPermissions everything{true, true, true};
constexpr MenuPermissions nothing{false, false, false};

Labels enabled_labels(const MenuEntries& rows) {
    Labels labels;
    for (const MenuEntry& row : rows) {
        if (row.kind != MenuEntry::Kind::Separator && row.enabled) labels.push_back(row.label);
    }
    return labels;
}

TEST(ContextMenuChoice, PrecedenceOfTheFourMenus) {
    struct Case {
        ContextChoice choice;
        ContextMenuKind kind;
    };
    const Case cases[] = {
        {{true, true, true, true, true}, ContextMenuKind::FormField},
        // Form preparation without a widget under the click falls through.
        {{true, false, true, true, true}, ContextMenuKind::Link},
        {{true, false, false, true, true}, ContextMenuKind::Comment},
        {{false, false, false, true, false}, ContextMenuKind::CommentNotListed},
        {{false, true, false, false, false}, ContextMenuKind::Page},
        {{false, false, false, false, false}, ContextMenuKind::Page},
    };
    for (const Case& c : cases) EXPECT_EQ(choose_context_menu(c.choice), c.kind);
}

TEST(PageMenu, RowsForTheFactsOfTheClick) {
    struct Case {
        const char* name;
        PageMenuFacts facts;
        MenuPermissions permissions;
        Labels labels, enabled;
    };
    const Case cases[] = {
        {"no point yet", {}, everything, {"Copy", "Comments panel"}, {"Comments panel"}},
        {"text selected", {true, true, false, false}, everything,
         {"Copy", "Add a sticky note here", "Comments panel"},
         {"Copy", "Add a sticky note here", "Comments panel"}},
        {"copy forbidden", {true, true, false, false}, nothing,
         {"Copy", "Add a sticky note here", "Comments panel"}, {"Comments panel"}},
        {"on a picture", {false, true, true, false}, nothing,
         {"Copy", "Copy Image", "Copy Image in Original Format", "Add a sticky note here",
          "Comments panel"},
         {"Copy Image", "Copy Image in Original Format", "Comments panel"}},
        {"reply under the click", {true, true, true, true}, everything,
         {"Add a sticky note here", "Comments panel"}, {"Add a sticky note here", "Comments panel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuEntries rows = page_menu_entries(c.facts, c.permissions);
        EXPECT_EQ(labels_of(rows), c.labels);
        EXPECT_EQ(enabled_labels(rows), c.enabled);
    }
    // The picture rows are closed off by a separator before the note row.
    const MenuEntries rows = page_menu_entries({false, true, true, false}, everything);
    EXPECT_EQ(rows[rows.size() - 3].kind, MenuEntry::Kind::Separator);
    // Copy shows its key on the right.
    EXPECT_EQ(rows[0].shortcut, "Ctrl+C");
}

TEST(CommentMenu, EnabledRowsByPermissionAndLock) {
    CommentMenuFacts facts;
    facts.has_tool = true;
    EXPECT_EQ(labels_of(comment_menu_entries(facts, everything)),
              (Labels{"Edit text…", "Reply", "Set status", "Colour", "Mark with checkmark",
                      "Copy text", "Delete", "Properties…", "Make Current Properties Default"}));

    facts.locked = true;
    const MenuEntries locked = comment_menu_entries(facts, everything);
    EXPECT_FALSE(find_action(locked, ca::delete_comment)->enabled);
    EXPECT_TRUE(find_action(locked, ca::comment_properties)->enabled);

    facts.locked = false;
    facts.attachment_name = "Report.PDF";
    EXPECT_EQ(enabled_labels(comment_menu_entries(facts, nothing)),
              (Labels{"Save attachment…", "Open in a new tab", "Copy text",
                      "Make Current Properties Default"}));
    facts.attachment_name = "report.pdf.zip";
    EXPECT_EQ(find_action(comment_menu_entries(facts, everything), ca::open_attachment), nullptr);

    facts.has_tool = false;  // a kind no tool makes, such as a redaction mark
    facts.marked = true;
    const MenuEntries rows = comment_menu_entries(facts, everything);
    EXPECT_FALSE(find_action(rows, ca::make_default)->enabled);
    EXPECT_EQ(find_action(rows, ca::checkmark)->label, "Remove checkmark");
}

annot::Comment comment(std::optional<std::string> name, std::optional<std::string> reply_to = {},
                       std::optional<std::string> state = {}) {
    annot::Comment c;
    c.subtype = "Text";
    c.name = std::move(name);
    c.in_reply_to = std::move(reply_to);
    c.state = std::move(state);
    return c;
}

TEST(CommentMenu, CheckmarkFollowsTheNewestMarkingReply) {
    const annot::Comment note = comment("n1");
    struct Case {
        const char* name;
        std::vector<annot::Comment> replies;
        bool marked;
    };
    const Case cases[] = {
        {"no replies", {}, false},
        {"marked", {comment("r1", "n1", "Marked")}, true},
        {"unmarked after marked", {comment("r1", "n1", "Marked"), comment("r2", "n1", "Unmarked")}, false},
        {"review state after marked", {comment("r1", "n1", "Marked"), comment("r2", "n1", "Accepted")}, true},
        {"reply to another comment", {comment("r1", "n2", "Marked")}, false},
        {"case matters", {comment("r1", "n1", "marked")}, false},
    };
    for (const Case& c : cases) {
        std::vector<annot::Comment> all{note};
        all.insert(all.end(), c.replies.begin(), c.replies.end());
        EXPECT_EQ(comment_marked(note, all), c.marked) << c.name;
    }
    // Without a name no reply can point at the comment.
    const annot::Comment nameless = comment(std::nullopt);
    std::vector<annot::Comment> all{nameless, comment("r1", std::nullopt, "Marked")};
    EXPECT_FALSE(comment_marked(nameless, all));
}

TEST(CommentMenu, KindsOfCommentsAndStatusEdits) {
    const std::vector<std::tuple<std::string, std::string, std::optional<std::uint8_t>>> kinds = {
        {"Text", "", 0},          {"FreeText", "FreeTextCallout", 14}, {"Line", "LineArrow", 7},
        {"FreeText", "FreeTextTypeWriter", std::nullopt}, {"FreeText", "", 1},
        {"Polygon", "PolygonCloud", 13}, {"Polygon", "", 11}, {"Redact", "", std::nullopt},
        {"Stamp", "", std::nullopt}};
    for (const auto& [subtype, intent, kind] : kinds) {
        annot::Comment c = comment("x");
        c.subtype = subtype;
        if (!intent.empty()) c.intent = intent;
        EXPECT_EQ(comment_tool_for_subtype(c), kind) << subtype;
    }

    Labels order;
    for (const StatusChoice& s : status_choices()) order.emplace_back(s.label);
    EXPECT_EQ(order, (Labels{"None", "Accepted", "Cancelled", "Completed", "Rejected"}));
    EXPECT_EQ(status_choices().back().code, 2);

    annot::Comment c = comment("x");
    c.page = 2;
    c.index = 5;
    const engine::EditOp op = status_edit(c, "", 3);
    const auto* status = std::get_if<engine::EditOp::SetReviewStatus>(&op.data);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->comment, (engine::CommentRef{2, 5}));
    EXPECT_EQ(status->status, 3);
    EXPECT_EQ(status->author, "");
}

TEST(LinkAndFieldMenus, RowsByPermission) {
    EXPECT_EQ(enabled_labels(link_menu_entries(nothing)), (Labels{"Properties…"}));
    EXPECT_EQ(labels_of(link_menu_entries(everything)),
              (Labels{"Properties…", "Delete", "Remove all links"}));

    EXPECT_EQ(labels_of(form_field_menu_entries(false, everything)),
              (Labels{"Properties…", "Duplicate…", "Delete"}));
    const MenuEntries selected = form_field_menu_entries(true, nothing);
    EXPECT_EQ(enabled_labels(selected),
              (Labels{"Align", "Distribute", "Set Fields to Same Size", "Properties…"}));
    EXPECT_EQ(find_action(selected, ca::delete_fields)->label, "Delete selected fields");
}

TEST(LinkAndFieldMenus, DeletingFieldsNamesEachFieldOnce) {
    const FieldWidgetRef primary{"name", 0};
    const engine::EditOp single =
        delete_fields_edit(primary, std::vector<FieldWidgetRef>{{"name", 1}, {"name", 0}});
    const auto* one = std::get_if<engine::EditOp::DeleteFields>(&single.data);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->name, "name");

    const engine::EditOp batch = delete_fields_edit(
        primary, std::vector<FieldWidgetRef>{{"city", 0}, {"name", 1}, {"zip", 2}, {"city", 1}});
    const auto* many = std::get_if<engine::EditOp::Batch>(&batch.data);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->name, "Delete 3 fields");
    Labels names;
    for (const engine::EditOp& op : many->operations)
        names.push_back(std::get<engine::EditOp::DeleteFields>(op.data).name);
    EXPECT_EQ(names, (Labels{"name", "city", "zip"}));
}

}  // namespace
TEST(ContextMenus, PageCardMenuGreysTheRowsThatChangeThePageOrder) {
    for (const bool may_organize : {true, false}) {
        const MenuEntries rows = page_card_menu_entries(may_organize);
        EXPECT_EQ(labels_of(rows), (std::vector<std::string>{"Extract pages", "Replace pages…", "Cut",
                                                             "Copy", "Paste after"}));
        // The clipboard rows stand apart from the file rows.
        EXPECT_EQ(rows[2].kind, MenuEntry::Kind::Separator);
        for (const MenuEntry& row : rows) {
            if (row.kind == MenuEntry::Kind::Separator) continue;
            const bool reads_only = row.action == "page.extract" || row.action == "page.copy";
            EXPECT_EQ(row.enabled, reads_only || may_organize) << row.label;
        }
    }
}

}  // namespace folionix::ui::menus

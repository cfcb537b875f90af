#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/encode.hpp"
#include "support/document_frames.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/recent_shapes.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/commands/pending_edits.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/commands/callback_edit.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

// No form filling and no comments: every fill-in and every new comment is refused.
constexpr std::int32_t kNoFilling = -4 & ~(32 | 256);

std::uint64_t open_form(App& app, std::optional<std::int32_t> permissions = std::nullopt) {
    engine::testing::FixtureSpec spec;
    spec.pages = 2;
    spec.form_field = true;
    if (permissions) {
        spec.algorithm = crypt::Algorithm::Aes128;
        spec.permissions = *permissions;
    }
    auto doc = engine::Engine::open(app.engine.open_options(), "form.pdf", std::nullopt,
                                    engine::testing::build_fixture(spec),
                                    permissions ? std::optional<std::string_view>("user")
                                                : std::nullopt);
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

// The field "name" as the user left it: its editor open with `text` typed over its value.
canvas::TabView& type_into_field(App& app, std::uint64_t id, const std::string& text) {
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    const auto& fields = canvas::form_fields_of(view, *app.engine.find(id));
    for (const folionix::forms::Field& field : fields.fields) {
        if (field.name == "name") view.field_editor.editor = canvas::field_editor_for(field, 0);
    }
    EXPECT_TRUE(view.field_editor.editor);
    if (view.field_editor.editor) view.field_editor.editor->text = text;
    return view;
}

std::string field_value(App& app, std::uint64_t id) {
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    for (const folionix::forms::Field& field :
         canvas::form_fields_of(view, *app.engine.find(id)).fields) {
        if (field.name == "name") return field.value.empty() ? std::string() : field.value[0];
    }
    return "(no field)";
}

// Flatten takes the value still being typed: it is filled in first, as its own revision.
TEST(PendingEdits, FlattenFillsInTheValueBeingTypedFirst) {
    App app;
    const std::uint64_t id = open_form(app);
    canvas::TabView& view = type_into_field(app, id, "typed");
    run_window_command(app, "form.flatten");
    EXPECT_FALSE(view.field_editor.editor);
    EXPECT_EQ(field_value(app, id), "(no field)");
    run_window_command(app, "edit.undo");  // the flattening
    EXPECT_EQ(field_value(app, id), "typed") << app.status_text.value_or("");
}

// A fill-in the document refuses leaves the typed text in its editor, whether it was being
// typed when a command ran or was queued as the field was left and committed as the page view
// drew; the shortcuts pressed behind a queued edit that failed do not run.
TEST(PendingEdits, ARefusedFillInGivesTheTypedValueBack) {
    App app;
    std::vector<std::string> ran;
    app.run_command = [&](App&, std::string_view command) { ran.emplace_back(command); };
    const std::uint64_t id = open_form(app, kNoFilling);
    canvas::TabView& view = type_into_field(app, id, "typed");
    run_window_command(app, "file.save");
    EXPECT_TRUE(app.status_text.value_or("").starts_with("Fill in name failed"))
        << app.status_text.value_or("");
    ASSERT_TRUE(view.field_editor.editor);
    EXPECT_EQ(view.field_editor.editor->text, "typed");

    // Left for a tab action, the queued fill-in goes in (and fails) before it.
    canvas::commit_pending_field_value(view.tab, canvas::form_fields_of(view, *app.engine.find(id)),
                                       view.field_editor);
    ASSERT_TRUE(view.tab.pending_operation);
    ASSERT_FALSE(view.field_editor.editor);
    view.tab.pending_action = PendingAction{PendingAction::leave_tool, 0, {}};
    app.queued_commands.push_back({"edit.find", true, id});
    testing::step(app, 1);
    EXPECT_FALSE(view.tab.pending_operation);
    EXPECT_FALSE(view.tab.pending_action);
    ASSERT_TRUE(view.field_editor.editor);
    EXPECT_EQ(view.field_editor.editor->text, "typed");
    EXPECT_TRUE(ran.empty());
}

class QueuedFieldFrames : public folionix::testing::DocumentFrames {};

TEST_F(QueuedFieldFrames, TheFieldLeftGetsItsRefusedValueBack) {
    const std::uint64_t id = open_form(app, kNoFilling);
    folionix::testing::app_frame(app, time_);
    folionix::testing::app_frame(app, time_);
    canvas::TabView& shown = type_into_field(app, id, "typed");
    canvas::commit_pending_field_value(shown.tab,
                                       canvas::form_fields_of(shown, *app.engine.find(id)),
                                       shown.field_editor);
    ASSERT_TRUE(shown.tab.pending_operation);
    folionix::testing::app_frame(app, time_);
    EXPECT_FALSE(shown.tab.pending_operation);
    EXPECT_TRUE(app.status_text.value_or("").starts_with("Fill in name failed"))
        << app.status_text.value_or("");
    ASSERT_TRUE(shown.field_editor.editor);
    EXPECT_EQ(shown.field_editor.editor->text, "typed");
}

// A tab action waits for the edit left queued before it; without a failure the shortcuts behind
// it run.
TEST(PendingEdits, ATabActionFollowsTheQueuedEdit) {
    App app;
    std::vector<std::string> ran;
    app.run_command = [&](App&, std::string_view command) { ran.emplace_back(command); };
    const std::uint64_t id = open_form(app);
    canvas::TabView& view = canvas::tab_view_for(app, 0);
    view.tab.pending_operation = engine::EditOp{engine::EditOp::DuplicatePages{std::nullopt, {0}}};
    view.tab.pending_action = PendingAction{PendingAction::leave_tool, 0, {}};
    app.queued_commands.push_back({"edit.find", true, id});
    testing::step(app, 1);
    EXPECT_EQ(app.engine.find(id)->page_count(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"edit.find"}));
    EXPECT_TRUE(commands::commit_queued_edit(app, 0));  // nothing left: true
    EXPECT_TRUE(commands::commit_queued_edit(app, 7));  // no such tab: true
}

// After a committed edit: the boxed object goes, shapes just drawn are kept as committed; a
// refused comment takes its painted shape with it.
TEST(PendingEdits, PaintedShapesFollowTheirCommentsOutcome) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        App app;
        const std::uint64_t id = refused ? open_form(app, kNoFilling) : open_form(app);
        canvas::TabView& view = canvas::tab_view_for(app, 0);
        view.tab.tools.inspected = canvas::InspectedObject{{0, 0, 10, 10}, 0, 0, 0};
        const std::vector<geom::Point> points{{10, 10}, {50, 50}};
        canvas::record_recent_shape(view.tab.recent_shapes, 1, 0, canvas::CommentKind::Square,
                                    points);
        engine::NewComment square;
        square.page = 0;
        square.geometry = engine::comment_tool::Rectangle{{10, 10, 50, 50}};
        EXPECT_EQ(editing::apply_edit(app, engine::EditOp{engine::EditOp::AddComment{square}}),
                  !refused);
        if (refused) {
            EXPECT_TRUE(view.tab.recent_shapes.entries.empty());
            EXPECT_TRUE(view.tab.tools.inspected);  // nothing changed
        } else {
            ASSERT_EQ(view.tab.recent_shapes.entries.size(), 1u);
            EXPECT_TRUE(view.tab.recent_shapes.entries[0].committed);
            EXPECT_FALSE(view.tab.tools.inspected);
            // Moved, it would be painted where it no longer is.
            ASSERT_TRUE(editing::apply_edit(app, engine::EditOp{engine::EditOp::MoveComment{
                                                     {0, 0}, 20, 0}}))
                << app.status_text.value_or("");
            EXPECT_TRUE(view.tab.recent_shapes.entries.empty());
        }
        (void)id;
    }
}

// The preview of the stamp being moved or resized is kept for the new revision; any other edit,
// or a move of another comment, leaves it to be made again. A dropped object on the moved
// comment's page then waits for an image drawn from the state the move made.
TEST(PendingEdits, AMovedStampKeepsItsPreview) {
    using engine::EditOp;
    struct Case {
        const char* what;
        EditOp op;
        bool kept;
        bool drop_waits_for_move;
    };
    const Case cases[] = {
        {"move", EditOp{EditOp::MoveComment{{0, 0}, 5, 5}}, true, true},
        {"resize", EditOp{EditOp::ResizeComment{{0, 0}, {10, 10, 90, 90}}}, true, true},
        {"another comment", EditOp{EditOp::MoveComment{{0, 1}, 5, 5}}, false, true},
        {"another edit", EditOp{EditOp::RotatePages{{0}, 90}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        engine::testing::FixtureSpec spec;
        spec.annotation_subtypes = {"Square", "Circle"};
        auto opened = engine::Engine::open(app.engine.open_options(), "stamps.pdf", std::nullopt,
                                           engine::testing::build_fixture(spec), std::nullopt);
        ASSERT_TRUE(opened);
        const std::uint64_t id = app.install_document(std::move(*opened));
        canvas::CanvasTools& tools = canvas::tab_view_for(app, 0).tab.tools;
        const std::uint64_t before = app.engine.find(id)->revision();
        tools.signature_preview.key = canvas::PreviewKey{before, 0, 0};
        tools.signature_preview.image = std::make_shared<const canvas::Texture>();
        std::optional<canvas::DraggedObject>& dropped = canvas::tab_view_for(app, 0).tab.dragged_object;
        dropped = canvas::DraggedObject{0, true, true, std::nullopt};
        ASSERT_TRUE(editing::apply_edit(app, c.op)) << app.status_text.value_or("");
        const std::uint64_t after = app.engine.find(id)->revision();
        ASSERT_NE(after, before);
        EXPECT_EQ(tools.signature_preview.key->revision, c.kept ? after : before);
        EXPECT_TRUE(tools.signature_preview.image);
        ASSERT_TRUE(dropped);
        EXPECT_EQ(dropped->moved_state,
                  c.drop_waits_for_move ? std::optional<std::uint64_t>(after) : std::nullopt);
    }
}

// A drawing made with the ink tool in hand is not selected (the next stroke follows); a new
// highlight without a note is selected with its note open for typing; another comment is only
// selected.
TEST(PendingEdits, ANewCommentIsSelectedAsItsToolWants) {
    struct Case {
        const char* what;
        engine::NewComment::Geometry geometry;
        bool ink_tool;
        bool selected;
        bool note_opened;
    };
    const engine::comment_tool::Drawing ink{{engine::Stroke{{10, 10}, {40, 40}}}};
    const engine::Quad quad{10, 20, 60, 20, 10, 10, 60, 10};
    const Case cases[] = {
        {"ink, ink tool", ink, true, false, false},
        {"ink, select tool", ink, false, true, false},
        {"highlight", engine::comment_tool::TextMarkup{{quad}, 0}, false, true, true},
        {"underline", engine::comment_tool::TextMarkup{{quad}, 1}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        open_form(app);
        canvas::tab_view_for(app, 0);  // the page view the comment is made in
        if (c.ink_tool) {
            app.quick_tool = settings::QuickTool{
                settings::QuickTool::Kind::Comment,
                static_cast<std::uint8_t>(settings::CommentToolKind::Ink), 0};
        }
        engine::NewComment comment;
        comment.page = 1;
        comment.geometry = c.geometry;
        ASSERT_TRUE(editing::apply_edit(app, engine::EditOp{engine::EditOp::AddComment{comment}}))
            << app.status_text.value_or("");
        EXPECT_EQ(app.tabs[0].selected_comment.has_value(), c.selected);
        const auto& composer = canvas::tab_view_for(app, 0).tab.tools.comments.composer;
        EXPECT_EQ(composer.has_value(), c.note_opened);
        if (composer && app.tabs[0].selected_comment) {
            EXPECT_EQ(composer->kind, canvas::CommentComposer::EditComment);
            EXPECT_EQ(composer->edited, (engine::CommentRef{1, app.tabs[0].selected_comment->second}));
        }
    }
}

// What a field's script says while its value is filled in reaches the status line with the
// edit, not a frame later.
TEST(PendingEdits, ScriptEffectsOfAnEditComeWithIt) {
    App app;
    open_form(app);
    ASSERT_TRUE(editing::apply_edit(app, engine::EditOp{engine::EditOp::EditFieldScript{
                                             "name", "validate", "app.alert('Checked ' + event.value)"}}))
        << app.status_text.value_or("");
    engine::FieldValue value;
    value.value = engine::FieldValue::Text{"Ada"};
    ASSERT_TRUE(editing::apply_edit(
        app, engine::EditOp{engine::EditOp::FillField{"name", std::move(value)}}));
    EXPECT_EQ(app.status_text.value_or(""), "Checked Ada");
}

// A picture made by the program (a symbol) lands on the current page as "Add image", selected
// among the page's added items, with the editing tools in hand.
TEST(PendingEdits, ACallbackPictureIsAddedSelectedOnTheCurrentPage) {
    App app;
    EXPECT_FALSE(editing::apply_callback_edit(app, "none.png", nullptr));  // no tab
    const std::uint64_t id = open_form(app);
    app.tabs[0].current_page = 1;
    const std::vector<std::uint8_t> red(4 * 4 * 4, 255);
    const auto png = std::make_shared<const std::vector<std::uint8_t>>(*codec::write_png(4, 4, red));
    for (const std::uint64_t expected : {0u, 1u}) {
        ASSERT_TRUE(editing::apply_callback_edit(app, "zoom-in.png", png)) << app.status_text.value_or("");
        EXPECT_EQ(canvas::tab_view_for(app, 0).tab.tools.text_boxes.selected,
                  (std::pair<std::uint64_t, std::uint64_t>{1, expected}));
    }
    EXPECT_EQ(app.quick_tool.kind, settings::QuickTool::Kind::EditText);
    EXPECT_EQ(app.mode, settings::WorkspaceMode::Edit);
    run_window_command(app, "edit.undo");
    EXPECT_EQ(app.status_text.value_or(""), "Undid Add image");
    (void)id;
}

}  // namespace
}  // namespace folionix::ui

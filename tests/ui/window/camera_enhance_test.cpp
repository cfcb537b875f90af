/*
 * Drives the camera enhancement through a real App and a one-page photo document, and checks its
 * parts separately: the corner mapping, the worker's cleanup step and the rule for outdated
 * results. Starting or applying only leaves a job in the tab; the document and its undo list
 * change when poll_enhancements takes the result on the calling thread. Session tests therefore
 * start something, run finish_camera_jobs, and then read the tab's tool, the undo labels and the
 * status text. Those that cancel or edit in between rely on the gap between starting and polling.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "codec/encode.hpp"
#include "engine/output/images_pdf.hpp"
#include "ui/bars/camera_tool.hpp"
#include "ui/commands/camera_pixels.hpp"
#include "ui/window/commands/camera_enhance.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui {
namespace {

TEST(CameraCornerConversion, FrameCornersFollowThePageRotation) {
    // A Letter page whose box starts away from the origin, so every term of the mapping shows.
    struct Case {
        // The mapping takes shown coordinates, with y growing downwards, and gives page
        // coordinates, with y growing upwards from the box's lower edge. Unrotated, (306, 396)
        // becomes x = 10 + 306 = 316 and y = 812 - 396 = 416. At 90 degrees the axes swap: (792,
        // 612) becomes x = 10 + 612 = 622 and y = 20 + 792 = 812.
        std::uint16_t rotation;
        float x, y;
        camera::PagePoint page;
    };
    const Case cases[] = {
        {0, 0, 0, {10, 812}},        // shown top-left: the box's upper-left corner
        {90, 0, 0, {10, 20}},        // on a quarter-turned page: its lower-left corner
        {180, 0, 0, {622, 20}},
        {270, 0, 0, {622, 812}},
        {0, 306, 396, {316, 416}},   // the middle stays the middle
        {90, 792, 612, {622, 812}},  // shown bottom-right of a turned page
    };
    for (const Case& c : cases) {
        // True for 90 and 270, where the page is shown 792 wide and 612 high. The box itself stays
        // unrotated; only the shown size is swapped.
        const bool turned = c.rotation % 180 != 0;
        const camera::PageFrame frame{10, 20, 622, 812, turned ? 792.0 : 612.0,
                                      turned ? 612.0 : 792.0, c.rotation};
        const auto page = camera::frame_corner_to_page(c.x, c.y, frame);
        EXPECT_NEAR(page[0], c.page[0], 1e-9) << c.rotation << " " << c.x;
        EXPECT_NEAR(page[1], c.page[1], 1e-9) << c.rotation << " " << c.x;
    }
}

TEST(CameraCornerConversion, QuarterTurnsBecomeOneAngle) {
    // Angles come out from 0 to 270, whatever the sign or number of full turns. The negative cases
    // matter because % keeps the sign in C++: -450 % 360 is -90, which has to become 270.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {90, 90}, {-90, 270}, {180, 180}, {360, 0}, {-450, 270}, {810, 90}};
    for (const auto& [rotation, angle] : cases) EXPECT_EQ(camera::final_angle(rotation), angle);
}

// A page that is a photograph: one PNG picture filling the page.
std::uint64_t open_photo_page(App& app) {
    // Four bytes per pixel, all set to 200 at first; the loop then makes each fourth byte, the
    // alpha, opaque, leaving an even light grey.
    std::vector<std::uint8_t> rgba(120 * 160 * 4, 200);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i + 3] = 255;
    auto png = codec::encode_png(120, 160, rgba, 0);
    EXPECT_TRUE(png);
    // The span passed on below points at this single local input, so it has to live until
    // pdf_from_images returns.
    const engine::ImageInput input{"photo.png", engine::share_bytes(std::move(*png))};
    auto pdf = engine::pdf_from_images(std::span(&input, 1), std::nullopt, engine::Clock{});
    EXPECT_TRUE(pdf);
    auto doc = engine::Engine::open(app.engine.open_options(), "photo.pdf", std::nullopt, *pdf,
                                    std::nullopt);
    EXPECT_TRUE(doc);
    return app.install_document(std::move(*doc));
}

// The frames that pick up the worker's results, run until every tab's enhancement has arrived.
void finish_camera_jobs(App& app) {
    // The deadline turns a lost result into a failed test instead of an endless loop. The steady
    // clock keeps it unaffected by changes to the system time.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A tab counts as pending while it holds a camera_job. With none held, the helper returns
    // without polling even once.
    const auto pending = [&app] {
        for (std::size_t i = 0; i < app.tabs.size(); ++i)
            if (canvas::tab_view_for(app, i).tab.tools.camera_job) return true;
        return false;
    };
    while (pending() && std::chrono::steady_clock::now() < give_up) {
        camera::poll_enhancements(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal assertion leaves only this helper, not the test that called it, which is why several
    // callers assert on camera_tool before dereferencing it.
    ASSERT_FALSE(pending()) << "the enhancement never arrived";
}

// Labels in the order of the undo list, so a test can compare the whole history at once. The id
// must belong to an open document, as the result of find is dereferenced directly.
std::vector<std::string> history(const App& app, std::uint64_t id) {
    std::vector<std::string> labels;
    for (const auto& entry : app.engine.find(id)->undo) labels.push_back(entry.label);
    return labels;
}

// Gives each test its own App with the photo page open and a camera frame already placed on it, so
// start_enhance has something to work with.
class CameraEnhanceSession : public ::testing::Test {
protected:
    void SetUp() override {
        id = open_photo_page(app);
        DocumentTab& tab = canvas::tab_view_for(app, 0).tab;
        tab.tools.camera.state = canvas::CameraFrame::State::Idle;
        tab.tools.camera.page = 0;
        // Shown coordinates, clockwise from the top left. The sides are slightly uneven, so the
        // sheet really has to be straightened and not merely cropped.
        tab.tools.camera.corners = {{{10, 12}, {110, 8}, {112, 150}, {6, 152}}};
    }
    DocumentTab& tab() { return canvas::tab_view_for(app, 0).tab; }
    std::uint16_t page_rotation() { return app.engine.find(id)->pages[0].rotation; }

    App app;
    std::uint64_t id = 0;
};

TEST_F(CameraEnhanceSession, StartOpensTheToolWithOneEnhancement) {
    camera::start_enhance(app, 0);
    finish_camera_jobs(app);
    ASSERT_TRUE(tab().tools.camera_tool) << app.status_text.value_or("");
    EXPECT_EQ(history(app, id), (std::vector<std::string>{"Enhance camera image"}));
    const camera::CameraTool& tool = *tab().tools.camera_tool;
    EXPECT_EQ(tool.entries, 1u);
    EXPECT_EQ(tool.mode, camera::colour_mode::colour);
    EXPECT_EQ(tool.level, camera::first_level);
    // Once the tool opens it holds the corners itself, and the tab's frame goes back to not being
    // set up.
    EXPECT_EQ(tab().tools.camera.state, canvas::CameraFrame::State::NotSetUp);
    // The frame's top-left corner (10, 12 shown) lies at the page's upper left.
    EXPECT_NEAR(tool.corners[0][0], 10, 1e-4);
    // The shown y is measured from the top and the page's y from the bottom. The page is 160 high,
    // so 12 becomes 148.
    EXPECT_NEAR(tool.corners[0][1], 160 - 12, 1e-4);

    // Applying again replaces the enhancement: the history keeps its length.
    tab().tools.camera_tool->mode = camera::colour_mode::greyscale;
    camera::apply(app, 0);
    finish_camera_jobs(app);
    EXPECT_EQ(history(app, id), (std::vector<std::string>{"Enhance camera image"}));
    EXPECT_EQ(tab().tools.camera_tool->last_mode, camera::colour_mode::greyscale);
}

// Each rotation adds its own undo entry at once; the next apply rebuilds the enhancement and
// replaces them with at most one turn. Two clockwise and one back give 90 degrees: four entries
// before applying, two after. Four clockwise turns cancel out and leave the enhancement alone.
TEST_F(CameraEnhanceSession, RotationsFoldIntoOneTurn) {
    struct Case {
        std::vector<bool> turns;  // true: clockwise
        std::uint16_t rotation;
        std::uint64_t entries;
    };
    const Case cases[] = {
        {{true, true}, 180, 2},
        {{false}, 270, 2},
        {{true, true, true, true}, 0, 1},
        {{true, true, false}, 90, 2},
    };
    for (const Case& c : cases) {
        // A separate App per case keeps one case's history out of the next. The fixture's own tab
        // only lends its frame, which is copied below.
        App fresh;
        const std::uint64_t doc = open_photo_page(fresh);
        DocumentTab& view = canvas::tab_view_for(fresh, 0).tab;
        view.tools.camera = tab().tools.camera;
        camera::start_enhance(fresh, 0);
        finish_camera_jobs(fresh);
        // Rotating needs no wait for a worker: the entry count is checked straight after the loop.
        for (const bool clockwise : c.turns) camera::rotate(fresh, 0, clockwise);
        EXPECT_EQ(canvas::tab_view_for(fresh, 0).tab.tools.camera_tool->entries,
                  1 + c.turns.size());
        camera::apply(fresh, 0);
        finish_camera_jobs(fresh);
        const camera::CameraTool& tool = *canvas::tab_view_for(fresh, 0).tab.tools.camera_tool;
        EXPECT_EQ(tool.entries, c.entries) << c.rotation;
        EXPECT_EQ(fresh.engine.find(doc)->pages[0].rotation, c.rotation);
        std::vector<std::string> expected{"Enhance camera image"};
        if (c.entries == 2) expected.push_back("Rotate page");
        EXPECT_EQ(history(fresh, doc), expected) << fresh.status_text.value_or("");
    }
}

// Applying again replaces the tool's entries at the end of the undo list. Here a blank page was
// added after them, so taking back one entry would remove that page instead; the apply has to
// leave everything as it is.
TEST_F(CameraEnhanceSession, AnEditBehindTheToolIsNeverUndone) {
    camera::start_enhance(app, 0);
    finish_camera_jobs(app);
    ASSERT_TRUE(tab().tools.camera_tool);
    ASSERT_TRUE(editing::apply_edit(app, engine::EditOp{engine::EditOp::InsertBlankPage{1, 612, 792}}));
    const auto before = history(app, id);
    const std::uint64_t pages = app.engine.find(id)->page_count();
    // Cleared so that the last check sees only what the apply itself reports.
    app.status_text.reset();
    tab().tools.camera_tool->mode = camera::colour_mode::black_and_white;
    camera::apply(app, 0);
    finish_camera_jobs(app);
    EXPECT_EQ(history(app, id), before);
    EXPECT_EQ(app.engine.find(id)->page_count(), pages);
    // Together with the unchanged labels, an empty redo list shows that nothing was taken back
    // along the way.
    EXPECT_TRUE(app.engine.find(id)->redo.empty());
    EXPECT_EQ(tab().tools.camera_tool->mode, camera::colour_mode::colour);  // back to the last
    EXPECT_FALSE(app.status_text);
}

TEST_F(CameraEnhanceSession, NothingToEnhanceIsSaidAndNothingChanges) {
    // Without a frame, start does nothing at all.
    tab().tools.camera = {};
    camera::start_enhance(app, 0);
    finish_camera_jobs(app);
    EXPECT_FALSE(tab().tools.camera_tool);
    EXPECT_TRUE(history(app, id).empty());

    // A frame that encloses no area keeps its place and names the failure.
    tab().tools.camera.state = canvas::CameraFrame::State::Idle;
    // All four points lie on the line y = x, so the area is zero.
    tab().tools.camera.corners = {{{10, 10}, {50, 50}, {90, 90}, {30, 30}}};
    camera::start_enhance(app, 0);
    finish_camera_jobs(app);
    EXPECT_EQ(app.status_text.value_or(""),
              "Enhance camera image failed: the four corners must enclose an area (a convex "
              "quadrilateral)");
    EXPECT_FALSE(tab().tools.camera_tool);
    // The frame stays in place, so its corners can still be moved and the enhancement started
    // again.
    EXPECT_EQ(tab().tools.camera.state, canvas::CameraFrame::State::Idle);
    EXPECT_TRUE(history(app, id).empty());
}

TEST_F(CameraEnhanceSession, TheEnhancedPageIsTheStraightenedSheetAtItsResolution) {
    camera::start_enhance(app, 0);
    finish_camera_jobs(app);
    ASSERT_TRUE(tab().tools.camera_tool) << app.status_text.value_or("");
    // The frame spans about 106 x 142 of the 120 x 160 page, whose picture is 72 dpi.
    const engine::OpenDocument& doc = *app.engine.find(id);
    ASSERT_EQ(doc.page_count(), 1u);
    // The size follows the longer of two opposite sides. The bottom edge runs from x = 6 to 112,
    // about 106, while the top is only about 100 and would miss the tolerance. Likewise the right
    // side is about 142 and the left about 140.
    EXPECT_NEAR(doc.pages[0].width, 106, 2);
    EXPECT_NEAR(doc.pages[0].height, 142, 2);
    const auto& straight = tab().tools.camera_tool->straight;
    ASSERT_TRUE(straight);
    EXPECT_NEAR(straight->dpi, 72, 0.5);
}

// Even if the worker is done early, its result waits in the job until a poll, so the checks right
// after starting do not depend on timing.
TEST_F(CameraEnhanceSession, TheWorkIsCommittedOnlyWhenItsResultIsTaken) {
    camera::start_enhance(app, 0);
    // Nothing has changed yet: the page is drawn and cleaned up away from the interface thread.
    ASSERT_TRUE(tab().tools.camera_job);
    EXPECT_FALSE(tab().tools.camera_tool);
    EXPECT_TRUE(history(app, id).empty());
    finish_camera_jobs(app);
    ASSERT_TRUE(tab().tools.camera_tool);
    EXPECT_TRUE(tab().tools.camera_tool->straight);
    EXPECT_EQ(history(app, id), (std::vector<std::string>{"Enhance camera image"}));
}

TEST(CameraEnhanceWorker, StopsOnceTheResultIsNoLongerWanted) {
    auto straight = std::make_shared<camera::StraightPhoto>();
    // Three bytes per pixel, without alpha, unlike the four-byte picture the photo page is made
    // from.
    straight->picture = {std::vector<std::uint8_t>(8 * 8 * 3, 200), 8, 8};
    camera::EnhanceJob job;
    // Taken before the job is replaced, because the worker keeps only this predicate and learns
    // through it that its job is gone.
    const camera::StillWanted wanted = job.still_wanted();
    EXPECT_TRUE(camera::clean_and_encode(straight, camera::colour_mode::colour, 50, wanted));
    job = camera::EnhanceJob{};  // a newer request takes the place of this one
    const auto stopped = camera::clean_and_encode(straight, camera::colour_mode::colour, 50, wanted);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), camera::kEnhanceStopped);
    // A copy of the job keeps the work wanted; only dropping the last one stops it.
    std::optional<camera::EnhanceJob> held = camera::EnhanceJob{};
    const camera::EnhanceJob copy = *held;
    held.reset();
    EXPECT_TRUE(copy.still_wanted()());
}

TEST_F(CameraEnhanceSession, ACancelledEnhancementChangesNothing) {
    // The first enhancement: the frame stays, the document and the status line are untouched.
    camera::start_enhance(app, 0);
    ASSERT_TRUE(tab().tools.camera_job);
    // Fetched before cancelling, since that empties the job slot.
    const camera::StillWanted worker_view = tab().tools.camera_job->still_wanted();
    EXPECT_TRUE(camera::cancel_enhancement(tab().tools.camera_job, tab().tools.camera_tool));
    EXPECT_FALSE(worker_view());
    // A second call finds no job and says so by returning false.
    EXPECT_FALSE(camera::cancel_enhancement(tab().tools.camera_job, tab().tools.camera_tool));
    // Gives the worker time to deliver a late result, which the poll must then ignore.
    // finish_camera_jobs would not do here: with the slot empty it returns without polling.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    camera::poll_enhancements(app);
    EXPECT_FALSE(tab().tools.camera_tool);
    EXPECT_EQ(tab().tools.camera.state, canvas::CameraFrame::State::Idle);
    EXPECT_TRUE(history(app, id).empty());
    EXPECT_FALSE(app.status_text);

    // A re-application: the enhancement in the document stays, and so do its settings.
    camera::start_enhance(app, 0);
    finish_camera_jobs(app);
    ASSERT_TRUE(tab().tools.camera_tool);
    // The revision would reveal a change to the document that the undo labels alone might not
    // show.
    const std::uint64_t revision = app.engine.find(id)->revision();
    tab().tools.camera_tool->mode = camera::colour_mode::black_and_white;
    camera::apply(app, 0);
    ASSERT_TRUE(camera::cancel_enhancement(tab().tools.camera_job, tab().tools.camera_tool));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    camera::poll_enhancements(app);
    EXPECT_EQ(app.engine.find(id)->revision(), revision);
    EXPECT_EQ(tab().tools.camera_tool->mode, camera::colour_mode::colour);
    EXPECT_EQ(tab().tools.camera_tool->entries, 1u);
    EXPECT_FALSE(app.status_text);
}

// A result must match the document's revision, and a re-application also the tool's present
// settings. A first enhancement has no tool yet, so a missing one is no reason to drop it, whereas
// for a re-application it means the settings have changed.
TEST(CameraEnhanceStale, ResultsForAnotherStateAreDropped) {
    camera::CameraTool tool;
    tool.page = 2;
    tool.mode = camera::colour_mode::greyscale;
    tool.level = 40;
    camera::EnhanceRequest apply{};
    apply.revision = 7;
    apply.page = 2;
    apply.mode = camera::colour_mode::greyscale;
    apply.level = 40;
    camera::EnhanceRequest first = apply;
    first.first = true;
    camera::CameraTool other_mode = tool;
    other_mode.mode = camera::colour_mode::black_and_white;
    camera::CameraTool other_level = tool;
    other_level.level = 41;
    using camera::StaleReason;
    const struct {
        camera::EnhanceRequest request;
        // Empty stands for a document that is no longer open.
        std::optional<std::uint64_t> revision;
        std::optional<camera::CameraTool> tool;
        StaleReason reason;
    } cases[] = {
        {apply, 7, tool, StaleReason::None},
        {apply, 8, tool, StaleReason::DocumentChanged},
        {apply, std::nullopt, tool, StaleReason::DocumentChanged},  // closed meanwhile
        {apply, 7, other_mode, StaleReason::SettingsChanged},
        {apply, 7, other_level, StaleReason::SettingsChanged},
        {apply, 7, std::nullopt, StaleReason::SettingsChanged},  // the tool was left
        {first, 7, std::nullopt, StaleReason::None},
        {first, 6, std::nullopt, StaleReason::DocumentChanged},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(camera::stale_reason(cases[i].request, cases[i].revision, cases[i].tool),
                  cases[i].reason)
            << i;
}

TEST_F(CameraEnhanceSession, AStaleResultChangesNothing) {
    // An edit made while the first enhancement runs: the tool does not open over it.
    camera::start_enhance(app, 0);
    ASSERT_TRUE(
        editing::apply_edit(app, engine::EditOp{engine::EditOp::InsertBlankPage{1, 612, 792}}));
    finish_camera_jobs(app);
    EXPECT_FALSE(tab().tools.camera_tool);
    // The single entry is the inserted page, as the next check on its label confirms.
    EXPECT_EQ(history(app, id).size(), 1u);
    EXPECT_NE(history(app, id).front(), "Enhance camera image");
    EXPECT_EQ(app.status_text.value_or(""),
              "The document changed while the page was being enhanced, so nothing was changed.");

    // A re-application whose settings moved on before it arrived is dropped silently.
    App other;
    const std::uint64_t doc = open_photo_page(other);
    // The dropped result left the first tab's frame usable, so it can be copied to start an
    // enhancement here.
    canvas::tab_view_for(other, 0).tab.tools.camera = tab().tools.camera;
    camera::start_enhance(other, 0);
    finish_camera_jobs(other);
    DocumentTab& view = canvas::tab_view_for(other, 0).tab;
    ASSERT_TRUE(view.tools.camera_tool);
    const std::uint64_t revision = other.engine.find(doc)->revision();
    other.status_text.reset();
    view.tools.camera_tool->mode = camera::colour_mode::greyscale;
    camera::apply(other, 0);
    // The request under way asks for greyscale, while the tool now says black and white, so the
    // two no longer match when the result arrives.
    view.tools.camera_tool->mode = camera::colour_mode::black_and_white;
    finish_camera_jobs(other);
    EXPECT_EQ(other.engine.find(doc)->revision(), revision);
    // last_mode records what the document actually holds, so it stays at colour, the only
    // enhancement that was committed.
    EXPECT_EQ(view.tools.camera_tool->last_mode, camera::colour_mode::colour);
    EXPECT_FALSE(other.status_text);
}

}  // namespace
}  // namespace folionix::ui

// Revision and signed-version tabs opened from the current document: their bytes, their
// marker, and the tab shown again for the same bytes.
#include <gtest/gtest.h>

#include "frame_support.hpp"
#include "support/corpus.hpp"
#include "ui/canvas/info_bars.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/document/snapshot_tabs.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

const SnapshotSource* marker_of(const App& app, std::size_t tab) {
    const canvas::TabView* view = canvas::find_tab_view(app, app.tabs[tab].document_id);
    return view != nullptr && view->tab.snapshot ? &*view->tab.snapshot : nullptr;
}

TEST(SnapshotTabs, SignedVersionAndRevisionTabsAreMarkedAndReused) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto doc = engine::Engine::open(
        app.engine.open_options(), "twice.pdf", std::nullopt,
        cos::make_buffer(testing::corpus_bytes("signatures/pyhanko-two-fields-signed-twice.pdf")),
        std::nullopt);
    ASSERT_TRUE(doc);
    const std::uint64_t source = app.install_document(std::move(*doc));
    // A copy: opening the snapshot may move the source document's record.
    const sign::SignatureReport* found = app.engine.find(source)->signature_report("Sig2");
    ASSERT_NE(found, nullptr);
    const sign::SignatureReport signed_report = *found;
    const sign::SignatureReport* report = &signed_report;

    sign_ui::open_signed_version(app, report->signed_length, report->revision);
    ASSERT_EQ(app.tabs.size(), 2u);
    ASSERT_EQ(app.active_tab, 1u);
    const engine::OpenDocument* snapshot = app.current_document();
    EXPECT_EQ(snapshot->file_bytes->bytes().size(), 26384u);
    EXPECT_EQ(snapshot->name, "twice (signed version).pdf");
    EXPECT_FALSE(snapshot->path);
    const SnapshotSource* marker = marker_of(app, 1);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->from, "twice.pdf");
    EXPECT_EQ(marker->revision, report->revision);
    EXPECT_FALSE(marker->is_revision);
    EXPECT_EQ(canvas::snapshot_message(marker->from, marker->revision, false),
              "You are viewing the signed version of \u201ctwice.pdf\u201d (revision " +
                  std::to_string(report->revision) +
                  "). It is a snapshot: changes here won't affect the original.");

    // The same bytes again: the tab comes forward, nothing new opens.
    app.active_tab = 0;
    sign_ui::open_signed_version(app, report->signed_length, report->revision);
    EXPECT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(app.active_tab, 1u);

    // Revision 1 is the same bytes of the other kind: a tab of its own, then reused.
    app.active_tab = 0;
    sign_ui::open_revision(app, 1);
    ASSERT_EQ(app.tabs.size(), 3u);
    EXPECT_EQ(app.active_tab, 2u);
    ASSERT_NE(marker_of(app, 2), nullptr);
    EXPECT_TRUE(marker_of(app, 2)->is_revision);
    EXPECT_EQ(marker_of(app, 2)->revision, 1u);
    app.active_tab = 0;
    sign_ui::open_revision(app, 1);
    EXPECT_EQ(app.tabs.size(), 3u);
    EXPECT_EQ(app.active_tab, 2u);

    app.active_tab = 0;
    sign_ui::open_revision(app, 0);
    EXPECT_EQ(app.tabs.size(), 3u);
    ASSERT_TRUE(app.status_text);
    EXPECT_TRUE(app.status_text->starts_with("Couldn't open revision 0: ")) << *app.status_text;
}

}  // namespace
}  // namespace folionix::ui

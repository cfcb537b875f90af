/*
 * Checks where a click on a signature field leads, using one corpus file with signed fields and
 * one with an empty field. Each click is simulated by storing the field's name as a request on the
 * active tab and running signature_field_step directly, without drawing a frame. A signed field
 * must bring up the Signatures panel with its entry expanded, while an empty one must open the
 * Sign dialog for that field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "ui/canvas/tab_view.hpp"
#include "support/corpus.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/canvas_editing.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

std::uint64_t open_corpus(App& app, const std::string& file) {
    std::ifstream in(folionix::testing::kCorpus / file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto doc = engine::Engine::open(app.engine.open_options(), file, std::nullopt,
                                    cos::make_buffer(bytes), std::nullopt);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(doc) << file;
    return app.install_document(std::move(*doc));
}

// The page view hands a clicked signature field over by name; what the click leads to depends
// on whether the field holds a signature.
void click_field(App& app, const std::string& name) {
    canvas::TabView& view = canvas::tab_view_for(app, *app.active_tab);
    view.tab.tools.signature_field_request = name;
    canvas::signature_field_step(app, view, *app.current_document());
}

TEST(SignatureFieldClick, ASignedFieldShowsItsSignatureAndAnEmptyOneIsSigned) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    const std::uint64_t id = open_corpus(app, "signatures/pyhanko-two-fields-signed-twice.pdf");
    const auto& records = app.engine.find(id)->signatures;
    const auto signed_one = std::ranges::find_if(records, [](const auto& r) { return r.is_signed; });
    ASSERT_NE(signed_one, records.end());
    const std::string name = signed_one->full_name;

    click_field(app, name);
    // The second click must neither collapse the entry nor list it twice, hence the count of
    // exactly 1 below.
    click_field(app, name);
    EXPECT_FALSE(app.dialog.is_open()) << "no Sign dialog for a field already signed";
    EXPECT_EQ(app.settings.docking_right, settings::SidePanel::Signatures);
    EXPECT_EQ(std::ranges::count(app.side_panels.expanded_signatures, name), 1);

    // A separate App starts with no expanded entries, so the last check sees the effect of this
    // click alone.
    App empty;
    open_corpus(empty, "signatures/pyhanko-unsigned-field.pdf");
    click_field(empty, "Sig1");
    EXPECT_EQ(empty.dialog.id, static_cast<std::uint8_t>(settings::Dialog::Sign));
    ASSERT_TRUE(empty.sign_opening);
    EXPECT_EQ(empty.sign_opening->field_name, std::optional<std::string>("Sig1"));
    EXPECT_TRUE(empty.side_panels.expanded_signatures.empty());
}

}  // namespace
}  // namespace folionix::ui

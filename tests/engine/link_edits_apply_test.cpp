// Link edits through the session on a corpus file: only safe web addresses are written, qpdf
// accepts the result, and undo gives back the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "annot/annot_store.hpp"
#include "annot/comment_address.hpp"
#include "engine/commands/edit_op.hpp"
#include "session_fixtures.hpp"
#include "support/qpdf_check.hpp"

namespace folionix::engine {
namespace {

// Applies link edits to one corpus file and checks them in two ways: through the annotations of
// the first page and through the bytes of a rewritten save. Refused addresses come first and must
// leave the annotation count alone. Each accepted link is then read back and undone before the
// next, so the save can be compared with the one taken beforehand. The deletions at the end are
// undone and compared in the same way.
std::vector<std::uint8_t> link_file_bytes(Engine& engine, std::uint64_t id) {
    const auto saved = engine.save_rewritten(id);
    EXPECT_TRUE(saved);
    // EXPECT_TRUE records a failure but carries on, so this return keeps the failed result from
    // being dereferenced.
    if (!saved)
        return {};
    return {(*saved)->bytes().begin(), (*saved)->bytes().end()};
}

// Looks the document up again on each call, so the array reflects the latest edit or undo. The
// file must have at least one page.
cos::Array first_page_annots(const Engine& engine, std::uint64_t id) {
    const cos::Document& doc = *engine.find(id)->document;
    return annot::page_annots(doc, (*annot::page_refs(doc))[0].number);
}

// Passes the address on exactly as typed; trimming, completing and refusing it are left to
// apply_change.
EditOp add_web_link(std::string address) {
    EditOp::AddLink add;
    add.target.target = LinkTarget::Web{std::move(address)};
    add.look.visible = true;
    add.page = 0;
    add.rect = Rect{100, 100, 200, 120};
    return EditOp{add};
}

TEST(LinkEditsApply, OnlySafeAddressesAreWritten) {
    FOLIONIX_REQUIRE_CORPUS();
    const char* file = "annots/link-annots.pdf";
    Engine engine = testing::fixed_clock_engine();
    const auto id =
        engine.open_bytes(file, std::nullopt, testing::read_file(testing::kCorpus / file));
    ASSERT_TRUE(id) << id.error().to_string();
    const std::size_t links_before = first_page_annots(engine, *id).size();

    for (const char* unsafe :
         {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,hi", "plain words"}) {
        SCOPED_TRACE(unsafe);
        EXPECT_FALSE(engine.apply_change(*id, add_web_link(unsafe)));
        EXPECT_EQ(first_page_annots(engine, *id).size(), links_before);
    }
    // The baseline is a rewritten save, not the input file, because rewriting may lay out the same
    // objects in different bytes.
    const auto original = link_file_bytes(engine, *id);

    struct Case {
        const char* typed;
        const char* written;
    };
    // An address without a scheme gets https, outer spaces are dropped, and a given http or mailto
    // scheme is kept.
    for (const Case& c : {Case{"www.example.com/a", "https://www.example.com/a"},
                          Case{" http://example.com ", "http://example.com"},
                          Case{"mailto:ann@example.com", "mailto:ann@example.com"}}) {
        SCOPED_TRACE(c.typed);
        const auto applied = engine.apply_change(*id, add_web_link(c.typed));
        ASSERT_TRUE(applied) << applied.error().to_string();
        const cos::Document& doc = *engine.find(*id)->document;
        const cos::Array annots = first_page_annots(engine, *id);
        // A new link goes to the end of the page's annotations, so the last entry is the one just
        // added.
        const auto link = doc.resolve_dict(annots.back());
        ASSERT_TRUE(link);
        const cos::Dictionary* action = link->get("A")->as_dict();
        ASSERT_TRUE(action);
        EXPECT_EQ(action->get("URI")->as_string()->bytes, c.written);
        ASSERT_TRUE(engine.undo(*id));
    }
    EXPECT_EQ(link_file_bytes(engine, *id), original);

    // Deleting one link, then all: the file stays valid and undo restores it.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::DeleteLink{0, 0}}));
    EXPECT_EQ(first_page_annots(engine, *id).size(), links_before - 1);
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RemoveAllLinks{std::nullopt}}));
    // The qpdf check runs only where the shell finds the tool; elsewhere it is left out and the
    // test can still pass.
    if (std::system("qpdf --version >/dev/null 2>&1") == 0) {
        EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(link_file_bytes(engine, *id)));
    }
    const auto none_left = engine.apply_change(*id, EditOp{EditOp::RemoveAllLinks{std::nullopt}});
    ASSERT_FALSE(none_left);
    EXPECT_EQ(none_left.error().to_string(), "there are no links to remove");
    // Two undos cover the two deletions. The refused removal must not have added a step of its
    // own, or these would stop short of the original.
    ASSERT_TRUE(engine.undo(*id));
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_EQ(link_file_bytes(engine, *id), original);
}

}  // namespace
}  // namespace folionix::engine

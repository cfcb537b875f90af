/*
 * Checks when an open snapshot tab is used again and how a signed version is named. A tab
 * qualifies by its kind and its exact bytes, and its source only decides between those that
 * qualify.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/sign_ui/snapshot_tabs.hpp"

namespace folionix::ui::sign_ui {
namespace {

TEST(SnapshotTabs, SameKindAndBytesReusedTheSourcesOwnFirst) {
    const std::vector<std::uint8_t> file{1, 2, 3, 4, 5};
    const std::vector<std::uint8_t> other{1, 2, 9};
    const ui::SnapshotSource signed_from_b{"b.pdf", 2, false};
    const ui::SnapshotSource signed_from_a{"a.pdf", 2, false};
    const ui::SnapshotSource revision_from_a{"a.pdf", 2, true};
    const cos::ByteView prefix = cos::ByteView(file).first(3);
    // The best match stands last, so taking the first equal one would fail. For "a.pdf" entries 1
    // and 4 both qualify and 4 wins by its source; for "c.pdf" no source fits, so 1 is taken.
    const std::vector<SnapshotCandidate> tabs{
        {nullptr, prefix},                       // an ordinary tab with the same bytes
        {&signed_from_b, prefix},                // same bytes, taken from another document
        {&revision_from_a, prefix},              // same bytes, the other kind
        {&signed_from_a, cos::ByteView(other)},  // other bytes
        {&signed_from_a, prefix},
    };
    EXPECT_EQ(reusable_snapshot_tab(tabs, prefix, "a.pdf", false), 4u);
    EXPECT_EQ(reusable_snapshot_tab(tabs, prefix, "c.pdf", false), 1u);
    EXPECT_EQ(reusable_snapshot_tab(tabs, prefix, "a.pdf", true), 2u);
    // The tabs hold only the first three bytes of `file`; a shared beginning is no match.
    EXPECT_EQ(reusable_snapshot_tab(tabs, cos::ByteView(file), "a.pdf", false), std::nullopt);
}

TEST(SnapshotTabs, SignedVersionNames) {
    struct Case {
        const char* from;
        const char* name;
    };
    // The results fit removing ".pdf" endings first and ".PDF" after: "a.PDF.pdf" loses both,
    // "a.pdf.PDF" only the last.
    for (const Case& c :
         {Case{"contract.pdf", "contract (signed version).pdf"},
          Case{"a.pdf.pdf", "a (signed version).pdf"}, Case{"a.PDF.pdf", "a (signed version).pdf"},
          Case{"a.pdf.PDF", "a.pdf (signed version).pdf"},
          Case{"notes", "notes (signed version).pdf"}})
        EXPECT_EQ(signed_version_name(c.from), c.name) << c.from;
}

}  // namespace
}  // namespace folionix::ui::sign_ui

/*
 * Checks how pinned folders are scanned and how the results get from the worker thread to the
 * interface. A scan reads one folder into a sorted, limited list with a total count. The worker
 * puts the scans of all its folders into a shared slot and then asks for a repaint; the interface
 * polls the slot, and collecting empties its own pointer once there is nothing more to wait for.
 * The tests run on real files in a temporary folder, with write times set by hand to fix the
 * order.
 */
#include "ui_services/folders_ui.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "temp_folder.hpp"

namespace folionix::ui::folders_ui {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class PinnedFolders : public testing_support::TempFolderTest {
  protected:
    // Sets the write time back by the given minutes, so the order does not depend on how fast the
    // files are created.
    fs::path pdf(const std::string& name, int minutes_ago, const std::string& text = "%PDF") {
        const auto path = put(name, text);
        fs::last_write_time(path,
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutes_ago));
        return path;
    }
    std::vector<std::string> names(const FolderScan& scan) {
        std::vector<std::string> out;
        for (const auto& f : scan.files)
            out.push_back(f.name);
        return out;
    }
};

TEST_F(PinnedFolders, ListsTheFolderOwnPdfFilesNewestFirst) {
    pdf("old.pdf", 30);
    pdf("report.PDF", 10);
    pdf(".hidden.pdf", 1);
    pdf("notes.txt", 1);
    // The bare name "pdf" has no dot and so no extension.
    pdf("pdf", 1);
    // Two files share one write time and are created with b first, so a before b in the result can
    // only come from the names, not from the order of creation.
    const auto same = fs::file_time_type::clock::now() - 20min;
    for (const char* name : {"b.pdf", "a.pdf"}) {
        fs::last_write_time(pdf(name, 0), same);
    }
    fs::create_directories(dir_ / "sub");
    put("sub/inner.pdf", "%PDF");
    // The name ends in .pdf but the link leads to a folder, so it is not listed.
    fs::create_directory_symlink(dir_ / "sub", dir_ / "folder.pdf");
    // The target lies in a subfolder and has another extension, so it can only appear through the
    // link, whose own name ends in .pdf. The five minutes set here are what put scan.pdf first.
    const auto target = pdf("sub/target.bin", 5, "%PDF-1.7 twelve");
    fs::create_symlink(target, dir_ / "scan.pdf");
    fs::create_symlink(dir_ / "gone", dir_ / "dangling.pdf");

    const auto scan = scan_folder(dir_.string());
    EXPECT_FALSE(scan.unreadable);
    EXPECT_EQ(scan.folder, dir_.string());
    // Ages in minutes: 5, 10, 20, 20 and 30.
    EXPECT_EQ(names(scan),
              (std::vector<std::string>{"scan.pdf", "report.PDF", "a.pdf", "b.pdf", "old.pdf"}));
    EXPECT_EQ(scan.found, 5u);
    // "%PDF-1.7 twelve" is 15 bytes long.
    EXPECT_EQ(scan.files[0].size, 15u);  // the link shows the file it points to
    EXPECT_EQ(scan.files[0].path, (dir_ / "scan.pdf").string());
    EXPECT_TRUE(scan.files[0].modified.has_value());
}

TEST_F(PinnedFolders, KeepsTheHundredNewestAndCountsAll) {
    // File i is i minutes old, so f0 is the newest and f99 the hundredth. f100 to f149 are cut
    // from the list but still counted in found.
    for (int i = 0; i < 150; ++i)
        pdf("f" + std::to_string(i) + ".pdf", i);
    const auto scan = scan_folder(dir_.string());
    EXPECT_EQ(scan.found, 150u);
    ASSERT_EQ(scan.files.size(), max_listed_files);
    EXPECT_EQ(scan.files.front().name, "f0.pdf");
    EXPECT_EQ(scan.files.back().name, "f99.pdf");
}

TEST_F(PinnedFolders, AMissingFolderIsUnreadable) {
    const auto scan = scan_folder((dir_ / "offline").string());
    EXPECT_TRUE(scan.unreadable);
    EXPECT_TRUE(scan.files.empty());
    EXPECT_EQ(scan.found, 0u);
}

struct RepaintCounter : jobs::RepaintTarget {
    void request_repaint() override { ++count; }
    // Atomic because the worker thread adds to it while the test reads it.
    std::atomic<int> count = 0;
};

// The worker publishes every folder in one step; a folder unpinned meanwhile is dropped on
// collection and the slot is released.
TEST_F(PinnedFolders, TheWorkerPublishesOnceAndCollectionKeepsPinnedFolders) {
    pdf("a.pdf", 1);
    const std::string here = dir_.string(), offline = (dir_ / "offline").string();
    auto repaint = std::make_shared<RepaintCounter>();
    auto started = start_scan({here, offline}, repaint);
    ASSERT_TRUE(started);
    SharedScanSlot pending = *started;
    std::optional<std::vector<FolderScan>> scans;
    for (int i = 0; i < 500 && !scans; ++i) {
        // The second argument is what is pinned now, not what was scanned. The offline folder
        // stays in the result although it could not be read, so the interface can show it as such.
        scans = collect_scans(pending, {offline});  // `here` was unpinned meanwhile
        if (!scans)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(scans);
    // Collecting takes the pointer by reference and clears it, so the interface knows that no scan
    // is under way.
    EXPECT_EQ(pending, nullptr);
    ASSERT_EQ(scans->size(), 1u);
    EXPECT_EQ((*scans)[0].folder, offline);
    EXPECT_TRUE((*scans)[0].unreadable);
    // The worker asks for the repaint just after publishing: allow it that moment.
    for (int i = 0; i < 100 && repaint->count.load() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(repaint->count.load(), 1);
}

TEST_F(PinnedFolders, AnEmptySlotNobodyElseHoldsIsReleased) {
    auto pending = std::make_shared<ScanSlot>();
    // This second owner stands in for the running worker. While it exists, an empty slot means the
    // result is still to come; once it is gone, nobody is left to fill the slot, so collecting
    // releases it without a result.
    auto worker_side = pending;
    EXPECT_FALSE(collect_scans(pending, {}));
    EXPECT_NE(pending, nullptr);  // the worker still runs
    worker_side.reset();
    EXPECT_FALSE(collect_scans(pending, {}));
    EXPECT_EQ(pending, nullptr);
}

}  // namespace
}  // namespace folionix::ui::folders_ui

// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include "jobs/file_continuations.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_files.hpp"

namespace folionix::jobs {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

cos::SharedBuffer buffer(std::string_view text) {
    auto view = cos::as_bytes(text);
    return cos::make_buffer(cos::Bytes(view.begin(), view.end()));
}

// What the continuations reach of the application: the status line.
struct FakeApp {
    std::vector<std::string> status;
};

auto set_status() {
    return [](FakeApp& app, std::string text) { app.status.push_back(std::move(text)); };
}

TEST(SaveAttachment, WritesTheBytesOrReportsWhyNot) {
    const testing::TempFolder dir("folionix-answers");
    const fs::path read_only = dir.put("locked.bin", "old");
    ::chmod(read_only.c_str(), 0444);
    // A name that is no valid UTF-8: written under its own bytes, shown with U+FFFD.
    const fs::path odd = dir.path() / "r\xE9sum\xE9.bin";

    struct Case {
        fs::path target;
        std::string status;
        std::string content_after;
    };
    const Case cases[] = {
        {dir.path() / "note.bin", "Saved " + (dir.path() / "note.bin").string(), "payload"},
        {odd, "Saved " + (dir.path() / "r\uFFFDsum\uFFFD.bin").string(), "payload"},
        {read_only, "Couldn't save: the file is read-only; save a copy with Save As", "old"},
    };
    for (const Case& c : cases) {
        FakeApp app;
        auto continuation = save_attachment_continuation<FakeApp>(buffer("payload"), set_status());
        // Only the first path counts; a second is released unused.
        continuation(app, {c.target, dir.path() / "second.bin"});
        ASSERT_EQ(app.status.size(), 1u) << c.target;
        EXPECT_EQ(app.status[0], c.status);
        EXPECT_EQ(read_text(c.target), c.content_after) << c.target;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "second.bin"));

    FakeApp app;
    save_attachment_continuation<FakeApp>(buffer("x"), set_status())(app, {});
    EXPECT_TRUE(app.status.empty());
}

}  // namespace
}  // namespace folionix::jobs

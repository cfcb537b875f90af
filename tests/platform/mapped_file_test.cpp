#include "platform/mapped_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace folionix::platform {
namespace {

namespace fs = std::filesystem;

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/folionix-mapped-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ / "file.pdf";
        // More than one page of memory, so that the copy and the release cross page ends.
        for (int i = 0; i < 3000; ++i) original_ += "line " + std::to_string(i) + "\n";
        std::ofstream(path_, std::ios::binary) << original_;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::shared_ptr<const MappedFile> map() const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        auto mapped = MappedFile::map(fd, original_.size());
        ::close(fd);
        return mapped;
    }
    static std::string text(const MappedFile& file) {
        return {reinterpret_cast<const char*>(file.bytes().data()), file.bytes().size()};
    }
    std::string on_disk() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Another program changes the file; its open waits for the lease to be let go.
    void run(const std::string& command) const {
        ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + command).c_str()), 0) << command;
    }

    fs::path dir_;
    fs::path path_;
    std::string original_;
};

// However another program changes the file, the mapping keeps the bytes it was made of, and
// handing its pages back never loses them: a copy made when the file was about to change is the
// only place they are left.
TEST_F(MappedFileTest, KeepsTheBytesItWasMadeOf) {
    struct Case {
        const char* command;
        bool copied;
        const char* after;
    };
    const Case cases[] = {
        {"printf 'rewritten in place' > file.pdf", true, "rewritten in place"},
        {": > file.pdf", true, ""},
        {"python3 -c \"import os; os.truncate('file.pdf', 10)\"", true, "line 0\nlin"},
        {"printf 'added' >> file.pdf", true, nullptr},
        {"printf 'new file' > other && mv other file.pdf", false, "new file"},
    };
    for (const Case& c : cases) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << original_;
        const auto mapped = map();
        ASSERT_NE(mapped, nullptr);
        EXPECT_EQ(text(*mapped), original_);
        EXPECT_GT(release_mapped_pages(), 0u);
        run(c.command);
        if (c.after != nullptr) { EXPECT_EQ(on_disk(), c.after) << c.command; }
        EXPECT_EQ(mapped->copied(), c.copied) << c.command;
        release_mapped_pages();
        EXPECT_TRUE(text(*mapped) == original_) << c.command;
    }
}

// A file someone is writing to is not mapped (its bytes may be half written); the caller reads it.
TEST_F(MappedFileTest, RefusesAFileOpenForWriting) {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(map(), nullptr);
    ::close(writer);
    const auto mapped = map();
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(text(*mapped), original_);
}

}  // namespace
}  // namespace folionix::platform

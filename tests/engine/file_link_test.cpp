#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/links/file_link.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;
using Kind = FileLinkError::Kind;

std::optional<Kind> refusal(std::optional<fs::path> doc, const std::string& spec) {
    auto result = check_file_link(doc, spec);
    if (result)
        return std::nullopt;
    return result.error().kind();
}

TEST(CheckFileLink, RefusesWhatIsNotALocalPath) {
    const fs::path doc = "/home/user/docs/report.pdf";
    struct Case {
        std::string spec;
        std::optional<Kind> expected;
    };
    const std::vector<Case> cases = {
        {"  ", Kind::Empty},
        {std::string(4096, 'a'), std::nullopt},
        {std::string(4097, 'a'), Kind::TooLong},
        {"\tother.pdf", Kind::HiddenCharacters},
        {"\u00A0other.pdf", Kind::HiddenCharacters},
        {"http://example.com/a.pdf", Kind::NotLocal},
        {"file:///tmp/a.pdf", Kind::NotLocal},
        {"//server/share/a.pdf", Kind::NotLocal},
        {"\\\\server\\share\\a.pdf", Kind::NotLocal},
        {"/dev/zero.pdf", Kind::NotLocal},
        {"../../../proc/self/mem.pdf", Kind::NotLocal},
        {"my dir:x/a.pdf", std::nullopt},
        {"a\\b:c.pdf", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(doc, c.spec), c.expected) << c.spec;

    EXPECT_EQ(check_file_link(doc, "other.pdf").value(), fs::path("/home/user/docs/other.pdf"));
    EXPECT_EQ(check_file_link(doc, "..\\x\\a.pdf").value(), fs::path("/home/user/x/a.pdf"));
    EXPECT_EQ(refusal(std::nullopt, "other.pdf"), Kind::NeedsSourcePath);
    EXPECT_EQ(check_file_link(doc, "http://x").error().to_string(),
              "only local document paths are supported: the link is not a file path");
    EXPECT_EQ(check_file_link(doc, "//host/a.pdf").error().to_string(),
              "only local document paths are supported: the path is on another computer");
}

class ReadLinkedPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("folionix-links-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name, std::size_t size) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    fs::path dir_;
};

TEST_F(ReadLinkedPdf, ReadsOnlyRegularPdfFilesWithinTheCap) {
    EXPECT_EQ(read_linked_pdf(file("A.PDF", 10), 10).value().size(), 10u);
    EXPECT_EQ(read_linked_pdf(file("big.pdf", 11), 10).error().kind(), Kind::TooLarge);
    for (const char* name : {".pdf", "plain", "a.pdfx"}) {
        EXPECT_EQ(read_linked_pdf(file(name, 1)).error().kind(), Kind::NotPdf) << name;
    }
    fs::create_directory(dir_ / "folder.pdf");
    EXPECT_EQ(read_linked_pdf(dir_ / "folder.pdf").error().kind(), Kind::NotRegularFile);
    ASSERT_EQ(::mkfifo((dir_ / "pipe.pdf").c_str(), 0600), 0);
    EXPECT_EQ(read_linked_pdf(dir_ / "pipe.pdf").error().kind(), Kind::NotRegularFile);
    fs::create_symlink("/dev/zero", dir_ / "zero.pdf");
    EXPECT_EQ(read_linked_pdf(dir_ / "zero.pdf").error().kind(), Kind::NotRegularFile);
    EXPECT_EQ(read_linked_pdf(dir_ / "missing.pdf").error().to_string(),
              "the linked file couldn't be read: No such file or directory");
}

}  // namespace
}  // namespace folionix::engine

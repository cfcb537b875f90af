/*
 * Checks how a link's text becomes a local path or a refusal with its reason, and how the file at
 * such a path is then read. `check_file_link` reports an error with a kind and a message, while
 * `resolve_file_link` reports the bare reason; both resolve relative links against the folder of
 * the document holding them. Their tables work on text alone, with document paths that the tests
 * never create. Only the `ReadLinkedPdf` tests make files, in a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/links/file_link.hpp"

namespace folionix::engine {
namespace {

namespace fs = std::filesystem;
using Kind = FileLinkError::Kind;

// Turns the result round for the tables: nullopt means the link was accepted, otherwise the kind
// of its error.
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
    // The length limit includes 4096 and applies to the link as written, not to the longer path it
    // resolves to. The kernel folders are looked for after resolving: from /home/user/docs, three
    // steps up reach the root, so the /proc row is refused. A colon makes a scheme only if what
    // precedes it could be one, which a space or a backslash rules out.
    const std::vector<Case> cases = {
        {"  ", Kind::Empty},
        {std::string(4096, 'a'), std::nullopt},
        {std::string(4097, 'a'), Kind::TooLong},
        {"\tother.pdf", Kind::HiddenCharacters},
        {"\u00A0other.pdf", Kind::HiddenCharacters},
        {"http://example.com/a.pdf", Kind::NotLocal},
        {"file:///tmp/a.pdf", std::nullopt},
        {"file://server/a.pdf", Kind::NotLocal},
        {"mailto:someone", Kind::NotLocal},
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
    // A relative link needs a document here, whereas `resolve_file_link` returns it still
    // relative.
    EXPECT_EQ(refusal(std::nullopt, "other.pdf"), Kind::NeedsSourcePath);
    // Both links have the kind NotLocal, so only the end of the message tells the user which
    // reason applied.
    EXPECT_EQ(check_file_link(doc, "http://x").error().to_string(),
              "only local document paths are supported: the link is not a file path");
    EXPECT_EQ(check_file_link(doc, "//host/a.pdf").error().to_string(),
              "only local document paths are supported: the path is on another computer");
}

// What a link resolves to from a document at /home/ann/docs/a.pdf, or the refusal's reason.
TEST(ResolveFileLink, LinksFromWindowsMadeAndPosixDocuments) {
    // The folder is three levels deep, and rows count on it: three steps up reach the root, while
    // a fourth is Invalid instead of stopping there.
    const fs::path doc = "/home/ann/docs/a.pdf";
    using R = NotLocalReason;
    struct Case {
        std::string link;
        std::variant<std::string, R> expected;
    };
    // Percent signs are decoded only in file: URLs; in plain paths they stay as written. The
    // checks for hidden and look-alike characters also apply to the decoded text, so an encoded
    // look-alike slash is refused. A run of escapes is decoded as a whole: C3 A9 is one UTF-8
    // letter, but C3 A9 E9 isn't valid UTF-8, so it gives three Windows-1252 characters. One
    // literal is split in two because the b after the escape would be read as another hex digit.
    const std::vector<Case> cases = {
        // plain paths: either slash separates; "." and ".." resolve against the folder
        {"x.pdf", "/home/ann/docs/x.pdf"},
        {"..\\x.pdf", "/home/ann/x.pdf"},
        {"sub//./y\\..\\z.pdf", "/home/ann/docs/sub/z.pdf"},
        {"/srv/x.pdf", "/srv/x.pdf"},
        {"\\srv\\x.pdf", "/srv/x.pdf"},
        {"../../../../x.pdf", R::Invalid},
        {"/../x.pdf", R::Invalid},
        {"My%20Docs/a?b.pdf", "/home/ann/docs/My%20Docs/a?b.pdf"},
        {"a/.../b.pdf", R::Invalid},
        {"a/. ./b.pdf", R::Invalid},
        {"CON.txt", "/home/ann/docs/CON.txt"},
        // hidden and look-alike characters
        {"", R::Invalid},
        {"a\tb.pdf", R::Invalid},
        {"a\nb.pdf", R::Invalid},
        {"a\uFF0Fb.pdf", R::Invalid},
        {"a\u2215b.pdf", R::Invalid},
        {"a\xC2\x85" "b.pdf", R::Invalid},
        {"a\xFF.pdf", R::Invalid},
        // file: URLs: query and fragment cut before decoding, host empty or localhost
        {"file:///srv/My%20Docs/a.pdf", "/srv/My Docs/a.pdf"},
        {"FILE://localhost/srv/x.pdf", "/srv/x.pdf"},
        {"file://LocalHost\\srv\\x.pdf", "/srv/x.pdf"},
        {"file:///srv/a.pdf?page=2#frag", "/srv/a.pdf"},
        {"file:/srv/a%3Fb.pdf", "/srv/a?b.pdf"},
        {"file:x.pdf", "/home/ann/docs/x.pdf"},
        {"file://fileserver/share/x.pdf", R::OtherComputer},
        {"file://", R::Invalid},
        {"file://localhost", R::Invalid},
        {"file:", R::Invalid},
        {"file:?q", R::Invalid},
        {"file:///srv/%00.pdf", R::Invalid},
        {"file:///srv/a%2Fb", "/srv/a/b"},
        {"file:///srv/a%EF%BC%8Fb", R::Invalid},
        // percent runs: UTF-8 when valid, else Windows-1252 byte by byte
        {"file:///srv/%C3%A9", "/srv/\u00E9"},
        {"file:///srv/%e9", "/srv/\u00E9"},
        {"file:///srv/%80", "/srv/\u20AC"},
        {"file:///srv/%9F", "/srv/\u0178"},
        {"file:///srv/%C3%A9%E9", "/srv/\u00C3\u00A9\u00E9"},
        {"file:///srv/%81", R::Invalid},
        {"file:///srv/%9d", R::Invalid},
        {"file:///srv/%4", "/srv/%4"},
        {"file:///srv/%zz%", "/srv/%zz%"},
        // drives name nothing here, in any spelling
        {"C:\\x.pdf", R::Invalid},
        {"d:x.pdf", R::Invalid},
        {"file:///C:/My%20Docs/a.pdf", R::Invalid},
        {"file://C|/x.pdf", R::Invalid},
        {"file:/C|/x.pdf", R::Invalid},
        {"file:C:/x.pdf", R::Invalid},
        // shares, device namespaces, other schemes, kernel folders
        {"\\\\srv\\sh\\x.pdf", R::OtherComputer},
        {"//srv", R::OtherComputer},
        {"\\\\.\\UNC\\srv\\sh\\x.pdf", R::OtherComputer},
        {"\\\\?\\unc\\srv\\sh\\x.pdf", R::OtherComputer},
        {"\\\\.\\C:\\x", R::Device},
        {"//?/C:/x", R::Device},
        {"\\\\?\\C:\\x", R::Device},
        {"\\??\\C:\\x", R::Device},
        {"//?", R::Device},
        {"\\\\.", R::Device},
        {"/??", R::Device},
        {"mailto:someone", R::NotAFilePath},
        {"ftp:anything", R::NotAFilePath},
        {"file:https://x", R::NotAFilePath},
        {"con:", R::Device},
        {"LPT1:", R::Device},
        {"a b:c.pdf", "/home/ann/docs/a b:c.pdf"},
        {"/dev/zero", R::Device},
        {"../../../proc/self/mem", R::Device},
        {"file:///sys/x", R::Device},
        {"/device/x.pdf", "/device/x.pdf"},
    };
    for (const auto& c : cases) {
        const auto result = resolve_file_link(c.link, doc);
        // Comparing the whole result, not its value or error, makes a wrong outcome a failed
        // expectation instead of an access to a side that isn't there.
        if (const auto* path = std::get_if<std::string>(&c.expected)) {
            EXPECT_EQ(result, fs::path(*path)) << c.link;
        } else {
            EXPECT_EQ(result, std::unexpected(std::get<R>(c.expected))) << c.link;
        }
    }
}

// With no folder to climb out of, leading steps up are kept: in a/../.. the first cancels a and
// the second remains.
TEST(ResolveFileLink, WithoutADocumentRelativeLinksStayRelative) {
    EXPECT_EQ(resolve_file_link("..\\x.pdf", std::nullopt).value(), fs::path("../x.pdf"));
    EXPECT_EQ(resolve_file_link(".", std::nullopt).value(), fs::path("."));
    EXPECT_EQ(resolve_file_link("a/../..", std::nullopt).value(), fs::path(".."));
    // A folder whose name is no UTF-8 is still a folder: its bytes are kept.
    EXPECT_EQ(resolve_file_link("x.pdf", fs::path("/tmp/\xFF/a.pdf")).value(),
              fs::path("/tmp/\xFF/x.pdf"));
}

TEST(ResolveFileLink, ReservedDeviceNames) {
    // The name counts up to its first dot or colon, in either case and with a trailing space
    // ignored. COM and LPT need exactly one digit after them, and a superscript one counts.
    for (const char* name : {"CON", "con.txt", "nul.tar.gz", "NUL ", "aux:x", "CONIN$", "COM0",
                             "lpt9", "LPT\u00B9", "COM\u00B3"}) {
        EXPECT_TRUE(is_reserved_device_name(name)) << name;
    }
    for (const char* name : {"COM10", "console", "CO", "LPT", "COMx", "LPT\u00B4", ""}) {
        EXPECT_FALSE(is_reserved_device_name(name)) << name;
    }
}

class ReadLinkedPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folder.
        dir_ = fs::temp_directory_path() /
               ("folionix-links-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    // `remove_all` removes a symbolic link itself and doesn't follow it, so the link to /dev/zero
    // does no harm.
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, closed at the end of its statement, so the file is complete when
    // its path is returned. The content is only x letters, so the tests turn on name, type and
    // size.
    fs::path file(const std::string& name, std::size_t size) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    fs::path dir_;
};

TEST_F(ReadLinkedPdf, ReadsOnlyRegularPdfFilesWithinTheCap) {
    // The cap is inclusive: 10 bytes pass a cap of 10 and 11 don't.
    EXPECT_EQ(read_linked_pdf(file("A.PDF", 10), 10).value().size(), 10u);
    EXPECT_EQ(read_linked_pdf(file("big.pdf", 11), 10).error().kind(), Kind::TooLarge);
    for (const char* name : {".pdf", "plain", "a.pdfx"}) {
        EXPECT_EQ(read_linked_pdf(file(name, 1)).error().kind(), Kind::NotPdf) << name;
    }
    fs::create_directory(dir_ / "folder.pdf");
    EXPECT_EQ(read_linked_pdf(dir_ / "folder.pdf").error().kind(), Kind::NotRegularFile);
    // The pipe has no writer, so a reader that opened it in the ordinary blocking way would hang
    // here.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.pdf").c_str(), 0600), 0);
    EXPECT_EQ(read_linked_pdf(dir_ / "pipe.pdf").error().kind(), Kind::NotRegularFile);
    // The link's name ends in .pdf but its target is a device that never runs out of bytes, so the
    // name alone can't decide.
    fs::create_symlink("/dev/zero", dir_ / "zero.pdf");
    EXPECT_EQ(read_linked_pdf(dir_ / "zero.pdf").error().kind(), Kind::NotRegularFile);
    EXPECT_EQ(read_linked_pdf(dir_ / "missing.pdf").error().to_string(),
              "the linked file couldn't be read: No such file or directory");
}

}  // namespace
}  // namespace folionix::engine

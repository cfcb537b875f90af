/*
 * Checks how raw command-line arguments become the list of files to open, options and flags.
 * Parsing sorts the arguments and decodes file URLs on the way; two further steps work in place on
 * a file list, one joining names that were split at spaces and one making paths absolute. The
 * joining step asks a callback whether a name exists, so its tests need no files on disk.
 */
#include "app/launch_args.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace folionix::app {
namespace {

// The list carries no program name: its first item is already read as an argument.
CommandLine parse(std::vector<std::string> args) { return parse_command_line(args); }

TEST(CommandLineTest, SortsArgumentsIntoFilesOptionsAndFlags) {
    // Leading dashes come off in pairs, so "----x" is the option "x" while "---w" keeps one dash.
    // "--new-window" is consumed without showing up among the files or options, and a lone "-"
    // counts as a file.
    const auto line = parse({"--theme", "dark", "report.pdf", "-", "--create-images",
                             "--new-window", "----x", "--y", "--z", "---w"});
    EXPECT_FALSE(line.version);
    EXPECT_EQ(line.args.files, (std::vector<std::string>{"report.pdf", "-"}));
    // An option's value is the next argument whatever it looks like; "---w" is the option "-w".
    using Options = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(line.args.options, (Options{{"theme", "dark"}, {"x", "--y"}, {"z", "---w"}}));
    EXPECT_TRUE(line.args.create_images);

    // An option at the very end has no next argument and gets an empty value.
    EXPECT_EQ(parse({"--theme"}).args.options, (Options{{"theme", ""}}));
    EXPECT_EQ(parse({"---w"}).args.options, (Options{{"-w", ""}}));
    EXPECT_EQ(parse({"--", "v"}).args.options, (Options{{"", "v"}}));
    EXPECT_EQ(parse({"--Version"}).args.options, (Options{{"Version", ""}}));
}

TEST(CommandLineTest, VersionEndsReadingWhereverItStands) {
    EXPECT_TRUE(parse({"--version", "--create-images", "a.png"}).version);
    // Reading stops at "--version", so b.pdf after it never reaches the file list.
    const auto later = parse({"--create-images", "--version", "b.pdf"});
    EXPECT_TRUE(later.version);
    EXPECT_TRUE(later.args.files.empty());
}

TEST(CommandLineTest, ControlTakesNextArgumentAndLastOneWins) {
    const auto line = parse({"--control", "x.pdf", "--control", "sock"});
    EXPECT_EQ(line.args.control, "sock");
    EXPECT_TRUE(line.args.files.empty());
    // A final "--control" with nothing after it also wipes the earlier value "a".
    EXPECT_EQ(parse({"--control", "a", "--control"}).args.control, std::nullopt);
}

// An empty host or "localhost" is dropped, and a drive path loses its leading slash too. Another
// host, or a URL with no path, comes back unchanged. Broken escapes such as %zz stay as typed, but
// a result that is not UTF-8 gives back the whole original URL.
TEST(FileUrl, DecodesLikeTheSystemShell) {
    const std::pair<const char*, const char*> cases[] = {
        {"file:///C:/My%20Docs/a.pdf", "C:/My Docs/a.pdf"},
        {"file://localhost/C:/a.pdf", "C:/a.pdf"},
        {"file:///tmp/x", "/tmp/x"},
        {"file:///tmp/caf%c3%A9.pdf", "/tmp/caf\xC3\xA9.pdf"},
        {"file://srv/a.pdf", "file://srv/a.pdf"},
        {"file://", "file://"},
        {"file:///a%4", "/a%4"},
        {"file:///a%zz%2", "/a%zz%2"},
        {"file:///a%FF.pdf", "file:///a%FF.pdf"},  // not UTF-8 once decoded
        {"file://localhost", "file://localhost"},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(decode_file_url(url), expected) << url;
    }
    EXPECT_EQ(parse({"file:///tmp/a%20b.pdf"}).args.files,
              (std::vector<std::string>{"/tmp/a b.pdf"}));
}

// In the third case the two-part join is taken and "Report.pdf" stays separate. In the fourth,
// "a.pdf" exists by itself, so it is not joined although the longer "a.pdf b.pdf" exists as well.
TEST(RejoinSplitNames, PrefersLongestJoinThatNamesAFile) {
    struct Case {
        std::set<std::string> existing;
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"/My Docs/Annual Report.pdf"},
         {"/My", "Docs/Annual", "Report.pdf"},
         {"/My Docs/Annual Report.pdf"}},
        {{"/My Docs/Annual Report.pdf", "/My Docs/Annual"},
         {"/My", "Docs/Annual", "Report.pdf"},
         {"/My Docs/Annual Report.pdf"}},
        {{"/My Docs/Annual"}, {"/My", "Docs/Annual", "Report.pdf"}, {"/My Docs/Annual", "Report.pdf"}},
        {{"a.pdf", "b.pdf", "a.pdf b.pdf"}, {"a.pdf", "b.pdf"}, {"a.pdf", "b.pdf"}},
        {{}, {"x"}, {"x"}},
    };
    for (const auto& c : cases) {
        auto files = c.args;
        rejoin_split_names(files, [&](const std::string& n) { return c.existing.contains(n); });
        EXPECT_EQ(files, c.expected);
    }
}

TEST(RejoinSplitNames, JoinsAtMost32Arguments) {
    std::vector<std::string> words(40, "w");
    const std::string of33 = [] {
        std::string s = "w";
        for (int i = 1; i < 33; ++i) s += " w";
        return s;
    }();
    // Cutting off the last " w" leaves 32 words.
    const std::string of32 = of33.substr(0, of33.size() - 2);
    auto files = words;
    rejoin_split_names(files, [&](const std::string& n) { return n == of33 || n == of32; });
    // One joined name of 32 words plus the 8 words left of 40 makes 9. Without the limit the
    // 33-word name would win and leave 8.
    ASSERT_EQ(files.size(), 9u);
    EXPECT_EQ(files[0], of32);
}

TEST(MakeAbsolute, ResolvesDotsAndKeepsEmptyArgument) {
    std::vector<std::string> files = {"/tmp/a/../b/./c.pdf", "", "rel.pdf"};
    make_absolute(files);
    EXPECT_EQ(files[0], "/tmp/b/c.pdf");
    // Joined to the current folder, an empty argument would turn into that folder, so it has to
    // stay empty.
    EXPECT_EQ(files[1], "");
    EXPECT_EQ(files[2], (std::filesystem::current_path() / "rel.pdf").string());
}

}  // namespace
}  // namespace folionix::app

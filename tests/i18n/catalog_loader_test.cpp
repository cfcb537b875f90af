/*
 * Feeds translation text to check_catalog, which turns each line into an entry, a rejection with
 * its line number, or nothing, and then loads a whole Language from such text. A bad line costs
 * only itself: the entries around it are kept, and the loader logs the rejection. Accepted entries
 * are sorted by their context field into plain texts, texts with a context, command ids and
 * plurals. The number of plural forms comes from the caller, as it depends on the language.
 */
#include "i18n/catalog_loader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/log.hpp"

namespace folionix::i18n {
namespace {

using Texts = std::vector<std::string>;

TEST(CheckCatalog, OneLineVerdicts) {
    struct Case {
        std::string line;
        std::string rejection;  // empty: accepted
        std::size_t entries;
    };
    // A comment must start with # in the first column: " # note" starts with a space and is read
    // as an entry with one field. Placeholders are compared with their number, so {a} {a} against
    // {a} fails, and a space after the last … is enough to hide the ellipsis. An @id line may hold
    // placeholders freely, since its second field is a command id and not English text to compare
    // with.
    const Case cases[] = {
        {"\t\t\t", "", 0},  // only white space: blank
        {"#\t\t", "", 0},   // comment, even with TABs
        {" # note", "line 1: expected `context<TAB>source<TAB>translation`", 0},
        {"\tHello\tHallo", "", 1},
        {"key\tHome\tPos1", "", 1},
        {"\tHello\tHal\tlo", "line 1: expected `context<TAB>source<TAB>translation`", 0},
        {"\tHello", "line 1: expected `context<TAB>source<TAB>translation`", 0},
        {"\ta\\tb\tc\\nd\\\\", "", 1},
        {"\ta\tb\\", "line 1: trailing backslash; use \\\\ for a literal backslash", 0},
        {"\ta\\x\tb", "line 1: unknown escape \\x; use \\n, \\t or \\\\", 0},
        {"\ta\tb\\é", "line 1: unknown escape \\é; use \\n, \\t or \\\\", 0},
        {"\t\tb", "line 1: source and translation must be nonempty", 0},
        {"\ta\t", "line 1: source and translation must be nonempty", 0},
        {"\t{a} b\tb {b}", "line 1: placeholders differ from the English source", 0},
        {"\t{a} {a}\t{a}", "line 1: placeholders differ from the English source", 0},
        {"\tOpen…\tÖffnen… ", "line 1: trailing ellipsis differs from the English source", 0},
        {"\tOpen...\tÖffnen…", "line 1: trailing ellipsis differs from the English source", 0},
        {"\tOpen...\tÖffnen...", "", 1},
        {"@id\tfile.word_count\tWörter {zählen}", "", 1},
        {"@ID\tx\ty", "line 1: unknown reserved context \"@ID\"", 0},
        {"@x\"\\\\\ta\tb", "line 1: unknown reserved context \"@x\\\"\\\\\"", 0},
        {"@plural\ta|b|c\tx|y|z", "line 1: plural source must be one|other", 0},
        {"@plural\ta\tx|y|z", "line 1: plural source must be one|other", 0},
        {"@plural\t{n} a|b\tx|y|z",
         "line 1: English plural forms must be nonempty and have matching placeholders", 0},
        {"@plural\t|{n} b\tx|y|z",
         "line 1: English plural forms must be nonempty and have matching placeholders", 0},
        {"@plural\t{n} a|{n} b\t{n} x|{n} y", "line 1: expected 3 nonempty plural forms", 0},
        {"@plural\t{n} a|{n} b\t{n} x|{n} y|{n} z|{n} w",
         "line 1: expected 3 nonempty plural forms", 0},
        {"@plural\t{n} a|{n} b\t{n} x||{n} z", "line 1: expected 3 nonempty plural forms", 0},
        {"@plural\t{n} a|{n} b\t{n} x|{n} y|z",
         "line 1: plural placeholders differ from the English source", 0},
        // No ellipsis check for plural entries.
        {"@plural\t{n} a…|{n} b…\t{n} x|{n} y|{n} z", "", 1},
    };
    for (const auto& c : cases) {
        // Three plural forms are asked for, so the rows with two or four are rejected. The number
        // plays no part in the other rows.
        const CheckedCatalog checked = check_catalog(c.line, 3);
        EXPECT_EQ(checked.rejections, c.rejection.empty() ? Texts{} : Texts{c.rejection}) << c.line;
        EXPECT_EQ(checked.entries.size(), c.entries) << c.line;
    }
}

TEST(CheckCatalog, EscapesAreUndone) {
    // The fields are parted at real TABs, while a written \t stays inside its field and becomes a
    // TAB only in the result. Here that gives three fields, not four.
    const CheckedCatalog checked = check_catalog("ctx\\\\\ta\\tb\tc\\nd", 2);
    ASSERT_EQ(checked.entries.size(), 1u);
    EXPECT_EQ(checked.entries[0].context, "ctx\\");
    EXPECT_EQ(checked.entries[0].source, "a\tb");
    EXPECT_EQ(checked.entries[0].translation, "c\nd");
}

// Line numbers count comments and blank lines; a rejected line leaves its key free.
constexpr std::string_view fixture =
    "# header\n"
    "\tOpen\tÖffnen\n"
    "\tOpen\tAuf\n"
    "menu\tOpen\tÖffnen…\n"
    "menu\tOpen\tAufmachen\n"
    "   \n"
    "\tSave\tSpeichern";

const Texts fixture_rejections{
    "line 3: duplicate key \"\" / \"Open\"",
    "line 4: trailing ellipsis differs from the English source",
};

TEST(CheckCatalog, LineNumbersDuplicatesAndCrLf) {
    const CheckedCatalog lf = check_catalog(fixture, 2);
    EXPECT_EQ(lf.rejections, fixture_rejections);
    ASSERT_EQ(lf.entries.size(), 3u);
    EXPECT_EQ(lf.entries[1].context, "menu");
    EXPECT_EQ(lf.entries[1].translation, "Aufmachen");

    std::string crlf;
    for (const char c : fixture) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const CheckedCatalog with_cr = check_catalog(crlf + "\r\n", 2);
    EXPECT_EQ(with_cr.rejections, fixture_rejections);
    EXPECT_EQ(with_cr.entries.size(), 3u);
}

TEST(CheckCatalog, PluralFormCountFollowsTheLanguage) {
    // Six forms pass for a language with six and fail for one with four. The English side has two
    // forms, one and other, whatever the language.
    const std::string arabic = "@plural\t{n} a|{n} b\t{n} 0|{n} 1|{n} 2|{n} 3|{n} 4|{n} 5";
    EXPECT_TRUE(check_catalog(arabic, 6).rejections.empty());
    EXPECT_EQ(check_catalog(arabic, 4).rejections,
              Texts{"line 1: expected 4 nonempty plural forms"});
    EXPECT_TRUE(check_catalog("@plural\t{n} a|{n} b\t{n} x", 1).rejections.empty());
}

// Keeps each record as its target, a space and its message, so that a test can compare whole lines
// in order.
struct CapturingLogger : log::Logger {
    bool enabled(log::Level, std::string_view) const override { return true; }
    void log(const log::Record& r) override {
        lines.push_back(std::string(r.target) + " " + std::string(r.message));
    }
    Texts lines;
};

TEST(LoadCatalogs, BuildsTheFourMapsAndLogsRejections) {
    // Static because set_logger is given its address and this test does not take it back, so the
    // logger must outlive the test.
    static CapturingLogger logger;
    log::set_logger(&logger);
    log::set_max_level(log::LevelFilter::Warn);
    // The fixture has no line end after its last line, so each added line brings its own in front.
    static const std::string text = std::string(fixture) +
                                    "\n@id\tfile.word_count\tWörter zählen"
                                    "\n@plural\t{n} page|{n} pages\t{n} Seite|{n} Seiten";
    // The plural rule has two forms, one and other, which is why "{n} Seite|{n} Seiten" is
    // accepted.
    const Language german{"de", "Deutsch", text, plural_one_other, false};
    const Catalog& catalog = german.catalog();
    EXPECT_EQ(catalog.lookup("Open"), "Öffnen");
    EXPECT_EQ(catalog.lookup("Save"), "Speichern");
    EXPECT_EQ(catalog.lookup_ctx("menu", "Open"), "Aufmachen");
    EXPECT_EQ(catalog.command_ids.at("file.word_count"), "Wörter zählen");
    // The whole English source, bar included, is the key, and the translation is stored already
    // split into its forms.
    EXPECT_EQ(catalog.plurals.at("{n} page|{n} pages"), (Texts{"{n} Seite", "{n} Seiten"}));
    EXPECT_EQ(&german.catalog(), &catalog);  // built once
    // The catalog has been asked for twice by now, yet each rejection appears once, so building it
    // again would show here as repeated lines.
    EXPECT_EQ(logger.lines,
              (Texts{"folionix_ui::i18n de interface catalog: line 3: duplicate key \"\" / "
                     "\"Open\"; that entry shows in English",
                     "folionix_ui::i18n de interface catalog: line 4: trailing ellipsis differs "
                     "from the English source; that entry shows in English"}));
}

TEST(LoadCatalogs, EnglishStaysEmpty) {
    const Catalog& catalog = english().catalog();
    EXPECT_TRUE(catalog.plain.empty() && catalog.contexts.empty() && catalog.command_ids.empty() &&
                catalog.plurals.empty());
    // The count and Arabic's place are fixed here, so adding a language or moving one ahead of
    // Arabic means changing these lines too.
    EXPECT_EQ(LANGUAGES.size(), 23u);
    EXPECT_EQ(LANGUAGES[16].tag, "ar");
    EXPECT_TRUE(LANGUAGES[16].right_to_left);
}

}  // namespace
}  // namespace folionix::i18n

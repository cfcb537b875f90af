#include "i18n/lookup.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace folionix::i18n {
namespace {

// Sets the thread's language for one test and goes back to English after it.
struct SpeakIn {
    explicit SpeakIn(const Language& language) { set_current_language(language); }
    ~SpeakIn() { set_current_language(english()); }
};

const Language german{"de", "Deutsch",
                      "\tOpen\tÖffnen\n"
                      "key\tOpen\tAuf\n"
                      "\tSave\tSpeichern\n",
                      plural_one_other, false};
const Language french{"fr", "Français", "@plural\t{n} page|{n} pages\t{n} fp1|{n} fp2", plural_fr,
                      false};
const Language czech{"cs", "Čeština", "@plural\t{n} page|{n} pages\tc0 {n}|c1 {n}|c2 {n}",
                     plural_cs, false};
const Language arabic{"ar", "العربية",
                      "@plural\t{n} page|{n} pages\ta0 {n}|a1 {n}|a2 {n}|a3 {n}|a4 {n}|a5 {n}",
                      plural_ar, true};

// A rule that asks for an index beyond the catalogue's forms, as a newer rule over an older
// catalogue would: counts above 1000 are not seen when the form count is computed.
std::size_t rule_beyond_forms(std::uint64_t n) {
    return n > 1000 ? 3 : plural_one_other(n);
}
const Language short_forms{"xx", "xx", "@plural\t{n} page|{n} pages\tone {n}|many {n}",
                           rule_beyond_forms, false};

TEST(Tr, EnglishReturnsTheArgumentItself) {
    const std::string_view text = "Open";
    EXPECT_EQ(tr(text).data(), text.data());
    EXPECT_EQ(tr_plural(english(), 1, "{n} page", "{n} pages"), "1 page");
    EXPECT_EQ(tr_plural(english(), 0, "{n} page", "{n} pages"), "0 pages");
}

TEST(Tr, TranslatesAndFallsBackToEnglish) {
    SpeakIn in(german);
    EXPECT_EQ(tr("Open"), "Öffnen");
    const std::string_view missing = "Close";
    EXPECT_EQ(tr(missing).data(), missing.data());
    // The context wins over the plain entry; an unknown context falls back to it.
    EXPECT_EQ(tr_ctx("key", "Open"), "Auf");
    EXPECT_EQ(tr_ctx("theme", "Open"), "Öffnen");
    EXPECT_EQ(tr_ctx("key", "Save"), "Speichern");
    EXPECT_EQ(tr_ctx("key", "Close"), "Close");
}

TEST(TrPlural, PicksTheFormOfTheLanguageRule) {
    struct Case {
        const Language* language;
        std::uint64_t n;
        std::string expected;
    };
    const Case cases[] = {
        {&french, 0, "0 fp1"},
        {&french, 1, "1 fp1"},
        {&french, 2, "2 fp2"},
        {&czech, 0, "c2 0"},
        {&czech, 3, "c1 3"},
        {&czech, 1, "c0 1"},
        {&arabic, 100, "a5 100"},
        {&arabic, 102, "a5 102"},
        {&arabic, 111, "a4 111"},
        {&arabic, 2, "a2 2"},
        {&short_forms, 5000, "many 5000"},
        {&german, 0, "0 pages"},  // no plural entry: the English rule decides
        {&german, 1, "1 page"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tr_plural(*c.language, c.n, "{n} page", "{n} pages"), c.expected)
            << c.language->tag << " n=" << c.n;
    }
}

TEST(TrPlural, LeavesOtherPlaceholdersForTheCaller) {
    EXPECT_EQ(
        tr_plural(english(), 18446744073709551615u, "{n} file in {dir}", "{n} files in {dir}"),
        "18446744073709551615 files in {dir}");
}

TEST(CurrentLanguage, BelongsToItsThread) {
    SpeakIn in(german);
    std::string other_thread;
    std::string worker;
    std::thread([&] { other_thread = std::string(tr("Open")); }).join();
    std::thread([&, language = &german] {
        set_current_language(*language);
        worker = std::string(tr("Open"));
    }).join();
    EXPECT_EQ(other_thread, "Open");
    EXPECT_EQ(worker, "Öffnen");
}

}  // namespace
}  // namespace folionix::i18n

// A form that asks viewers to make its appearances (NeedAppearances) is shown drawn from its
// values as soon as it is open; the opening is no change of the user's, and the file on disk is
// not touched until the user saves a change.
#include <gtest/gtest.h>

#include "forms/appearance_refresh.hpp"
#include "session_fixtures.hpp"
#include "support/command_output.hpp"
#include "support/temp_files.hpp"

namespace folionix::engine {
namespace {

std::string mutool_text(const cos::SharedBuffer& bytes) {
    const folionix::testing::TempFile file(bytes->bytes(), "form.pdf");
    return folionix::testing::command_output("mutool draw -q -F txt -o - '" + file.path() +
                                             "' 1 2>/dev/null");
}

TEST(AskedAppearances, AFormAskingForAppearancesIsDrawnFromItsValuesOnOpening) {
    if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    const cos::SharedBuffer file = testing::read_file(testing::kCorpus / "forms/need-appearances.pdf");
    // Other readers of the file itself draw nothing for the field without an appearance.
    ASSERT_EQ(mutool_text(file).find("salad"), std::string::npos);

    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("need-appearances.pdf", std::nullopt, file);
    ASSERT_TRUE(id) << id.error().to_string();
    const OpenDocument& doc = *engine.find(*id);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.file_bytes, file);
    EXPECT_FALSE(forms::need_appearances(*doc.document));

    // What the page renderer reads is the state shown: every field drawn from its value.
    const auto shown = doc.current_bytes();
    ASSERT_TRUE(shown);
    EXPECT_NE(mutool_text(*shown).find("salad"), std::string::npos) << mutool_text(*shown);
    EXPECT_NE(mutool_text(*shown).find("abc"), std::string::npos);
}

}  // namespace
}  // namespace folionix::engine

// Removing hidden information from real files, read back by outside tools after a save.
#include <gtest/gtest.h>

#include <fstream>

#include "cos/save_options.hpp"
#include "redact/sanitize/remove.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "support/temp_path.hpp"

namespace folionix::redact::sanitize {
namespace {

using folionix::testing::command_output;

cos::Document open_corpus(const std::string& name) {
    auto opened = cos::Document::open(
        cos::make_buffer(testing::read_file_bytes(testing::kCorpus / name)), cos::Credentials{});
    EXPECT_TRUE(opened) << name;
    return std::move(*opened);
}

std::uint64_t count(const cos::Document& doc, HiddenCategory c) {
    return scan_hidden_information(doc)[static_cast<std::size_t>(c)].count;
}

// Saves, checks the file is whole and sound, and returns what `command` prints for it.
std::string saved_output(const cos::Document& doc, const std::string& command) {
    const auto bytes = doc.save(cos::SaveOptions{});
    EXPECT_TRUE(bytes);
    if (!bytes)
        return {};
    const auto path = testing::unique_temp_path("folionix-hidden.pdf");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const std::string text(bytes->begin(), bytes->end());
    std::size_t eofs = 0;
    for (std::size_t at = text.find("%%EOF"); at != std::string::npos; at = text.find("%%EOF", at + 1))
        ++eofs;
    EXPECT_EQ(eofs, 1u) << "a full rewrite";
    EXPECT_TRUE(testing::qpdf_accepts_bytes(*bytes));
    const std::string output = command_output(command + " '" + path.string() + "' 2>&1");
    std::filesystem::remove(path);
    return output;
}

bool have_tools() {
    return !command_output("command -v pdfdetach").empty() &&
           !command_output("command -v pdftotext").empty() && !command_output("command -v qpdf").empty();
}

TEST(RedactRemoveHidden, RemovesWhatWasChosenAndReportsWhatWasFound) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!have_tools())
        GTEST_SKIP() << "poppler-utils or qpdf is missing";
    cos::Document attachments = open_corpus("structure/attachments.pdf");
    const std::vector<HiddenCategory> files{HiddenCategory::FileAttachments};
    const auto report = remove_hidden_information(attachments, files);
    ASSERT_TRUE(report) << report.error().to_string();
    ASSERT_EQ(report->size(), 1u);
    EXPECT_EQ(report->front().count, 2u);
    EXPECT_NE(saved_output(attachments, "pdfdetach -list").find("0 embedded files"), std::string::npos);

    cos::Document scan = open_corpus("filters/scan-jbig2-jpx-linearized.pdf");
    const std::vector<HiddenCategory> text{HiddenCategory::HiddenText};
    ASSERT_TRUE(remove_hidden_information(scan, text));
    EXPECT_EQ(count(scan, HiddenCategory::HiddenText), 0u);
    EXPECT_EQ(saved_output(scan, "pdftotext").find("VICKSBURG"), std::string::npos)
        << "the OCR layer was hidden text";

    cos::Document layered = open_corpus("tagged/utf16le-test.pdf");
    const std::vector<HiddenCategory> layers{HiddenCategory::HiddenLayers};
    ASSERT_GT(count(layered, HiddenCategory::HiddenLayers), 0u);
    const auto removed = remove_hidden_information(layered, layers);
    ASSERT_TRUE(removed) << removed.error().to_string();
    EXPECT_EQ(count(layered, HiddenCategory::HiddenLayers), 0u);
    saved_output(layered, "true");
}

TEST(RedactRemoveHidden, RemovedLinksLeaveTheStructureTree) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!have_tools())
        GTEST_SKIP() << "poppler-utils or qpdf is missing";
    cos::Document tagged = open_corpus("tagged/tagged-mcr-objr.pdf");
    const std::vector<HiddenCategory> links{HiddenCategory::LinksActionsScripts};
    const auto report = remove_hidden_information(tagged, links);
    ASSERT_TRUE(report) << report.error().to_string();
    const std::string tags = saved_output(tagged, "pdfinfo -struct-text");
    EXPECT_EQ(tags.find("Object"), std::string::npos) << tags;
    EXPECT_NE(tags.find("Link to top"), std::string::npos) << "the text keeps its tag: " << tags;
}

TEST(RedactRemoveHidden, NothingFoundHasItsOwnTextAndSanitizingStillSucceeds) {
    FOLIONIX_REQUIRE_CORPUS();
    cos::Document minimal = open_corpus("structure/minimal.pdf");
    const std::vector<HiddenCategory> files{HiddenCategory::FileAttachments};
    const auto none = remove_hidden_information(minimal, files);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().to_string(), "nothing of the chosen kinds of hidden information was found");
    cos::Document again = open_corpus("structure/minimal.pdf");
    ASSERT_TRUE(sanitize_document(again));
    EXPECT_TRUE(again.rewrite_required);

    cos::Document outlines = open_corpus("structure/outlines-with-actions.pdf");
    const auto report = sanitize_document(outlines);
    ASSERT_TRUE(report) << report.error().to_string();
    EXPECT_EQ(count(outlines, HiddenCategory::Bookmarks), 0u);
    EXPECT_EQ(count(outlines, HiddenCategory::LinksActionsScripts), 0u);
}

}  // namespace
}  // namespace folionix::redact::sanitize

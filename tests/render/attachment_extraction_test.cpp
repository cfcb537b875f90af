/*
 * Checks that an attachment's bytes can be fetched from a PDF using only the origin recorded for
 * it, either a key among the embedded files or an annotation on a page. The first test builds
 * small documents from object texts and compares each result, or its error message, with a table.
 * The second passes the attachments listed by inspect_document straight to extract_attachment and
 * compares the bytes with the files pdfdetach saves.
 */
#include "render/attachment_extraction.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "inspect_fixture.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::render::inspect {
namespace {

using fixture::open_objects;
using fixture::pages_document;

// Folds both outcomes into one string, so that a single table can hold expected contents and
// expected errors.
std::string text_of(const std::expected<cos::Bytes, std::string>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "error: " + bytes.error();
}

// The other fields stay empty, which shows that the lookup needs the origin alone. The occurrence
// counts from 0 among entries with the same key.
AttachmentInfo embedded(std::string key, std::uint64_t occurrence = 0) {
    return AttachmentInfo{{}, {}, {}, {AttachmentOrigin::EmbeddedFile{std::move(key), occurrence}}};
}
// Both numbers count from 0: in the two-page document below, page 1 is the last page and page 2 is
// not found.
AttachmentInfo on_page(std::uint64_t page, std::uint64_t annotation) {
    return AttachmentInfo{{}, {}, {}, {AttachmentOrigin::Annotation{page, annotation}}};
}

TEST(AttachmentExtraction, FindsEachFileByItsOriginOrSaysWhyNot) {
    // Keys and values alternate in the Names array. The later values each break at a different
    // step: a plain string, a dictionary without EF, an EF with only a DOS entry, and an F that is
    // not a stream.
    std::map<int, std::string> objects = pages_document(
        2,
        "/Names << /EmbeddedFiles << /Names [(same) 100 0 R (same) 101 0 R (both) 102 0 R (text) "
        "(a.txt) (external) << /F (b.txt) >> (no stream) << /EF << /DOS 103 0 R >> >> (not a "
        "stream) << /EF << /F (x) >> >>] >> >>",
        {{1, "/Annots [<< /Subtype /Text >> << /Subtype /Square /FS 100 0 R >> 9]"}});
    objects[100] = "<< /EF << /F 103 0 R >> >>";
    objects[101] = "<< /EF << /F 104 0 R >> >>";
    // With both entries present UF wins over F, so the result is the text of object 105 and not
    // that of 103.
    objects[102] = "<< /EF << /F 103 0 R /UF 105 0 R >> >>";
    objects[103] = "<< /Length 5 >>\nstream\nfirst\nendstream";
    // The hex digits 73 65 63 decode to the letters sec, so raw stream data would not pass for the
    // expected text.
    objects[104] = "<< /Length 6 /Filter /ASCIIHexDecode >>\nstream\n736563>\nendstream";
    objects[105] = "<< /Length 7 >>\nstream\nunicode\nendstream";
    const cos::Document document = open_objects(objects);
    // For example, annotation 1 on page 1 leads through its FS entry to object 100, then to stream
    // 103, and gives first. Entry 2 there is the number 9, which counts as an annotation without a
    // file, while 3 is past the end of the array.
    const std::vector<std::pair<AttachmentInfo, std::string>> cases{
        {embedded("same"), "first"},
        // A key listed twice: the second entry is its own file, decoded through its filter.
        {embedded("same", 1), "sec"},
        {embedded("both"), "unicode"},
        {embedded("missing"), "error: attachment not found"},
        {embedded("same", 2), "error: attachment not found"},
        {embedded("text"), "error: bad file specification"},
        {embedded("external"), "error: the file is not embedded (external reference)"},
        {embedded("no stream"), "error: no embedded stream"},
        {embedded("not a stream"),
         "error: object has wrong type; expected type Stream but found type String"},
        // Any annotation with a file is accepted, whatever its kind.
        {on_page(1, 1), "first"},
        {on_page(1, 0), "error: annotation has no file"},
        {on_page(1, 2), "error: annotation has no file"},
        {on_page(1, 3), "error: annotation not found"},
        {on_page(0, 0), "error: missing required dictionary key \"Annots\""},
        {on_page(2, 0), "error: page not found"},
    };
    for (const auto& [attachment, expected] : cases)
        EXPECT_EQ(text_of(extract_attachment(document, attachment)), expected) << expected;

    // A catalog with no Names entry has its own message, distinct from a key that is not found.
    const cos::Document bare = open_objects(pages_document(1, ""));
    EXPECT_EQ(text_of(extract_attachment(bare, embedded("same"))), "error: no /Names");
}

// Every attachment the report lists comes out with the bytes pdfdetach saves under its name.
TEST(AttachmentExtraction, CorpusFilesGiveWhatPdfdetachSaves) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file : {"structure/attachments.pdf", "annots/file-attachment.pdf",
                             "annots/example-mixed.pdf", "forms/form-fields-and-annotations.pdf"}) {
        const auto path = folionix::testing::kCorpus / file;
        const std::filesystem::path folder = folionix::testing::unique_temp_path("folionix-detach");
        // Clears what an earlier run may have left, so a stale file cannot stand in for one that
        // pdfdetach did not save.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        folionix::testing::command_output("pdfdetach -saveall -o '" + folder.string() + "' '" +
                                          path.string() + "'");
        auto document = cos::Document::open(
            cos::make_buffer(folionix::testing::read_file_bytes(path)), cos::PasswordCredentials{});
        ASSERT_TRUE(document) << file;
        const StructureReport report = inspect_document(*document, {}, 0);
        // Without this, an empty report would skip the loop below and the test would pass without
        // comparing anything.
        ASSERT_FALSE(report.attachments.empty()) << file;
        for (const AttachmentInfo& attachment : report.attachments) {
            const auto bytes = extract_attachment(*document, attachment);
            ASSERT_TRUE(bytes) << file << ": " << bytes.error();
            // The saved file is looked up by the reported name, so this checks that name against
            // pdfdetach's as well as the bytes.
            EXPECT_EQ(*bytes, folionix::testing::read_file_bytes(folder / attachment.name))
                << file << ": " << attachment.name;
        }
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace folionix::render::inspect

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/session/engine.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"
#include "ui/files/attachments.hpp"

namespace folionix::ui::files {
namespace {

namespace fs = std::filesystem;

// Saved into a folder, every attachment holds what pdfdetach saves under its name; a name met
// twice (the corpus form lists its file in the embedded-file list and as a comment) and a file
// already in the folder are never written over.
TEST(AttachmentFiles, SavedIntoAFolderAsPdfdetachSavesThem) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file :
         {"structure/attachments.pdf", "forms/form-fields-and-annotations.pdf"}) {
        const fs::path path = testing::kCorpus / file;
        const fs::path ours = testing::unique_temp_path("folionix-attachments-ours");
        const fs::path theirs = testing::unique_temp_path("folionix-attachments-pdfdetach");
        for (const fs::path& folder : {ours, theirs}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        testing::command_output("pdfdetach -saveall -o '" + theirs.string() + "' '" +
                                path.string() + "'");
        engine::Engine engine;
        auto doc =
            engine::Engine::open(engine.open_options(), file, std::nullopt,
                                 cos::make_buffer(testing::read_file_bytes(path)), std::nullopt);
        ASSERT_TRUE(doc.has_value()) << file;
        const auto files = attachment_files(*doc->document, *doc->report());
        ASSERT_TRUE(files) << files.error();
        ASSERT_FALSE(files->empty());
        const fs::path taken = ours / files->front().name;
        std::ofstream(taken) << "mine";
        const jobs::FolderWriteResult written = jobs::write_files_to_folder(*files, ours);
        ASSERT_TRUE(written.all_written) << written.message;
        EXPECT_EQ(testing::read_file_bytes(taken), (cos::Bytes{'m', 'i', 'n', 'e'}));
        ASSERT_EQ(written.written.size(), files->size());
        for (std::size_t i = 0; i < files->size(); ++i) {
            EXPECT_NE(written.written[i], taken);
            EXPECT_EQ(testing::read_file_bytes(written.written[i]),
                      testing::read_file_bytes(theirs / (*files)[i].name))
                << file << ": " << (*files)[i].name;
        }
        fs::remove_all(ours);
        fs::remove_all(theirs);
    }
}

}  // namespace
}  // namespace folionix::ui::files

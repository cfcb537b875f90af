/*
 * Checks that write_spool_file puts a whole print job into a new file and reports the system's
 * error when the name is taken or the folder is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tolvo/print/spool.hpp"

namespace folionix::tolvo_print {
namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SpoolFile, WrittenWholeAsANewFileOnly) {
    // The process id keeps test runs that overlap out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("spool-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The 200000 bytes are compared in full below, so a write that stops short would show.
    const std::string pdf(200000, 'x');
    const std::vector<std::uint8_t> bytes(pdf.begin(), pdf.end());

    const auto path = folder / "Report.pdf";
    ASSERT_TRUE(write_spool_file(path, bytes));
    EXPECT_EQ(contents(path), pdf);

    // A file of that name is never written over.
    { std::ofstream(folder / "Taken.pdf") << "kept"; }
    auto taken = write_spool_file(folder / "Taken.pdf", bytes);
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().text, "the print job could not be written: File exists (os error 17)");
    EXPECT_EQ(contents(folder / "Taken.pdf"), "kept");

    // The folder "gone" is not there and the writer must not create it: the failure is the
    // system's error 2.
    auto nowhere = write_spool_file(folder / "gone" / "Report.pdf", bytes);
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().text,
              "the print job could not be written: No such file or directory (os error 2)");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace folionix::tolvo_print

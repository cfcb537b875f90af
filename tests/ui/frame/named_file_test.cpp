/*
 * Checks that read_named_file gives a name to show together with either the file's bytes or the
 * system's error text. One path is read while its file exists and again after removal.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "ui/files/named_file.hpp"

namespace folionix::ui::files {
namespace {

TEST(NamedFileRead, NameAndBytesOrTheSystemsReason) {
    // Per process: the tests of one program run side by side.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("named-file-" + std::to_string(::getpid()) + ".pdf");
    {
        // The inner block closes the stream, so the bytes are on file before the read.
        std::ofstream out(path, std::ios::binary);
        out << "%PDF-1.7\n";
    }
    const NamedFile read = read_named_file(path);
    EXPECT_EQ(read.name, path.filename().string());
    ASSERT_TRUE(read.contents.has_value());
    EXPECT_EQ(read.contents->size(), 9u);
    std::filesystem::remove(path);

    const NamedFile missing = read_named_file(path);
    EXPECT_EQ(missing.name, path.filename().string());
    ASSERT_FALSE(missing.contents.has_value());
    EXPECT_EQ(missing.contents.error(), "No such file or directory");

    // A path ending in .. or consisting of the root has no usable file name, so a fixed name
    // stands in.
    EXPECT_EQ(read_named_file(path.parent_path() / "..").name, "file.pdf");
    EXPECT_EQ(read_named_file("/").name, "file.pdf");
    EXPECT_EQ(read_named_file(std::string("bad\xFFname.pdf")).name, "bad\uFFFDname.pdf");
}

}  // namespace
}  // namespace folionix::ui::files

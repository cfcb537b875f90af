#include "jobs/whole_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_path.hpp"

namespace folionix::jobs {
namespace {

TEST(WholeFile, ReadsRegularFilesAndRefusesWhatHasNoCountableEnd) {
    const std::filesystem::path file = folionix::testing::unique_temp_path("whole-file.bin");
    { std::ofstream(file, std::ios::binary) << "%PDF-1.7 body"; }
    auto bytes = read_whole_file(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "%PDF-1.7 body");
    // The size limit is checked before reading: exactly at it is fine, one byte over is not.
    EXPECT_TRUE(read_whole_file(file, 13).has_value());
    EXPECT_FALSE(read_whole_file(file, 12).has_value());
    std::filesystem::remove(file);

    // A FIFO without a writer must be refused at once, not wait for one.
    const std::filesystem::path fifo = folionix::testing::unique_temp_path("whole-file.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto from_fifo = read_whole_file(fifo);
    std::filesystem::remove(fifo);
    ASSERT_FALSE(from_fifo.has_value());
    EXPECT_EQ(from_fifo.error().to_string(), "the path is not a regular file");

    auto from_device = read_whole_file("/dev/zero");
    ASSERT_FALSE(from_device.has_value());
    EXPECT_EQ(from_device.error().to_string(), "the path is not a regular file");

    EXPECT_FALSE(read_whole_file(std::filesystem::temp_directory_path()).has_value());
    EXPECT_EQ(read_whole_file(file).error().kind(), platform::Error::Kind::NotFound);
}

// Files of several megabytes are read into memory advised for large pages, and from 16 MiB in
// parts side by side (as a document's bytes, into fresh memory when the file cannot be mapped,
// here because it is open for writing); every byte must still arrive in place, around the
// unaligned ends of the advised range and the seams between parts too.
TEST(WholeFile, ReadsLargeFilesWhole) {
    for (const std::size_t size : {std::size_t{5 << 20} + 12345, std::size_t{16 << 20} + 7}) {
        const std::filesystem::path file =
            folionix::testing::unique_temp_path("whole-file-large.bin");
        std::string written(size, '\0');
        for (std::size_t i = 0; i < written.size(); ++i)
            written[i] = static_cast<char>((i * 131) >> 3);
        { std::ofstream(file, std::ios::binary) << written; }
        auto bytes = read_whole_file(file);
        auto mapped = read_whole_file_shared(file);
        const int writer = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        auto fresh = read_whole_file_shared(file);
        ::close(writer);
        ASSERT_TRUE(bytes.has_value()) << size;
        EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == written) << size;
        for (const auto* shared : {&mapped, &fresh}) {
            ASSERT_TRUE(shared->has_value()) << size;
            EXPECT_TRUE(cos::as_text((**shared)->bytes()) == written) << size;
            // A holder that needs a vector gets the same bytes.
            EXPECT_TRUE(cos::as_text(*cos::shared_vector(**shared)) == written) << size;
            EXPECT_TRUE(cos::as_text((**shared)->storage()) == written) << size;
        }
        // A document's bytes stay the file's as it was read, though it is written over in place.
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << "written over"; }
        std::filesystem::remove(file);
        EXPECT_TRUE(cos::as_text((*mapped)->bytes()) == written) << size;
    }
}

}  // namespace
}  // namespace folionix::jobs

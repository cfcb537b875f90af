/*
 * Checks a reader that serves a file from disk until a session hands over its own buffer of the
 * same file, and from that buffer afterwards. Each test writes a small temporary file, opens it,
 * and then calls hand_over with bytes and a file identity. An accepted hand-over switches reads to
 * the buffer, which wait then returns, and releases the descriptor. A refused one ends the
 * reading: later reads fail and wait gives nothing.
 */
#include "render/arriving_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/temp_path.hpp"

namespace folionix::render {
namespace {

std::filesystem::path write_file(std::string_view name, std::string_view text) {
    const std::filesystem::path path = folionix::testing::unique_temp_path(name);
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before a caller opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// The identity the session would report for its read of `path` as it is now.
std::optional<platform::FileIdentity> identity_now(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    auto identity = platform::file_identity(fd);
    ::close(fd);
    return identity;
}

cos::SharedBuffer buffer_of(std::string_view text) {
    return cos::make_buffer(cos::Bytes(text.begin(), text.end()));
}

// The text a read at `offset` gives, or "(failed)".
std::string read_text(ArrivingFile& file, std::uint64_t offset, bool* from_session = nullptr) {
    // Four bytes cap what one read can take from the file, which keeps the expected texts short.
    std::array<std::uint8_t, 4> into{};
    const auto chunk = file.read(offset, into);
    // A failure gets its own text because an empty string is a valid result: it is what a read at
    // the end of the file gives.
    if (!chunk)
        return "(failed)";
    if (from_session)
        *from_session = chunk->session_bytes;
    // Copied into a string because the bytes may lie in the local array, which ends with this
    // call.
    return std::string(cos::as_text(chunk->bytes));
}

// The iterator's own descriptor for the directory may be counted as well, so the number only makes
// sense when compared with another call.
std::size_t open_descriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator{}));
}

TEST(ArrivingFile, ReadsTheFileUntilTheSessionsBytesAreHandedOver) {
    const auto path = write_file("arriving.bin", "0123456789");
    // Counted before the file is opened, so an equal count after the hand-over shows that its
    // descriptor is closed.
    const std::size_t descriptors = open_descriptors();
    auto file = ArrivingFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    // Starts as true so that the check for false proves the read has set it.
    bool from_session = true;
    EXPECT_EQ(read_text(*file, 2, &from_session), "2345");
    EXPECT_FALSE(from_session);
    EXPECT_EQ(read_text(*file, 8), "89");
    EXPECT_EQ(read_text(*file, 10), "");

    // Other bytes of the same size stand for the session's, to show where reads come from.
    const cos::SharedBuffer session = buffer_of("ABCDEFGHIJ");
    // Size and identity decide here, not content: the letters are accepted although the file holds
    // digits.
    ASSERT_TRUE(file->hand_over(session, identity_now(path)));
    // Once the session's bytes are in place, a read gives the whole buffer, not four bytes from
    // the offset.
    EXPECT_EQ(read_text(*file, 2, &from_session), "ABCDEFGHIJ");
    EXPECT_TRUE(from_session);
    EXPECT_EQ(file->wait().get(), session.get());
    EXPECT_EQ(open_descriptors(), descriptors) << "the file is let go at the hand-over";
    file->abandon();  // too late: the bytes stay
    EXPECT_EQ(file->wait().get(), session.get());
    std::filesystem::remove(path);

    EXPECT_FALSE(ArrivingFile::open(path)) << "missing";
    // A directory can be opened read-only on POSIX systems, so a successful open alone would not
    // tell it from a file.
    EXPECT_FALSE(ArrivingFile::open(std::filesystem::temp_directory_path()));
}

TEST(ArrivingFile, RefusesBytesThatMayNotBeTheFilesAndEndsTheReading) {
    // Ten bytes, like the main file, so the size cannot give the difference away and only the
    // identity can.
    const auto other = write_file("arriving-other.bin", "9876543210");
    struct Case {
        const char* what;
        // Runs between the opening and the hand-over; gives the session's bytes and identity.
        std::function<std::pair<cos::SharedBuffer, std::optional<platform::FileIdentity>>(
            ArrivingFile&, const std::filesystem::path&)>
            session;
    };
    // Both texts have the same length and the two writes may fall within one timestamp step, so
    // the time is moved on to make the rewrite visible.
    const auto later = [](const std::filesystem::path& path) {
        std::filesystem::last_write_time(
            path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    };
    const Case cases[] = {
        {"the file changed while the session read it",
         [](ArrivingFile&, const std::filesystem::path&) {
             return std::pair{buffer_of("0123456789"), std::optional<platform::FileIdentity>{}};
         }},
        {"the session read another file",
         [&](ArrivingFile&, const std::filesystem::path&) {
             return std::pair{buffer_of("9876543210"), identity_now(other)};
         }},
        {"bytes of another size",
         [](ArrivingFile&, const std::filesystem::path& path) {
             return std::pair{buffer_of("01234"), identity_now(path)};
         }},
        {"the file was rewritten before the session read it",
         [&](ArrivingFile&, const std::filesystem::path& path) {
             write_file("arriving.bin", "abcdefghij");
             later(path);
             // These bytes and this identity agree with each other and with the file as it is now.
             // Only a comparison with the identity from the opening can refuse them.
             return std::pair{buffer_of("abcdefghij"), identity_now(path)};
         }},
        {"the file was rewritten after the session read it",
         [&](ArrivingFile&, const std::filesystem::path& path) {
             // Taken before the rewrite, so it still matches the opening. The refusal depends on
             // looking at the file again at the hand-over.
             auto identity = identity_now(path);
             write_file("arriving.bin", "abcdefghij");
             later(path);
             return std::pair{buffer_of("0123456789"), identity};
         }},
        {"the reading was abandoned",
         [](ArrivingFile& file, const std::filesystem::path& path) {
             // Bytes, size and identity all fit here, so the abandoning alone causes the refusal.
             file.abandon();
             return std::pair{buffer_of("0123456789"), identity_now(path)};
         }},
    };
    for (const Case& c : cases) {
        const auto path = write_file("arriving.bin", "0123456789");
        auto file = ArrivingFile::open(path);
        ASSERT_TRUE(file) << c.what;
        auto [bytes, identity] = c.session(*file, path);
        EXPECT_FALSE(file->hand_over(bytes, identity)) << c.what;
        EXPECT_EQ(read_text(*file, 0), "(failed)") << c.what;
        EXPECT_FALSE(file->wait()) << c.what;
        std::filesystem::remove(path);
    }
    std::filesystem::remove(other);
}

}  // namespace
}  // namespace folionix::render

/*
 * Puts a picture or a list of files on the X11 clipboard by running xclip on a temporary file.
 * Pictures are encoded as PNG and paths become a list of file URIs; both then take the same way
 * through serve_on_clipboard. That function writes the file, starts the program and leaves waiting
 * for it and deleting the file to a waiter thread. Failures before or at the start of the program
 * come back as text.
 */
#include "ui/window/native/image_clipboard.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codec/encode.hpp"
#include "jobs/worker.hpp"

extern char** environ;

namespace folionix::ui {

namespace {

// Writes all bytes; false on any failure.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // with the rest.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Hands the bytes to the X11 clipboard program as the given type. The bytes go through a
// private temporary file: a pipe would kill the program with SIGPIPE if the clipboard program
// ended early.
std::expected<void, std::string> serve_on_clipboard(std::span<const std::uint8_t> data,
                                                    std::string type) {
    const char* tmp = std::getenv("TMPDIR");
    // mkstemp replaces the six X in place, so the name must be a writable string. An empty TMPDIR
    // counts as unset.
    std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/folionix-clipboard-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
    const bool written = write_all(fd, data);
    ::close(fd);
    if (!written) {
        ::unlink(name.c_str());
        return std::unexpected(std::string("the clipboard data could not be written"));
    }
    // argv wants writable char pointers, so each argument lives in a named string that outlasts
    // the spawn call.
    std::string program = "xclip";
    std::string selection_flag = "-selection", selection = "clipboard", type_flag = "-t",
                input_flag = "-i";
    char* argv[] = {program.data(), selection_flag.data(), selection.data(), type_flag.data(),
                    type.data(), input_flag.data(), name.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so the messages are made from rc and not from
    // errno.
    if (const int rc = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
        rc != 0) {
        ::unlink(name.c_str());
        if (rc == ENOENT) {
            return std::unexpected(
                std::string("no program that puts pictures on the clipboard was found (xclip)"));
        }
        return std::unexpected(std::string(std::strerror(rc)));
    }
    // xclip reads the file and then serves the clipboard in the background; the file goes once
    // it has been read. Nobody waits on the interface thread.
    auto reaped = jobs::start_waiter([child, name] {
        ::waitpid(child, nullptr, 0);
        ::unlink(name.c_str());
    });
    if (!reaped) ::waitpid(child, nullptr, WNOHANG);
    // Success means that the program was started; its exit status is not looked at.
    return {};
}

}  // namespace

std::expected<void, std::string> copy_picture_to_clipboard(std::uint32_t width,
                                                           std::uint32_t height,
                                                           std::span<const std::uint32_t> pixels) {
    // The pixels are passed on as bytes in memory order, so red must be each pixel's first byte,
    // the lowest one on a little-endian machine.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(pixels.data()),
                                              pixels.size() * 4);
    return copy_picture_to_clipboard(width, height, bytes);
}

std::expected<void, std::string> copy_picture_to_clipboard(std::uint32_t width,
                                                           std::uint32_t height,
                                                           std::span<const std::uint8_t> rgba) {
    const codec::EncodedPicture png = codec::encode_png(width, height, rgba, 0);
    if (!png) return std::unexpected(png.error());
    return serve_on_clipboard(*png, "image/png");
}

// Escapes each path byte by byte: a space becomes %20, and a two-byte UTF-8 letter becomes two
// escapes. Slashes stay, as they separate the parts. Paths are not made absolute here, so the
// caller must pass absolute ones; no paths give an empty string.
std::string file_uri_list(std::span<const std::filesystem::path> paths) {
    std::string list;
    for (const std::filesystem::path& path : paths) {
        list += "file://";
        // The unsigned type keeps bytes from 128 up positive, so that c >> 4 stays within the 16
        // hex digits.
        for (const unsigned char c : path.native()) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' ||
                               c == '.' || c == '~';
            if (plain) {
                list += static_cast<char>(c);
            } else {
                static constexpr char hex[] = "0123456789ABCDEF";
                list += '%';
                list += hex[c >> 4];
                list += hex[c & 15];
            }
        }
        // The text/uri-list format ends every line with CR LF, the last one too.
        list += "\r\n";
    }
    return list;
}

std::expected<void, std::string> copy_files_to_clipboard(
    std::span<const std::filesystem::path> paths) {
    const std::string list = file_uri_list(paths);
    return serve_on_clipboard(
        std::span(reinterpret_cast<const std::uint8_t*>(list.data()), list.size()),
        "text/uri-list");
}

}  // namespace folionix::ui

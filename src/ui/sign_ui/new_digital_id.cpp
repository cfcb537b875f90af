/*
 * Turns the filled-in form for a new digital ID into a key with a self-signed certificate, and
 * writes finished bytes to disk under a free name. new_id_refusal checks the form;
 * make_self_signed_id does not repeat those checks, so it has to run after them.
 * save_new_digital_id takes bytes its caller has already encoded. No state is kept between calls,
 * and the creation time is passed in, so one value feeds both the serial and the certificate's
 * validity.
 */
#include "ui/sign_ui/new_digital_id.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "settings/matching_rules.hpp"
#include "sign/digest.hpp"
#include "sign/distinguished_name.hpp"
#include "sign/x509/self_signed.hpp"

namespace folionix::ui::sign_ui {

namespace {

// Steps over whole UTF-8 sequences, so the password minimum is measured in characters and not
// bytes: "é" takes two bytes but adds one. The loop relies on the decoded length never being zero
// while text remains.
std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += base::next_utf8(text, at).length)
        ++count;
    return count;
}

// "rsa2048" and any name this build doesn't know make the 2048-bit RSA key.
sign::Result<sign::PrivateKey> new_key(std::string_view name) {
    if (name == "p256")
        return sign::PrivateKey::generate_p256();
    if (name == "rsa3072")
        return sign::PrivateKey::generate_rsa(3072);
    if (name == "rsa4096")
        return sign::PrivateKey::generate_rsa(4096);
    return sign::PrivateKey::generate_rsa(2048);
}

// Takes the code as an argument because errno may be overwritten by a later call before the
// message is made.
std::string system_text(int code) {
    return std::error_code(code, std::generic_category()).message();
}

}  // namespace

std::string_view key_name(std::uint64_t choice) {
    // With four rows the largest index is 3, so a choice of 9 becomes 3 and gives "p256".
    // Comparing in 64 bits keeps a huge choice from being narrowed first.
    return KEY_ALGORITHMS[std::min<std::uint64_t>(choice, std::size(KEY_ALGORITHMS) - 1)].key;
}

// The first failed check decides the message: two passwords that are both too short and different
// are refused for their length. The returned views point at string literals, so they stay valid.
std::optional<std::string_view> new_id_refusal(const SignForm& form) {
    if (base::trim_white_space(form.name).empty())
        return "Enter a name.";
    if (char_count(form.password) < kMinPasswordChars)
        return "The password must have at least 8 characters.";
    if (form.password != form.confirm_password)
        return "The passwords do not match.";
    return std::nullopt;
}

sign::Bytes new_id_serial(std::string_view name, std::int64_t created) {
    std::array<std::uint8_t, 8> time{};
    // The shift runs from 56 down to 0, putting the highest byte first: 258 gives six zero bytes,
    // then 1 and 2.
    for (int i = 0; i < 8; ++i)
        time[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(created) >> (56 - 8 * i));
    const sign::ByteView slices[] = {
        sign::ByteView(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()), time};
    sign::Bytes digest = sign::digest(sign::DigestAlgorithm::Sha256, slices);
    // SHA-256 gives 32 bytes, of which 8 are kept. The same name and second give the same serial
    // again.
    digest.resize(8);
    return digest;
}

sign::Result<sign::DigitalId> make_self_signed_id(const SignForm& form, std::int64_t created) {
    auto key = new_key(key_name(form.key_algorithm));
    if (!key)
        return std::unexpected(key.error());
    const std::string name(base::trim_white_space(form.name));
    const sign::DistinguishedName subject =
        sign::DistinguishedName::for_new_id(name, base::trim_white_space(form.organizational_unit),
                                            base::trim_white_space(form.organization),
                                            base::trim_white_space(form.email), form.country);
    // The serial hashes the untrimmed name while the subject uses the trimmed one, so " Ann" and
    // "Ann" share a subject name but get different serials.
    const sign::Bytes serial = new_id_serial(form.name, created);
    auto certificate = sign::x509::self_signed_certificate(
        subject.der, *key, sign::der::Time::from_unix_seconds(created), kNewIdYears, serial);
    if (!certificate)
        return std::unexpected(certificate.error());
    // The key is moved out only here, because making the certificate above still needs it.
    return sign::DigitalId{std::move(*key), std::move(*certificate), {}, name};
}

std::string file_name_stem(std::string_view name) {
    return settings::id_file_stem(base::trim_white_space(name));
}

std::optional<std::filesystem::path> digital_ids_folder(
    const std::optional<std::filesystem::path>& recovery_dir) {
    if (!recovery_dir || !recovery_dir->has_parent_path())
        return std::nullopt;
    const std::filesystem::path parent = recovery_dir->parent_path();
    // "/data/recovery" leads to "/data/Digital IDs". An empty parent would make the result
    // relative to the working directory, so it counts as no folder.
    if (parent.empty())
        return std::nullopt;
    return parent / "Digital IDs";
}

std::expected<std::filesystem::path, std::string> save_new_digital_id(
    const std::filesystem::path& folder, std::string_view stem, sign::ByteView bytes) {
    // The private key is in this file: nobody but its owner may read the folder or the file.
    std::error_code made;
    if (!std::filesystem::exists(folder, made)) {
        std::filesystem::create_directories(folder, made);
        if (made)
            return std::unexpected(made.message());
        // The mode of a newly created folder depends on the process's umask, so it is set
        // explicitly afterwards.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, made);
        if (made)
            return std::unexpected(made.message());
    }
    for (unsigned n = 1; n <= kMaxFileNameTries; ++n) {
        const std::string name =
            n == 1 ? fmt::format("{}.p12", stem) : fmt::format("{} {}.p12", stem, n);
        const std::filesystem::path path = folder / name;
        // O_EXCL makes finding a free name and creating the file one step: an existing file or
        // symbolic link makes the call fail instead of being overwritten or followed. The mode
        // applies from creation, with no wider moment in between.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Saved at once, since the status query below may change errno.
            const int code = errno;
            std::error_code present;
            // A taken name moves on to the next number. EACCES counts as taken unless the path is
            // known to hold nothing; then the folder itself refuses, and other numbers would fail
            // too.
            if (code == EEXIST ||
                (code == EACCES && std::filesystem::symlink_status(path, present).type() !=
                                       std::filesystem::file_type::not_found))
                continue;
            return std::unexpected(system_text(code));
        }
        std::size_t written = 0;
        int failure = 0;
        while (written < bytes.size()) {
            // One call may take fewer bytes than asked, so the next continues at `written`. An
            // interrupted call wrote nothing and is repeated.
            const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (step < 0) {
                if (errno == EINTR)
                    continue;
                failure = errno;
                break;
            }
            written += static_cast<std::size_t>(step);
        }
        // Forces the data out, so that a delayed write error appears before success is reported.
        if (failure == 0 && ::fsync(fd) != 0)
            failure = errno;
        // Closing happens after a failure too, so the descriptor is not leaked; the earliest error
        // is the one kept.
        if (::close(fd) != 0 && failure == 0)
            failure = errno;
        if (failure != 0) {
            ::unlink(path.c_str());
            return std::unexpected(system_text(failure));
        }
        return path;
    }
    return std::unexpected(std::string("no free file name for the digital ID"));
}

}  // namespace folionix::ui::sign_ui

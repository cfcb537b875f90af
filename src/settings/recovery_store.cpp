/*
 * Keeps each snapshot as two files in one folder, `<key>.pdf` with the document's bytes and
 * `<key>.json` with its metadata. The PDF is what makes a snapshot exist: it is written first and
 * deleted last, and listing walks the PDFs and makes up plain metadata where the JSON is missing
 * or unusable. A run killed between the two writes therefore still leaves something to recover.
 * Listing filters by the instance claim, which copies of a store share, so the claim has to be
 * taken before the list is asked for.
 */
#include "settings/recovery_store.hpp"

#include "base/try.hpp"
#include "log/log.hpp"
#include "platform/atomic_writer.hpp"
#include "platform/folders.hpp"
#include "platform/portable.hpp"
#include "settings/recovery_log.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace folionix::settings::recovery {

namespace {

// Metadata files are a few hundred bytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxMetaBytes = 1u << 20;
// Whole-file reads are bounded so a damaged folder can't exhaust memory.
constexpr std::uintmax_t kMaxSnapshotBytes = std::uintmax_t{1} << 30;

// Appends the extension instead of using replace_extension, which would cut a key at its last dot.
std::filesystem::path file_of(const std::filesystem::path& dir, std::string_view key,
                              std::string_view ext) {
    return dir / (std::string(key) + std::string(ext));
}

// Reads into the container the caller keeps, so a snapshot is never held twice in memory.
template <typename Bytes>
platform::Result<Bytes> read_whole(const std::filesystem::path& path, std::uintmax_t cap) {
    std::ifstream in(path, std::ios::binary);
    // A failed open need not set errno; ENOENT then stands in, so the error doesn't carry code 0.
    if (!in) return std::unexpected(platform::Error::from_errno(errno ? errno : ENOENT));
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::unexpected(platform::Error::from_errno(ec.value()));
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly `cap` bytes is still read.
    if (size > cap) return std::unexpected(platform::Error::from_errno(EFBIG));
    // The parentheses matter: they mean `size` zero bytes for both string and vector, where braces
    // would make a list of two elements.
    Bytes data(static_cast<std::size_t>(size), 0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken ends the read early and gives EIO, not a buffer
    // with a tail of zeros. An empty file reads as an empty container.
    if (!in) return std::unexpected(platform::Error::from_errno(EIO));
    return data;
}

platform::Result<void> write_private(const std::filesystem::path& path,
                                     std::span<const std::span<const std::uint8_t>> pieces) {
    // Snapshots may hold confidential documents: never readable by other users.
    ::chmod(path.c_str(), 0600);
    // The first chmod covers a file already at this path and simply fails when there is none. The
    // second is needed because an atomic write puts a new file in its place. The caller gets the
    // result of the write alone.
    auto r = platform::write_file_atomic(path, pieces);
    if (r) ::chmod(path.c_str(), 0600);
    return r;
}

platform::Result<void> write_private(const std::filesystem::path& path, std::string_view bytes) {
    const std::span<const std::uint8_t> whole(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size());
    return write_private(path, std::span(&whole, 1));
}

// Checks the pattern of lead and continuation bytes, not the values they encode. For C3 A9, C3 >>
// 5 is 6, so n is 2, and A9 passes as a continuation byte. A lone 80 matches no lead pattern, so n
// is 0 and the text is refused. Empty text passes.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The length test also keeps the loop below from reading past the end when a sequence is
        // cut short.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> recovery_dir(
    const std::optional<std::filesystem::path>& portable_data,
    const std::optional<std::filesystem::path>& state_home) {
    if (portable_data) return *portable_data / "Recovery";
    if (state_home) return *state_home / "Folionix" / "Recovery";
    return std::nullopt;
}

std::optional<std::filesystem::path> recovery_dir() {
    return recovery_dir(platform::portable::data_folder(), platform::state_home());
}

std::string snapshot_key(std::uint64_t seconds, std::uint64_t pid, std::uint64_t document_id) {
    return fmt::format("{}-{}-{}", seconds, pid, document_id);
}

// The claim sits behind a shared pointer because a once_flag can be neither copied nor moved; held
// directly, it would make the store uncopyable.
RecoveryStore::RecoveryStore(std::filesystem::path dir)
    : dir_(std::move(dir)), cell_(std::make_shared<ClaimCell>()) {}

// A null result counts as the first result too: it is kept, and later calls don't try again.
const InstanceClaim* RecoveryStore::claim_instance() {
    std::call_once(cell_->once, [&] { cell_->claim = InstanceClaim::make(dir_); });
    return cell_->claim.get();
}

// Null until claim_instance has run on this store or on a copy of it.
const InstanceClaim* RecoveryStore::claim() const {
    return cell_->claim.get();
}

platform::Result<void> RecoveryStore::write_snapshot(const RecoveryMeta& meta,
                                                     std::span<const std::uint8_t> bytes) const {
    return write_snapshot(meta, std::span(&bytes, 1));
}

platform::Result<void> RecoveryStore::write_snapshot(
    const RecoveryMeta& meta, std::span<const std::span<const std::uint8_t>> pieces) const {
    std::string error;
    if (!make_private_dir(dir_, error)) {
        return std::unexpected(platform::Error::fixed(platform::Error::Kind::Other, error));
    }
    // A failure here returns before the metadata is touched, so no JSON is written for bytes that
    // weren't stored. If the metadata write fails instead, the new PDF stays and can still be
    // listed.
    FOLIONIX_TRY_VOID(write_private(file_of(dir_, meta.key, ".pdf"), pieces));
    return write_private(file_of(dir_, meta.key, ".json"), meta_to_text(meta));
}

// Metadata that can't be read, can't be parsed or names another key is replaced. A failed write is
// just logged, since list_snapshots copes without the file.
void RecoveryStore::ensure_metadata(const RecoveryMeta& meta) const {
    const auto path = file_of(dir_, meta.key, ".json");
    if (auto text = read_whole<std::string>(path, kMaxMetaBytes)) {
        if (auto stored = meta_from_text(*text); stored && stored->key == meta.key) return;
    }
    if (auto r = write_private(path, meta_to_text(meta)); !r) {
        log::warn(kLogTarget, "couldn't replace recovery metadata {}: {}", path.string(), r.error());
    }
}

std::vector<RecoveryMeta> RecoveryStore::list_snapshots() const {
    std::vector<RecoveryMeta> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir_, ec);
    // A folder that doesn't exist yet or can't be opened means nothing to offer, not an error.
    if (ec) return entries;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const auto& path = it->path();
        const std::string file = path.filename().string();
        if (path.extension() != ".pdf") continue;
        struct stat st {};
        // lstat doesn't follow links, so a symbolic link named like a snapshot is skipped, as is a
        // directory.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The extension test above guarantees the four characters of ".pdf": "1700-42-3.pdf" gives
        // the key "1700-42-3".
        const std::string stem = file.substr(0, file.size() - 4);
        if (!valid_utf8(stem)) continue;
        std::string why;
        auto text = read_whole<std::string>(file_of(dir_, stem, ".json"), kMaxMetaBytes);
        if (!text) {
            why = text.error().to_string();
        } else if (auto meta = meta_from_text(*text); !meta) {
            why = meta.error().to_string();
        } else if (meta->key != stem) {
            // The key later picks the files to read and delete, so metadata copied from another
            // snapshot must not lead to that one's files.
            why = "snapshot key mismatch";
        } else {
            entries.push_back(std::move(*meta));
            continue;
        }
        log::warn(kLogTarget, "recovering snapshot without metadata: {}: {}", path.string(), why);
        // The modification time stands in for the save time. One before 1970 becomes 0, as a
        // negative number cast to unsigned would turn huge and sort as the newest.
        entries.push_back(RecoveryMeta{stem, stem + ".pdf", std::nullopt,
                                       st.st_mtim.tv_sec > 0 ? std::uint64_t(st.st_mtim.tv_sec) : 0,
                                       false, std::nullopt});
    }
    std::erase_if(entries, [&](const RecoveryMeta& m) { return !may_offer(dir_, claim(), m.instance); });
    // Entries saved in the same second keep the order in which the folder listed them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.saved_at > b.saved_at; });
    return entries;
}

platform::Result<std::vector<std::uint8_t>> read_snapshot(const std::filesystem::path& dir,
                                                          std::string_view key) {
    return read_whole<std::vector<std::uint8_t>>(file_of(dir, key, ".pdf"), kMaxSnapshotBytes);
}

// The metadata goes first, so if the PDF can't be deleted the snapshot is still listed, with
// made-up metadata.
platform::Result<void> remove_snapshot(const std::filesystem::path& dir, std::string_view key) {
    std::error_code ec;
    std::filesystem::remove(file_of(dir, key, ".json"), ec);
    if (!std::filesystem::remove(file_of(dir, key, ".pdf"), ec)) {
        // remove also gives false, with no error set, when the file was not there; that is
        // reported as ENOENT, so deleting a snapshot twice fails the second time.
        return std::unexpected(platform::Error::from_errno(ec ? ec.value() : ENOENT));
    }
    return {};
}

}  // namespace folionix::settings::recovery

/*
 * Takes one image of a page out of the current tab's document by three routes: as pixels on the
 * clipboard, as a file on the clipboard, or as a file saved to a folder. Each route finds the
 * document and asks copy_allowed before it reads the image. The file route writes its copy to a
 * folder of its own, cleared of earlier copies first, and puts that path on the clipboard.
 * Failures travel as text in std::expected until the route's `failed` lambda shows them in the
 * status line. Page and image indexes count from 0 here and from 1 in texts and the saved file's
 * name.
 */
#include "ui/window/commands/image_copy_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "codec/encode.hpp"
#include "engine/session/image_copies.hpp"
#include "engine/session/page_objects.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/folder_output.hpp"
#include "platform/folders.hpp"
#include "platform/portable.hpp"
#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/files/copied_image_name.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/copy_text.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/native/image_clipboard.hpp"
#include "ui/window/overlays/image_overlay_view.hpp"

namespace folionix::ui::clipboard {

namespace {

using StatusPairs = std::vector<std::pair<std::string, std::string>>;

std::string errno_text(int error) { return std::strerror(error); }

// Removes this action's earlier copies; failures are of no consequence to the new copy.
void clear_earlier_copies(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A folder that can't be listed keeps its earlier copies; the new one is still written.
    if (error) return;
    for (const auto& entry : entries) {
        std::error_code kind_error;
        // symlink_status looks at the entry itself, not at what a link points to, so links and
        // directories are both passed over.
        const auto status = entry.symlink_status(kind_error);
        if (kind_error || std::filesystem::is_directory(status) ||
            std::filesystem::is_symlink(status))
            continue;
        // Files whose names don't have the form of a copied file stay, whoever put them in the
        // folder.
        if (!is_copied_file_name(entry.path().filename().string())) continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

// The image's placement on the page, or why there is none.
std::expected<edit::ImagePlacement, std::string> placement_of(const engine::OpenDocument& doc,
                                                              std::uint64_t page, std::uint64_t image) {
    if (!doc.document) return std::unexpected(std::string("the document can't be read"));
    auto images = engine::page_images(doc, page);
    if (!images) return std::unexpected(images.error());
    // With 2 images the valid indexes are 0 and 1; index 2 is refused, and the message calls it
    // image 3.
    if (image >= images->size())
        return std::unexpected(fmt::format("page {} has no image {}", page + 1, image + 1));
    return std::move((*images)[image]);
}

// Writes all of `bytes` to `path`, replacing the content of a file already there. Once the file is
// open, a failed write or close removes it, so no partial copy is left behind. Empty input makes
// an empty file.
std::expected<void, std::string> write_copy(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes) {
    // Never through a link planted under the copy's name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(errno_text(errno));
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal interrupted the call before anything was written: the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved before close and unlink, which may overwrite it. A write that returns
            // 0 sets no errno, so EIO stands in.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(path.c_str());
            return std::unexpected(errno_text(error));
        }
        // write may take fewer bytes than offered: of 10 bytes with 4 written, the next round
        // offers the remaining 6.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    // close can report a write error that came late, so the copy counts as written only after it
    // succeeds.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        return std::unexpected(errno_text(error));
    }
    return {};
}

// The placement as the page draws it, for pictures whose samples only drawing can read.
std::expected<codec::Rgba, std::string> drawn_picture(const engine::OpenDocument& doc,
                                                      std::uint64_t page, std::uint64_t image) {
    auto found = placement_of(doc, page, image);
    if (!found) return std::unexpected(found.error());
    // The visible part is drawn when the placement has one, else its whole bounds.
    const geom::Rect& r = found->visible ? *found->visible : found->bounds;
    auto shown = canvas::render_image_area(doc, page, {r.x0, r.y0, r.x1, r.y1}, found->pixel_width);
    if (!shown) return std::unexpected(shown.error());
    codec::Rgba drawn;
    drawn.width = shown->width;
    drawn.height = shown->height;
    const auto* first = reinterpret_cast<const std::uint8_t*>(shown->pixels.data());
    // `first` steps in bytes while shown->pixels counts whole pixels of 4 bytes: 50 pixels copy
    // 200 bytes.
    drawn.pixels.assign(first, first + shown->pixels.size() * 4);
    return drawn;
}

}  // namespace

// A portable data folder comes before the user's state folder. With neither, the empty result is
// turned into a message by store_copied_file.
std::optional<std::filesystem::path> copied_file_folder() {
    if (const auto portable = platform::portable::data_folder()) return *portable / "Clipboard";
    if (const auto state = platform::state_home()) return *state / "Folionix" / "Clipboard";
    return std::nullopt;
}

std::expected<std::filesystem::path, std::string> store_copied_file(
    const std::optional<std::filesystem::path>& folder, const std::string& name,
    std::span<const std::uint8_t> bytes) {
    if (!folder) return std::unexpected(std::string(i18n::tr("there is no folder for the copied file")));
    // A separator in the name could lead out of the folder when the two are joined below.
    if (!is_copied_file_name(name) || name.find_first_of("/\\") != std::string::npos)
        return std::unexpected(std::string(i18n::tr("the file name is not valid")));
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) return std::unexpected(error.message());
    // Checked without following links: a link to a directory passes create_directories but is
    // refused here.
    const auto status = std::filesystem::symlink_status(*folder, error);
    if (error) return std::unexpected(error.message());
    if (!std::filesystem::is_directory(status))
        return std::unexpected(i18n::fill_placeholders(i18n::tr("{path} is not a folder"),
                                                       {{"path", folder->string()}}));
    // Runs only after the name and folder have passed. From here the earlier copies are gone even
    // if the new one can't be written.
    clear_earlier_copies(*folder);
    const std::filesystem::path path = *folder / name;
    if (auto written = write_copy(path, bytes); !written) return std::unexpected(written.error());
    return path;
}

std::expected<ExportedImage, std::string> export_image(const engine::OpenDocument& doc,
                                                       std::uint64_t page, std::uint64_t image) {
    return engine::image_bytes(doc, page, image);
}

std::expected<codec::Rgba, std::string> image_pixels(const engine::OpenDocument& doc,
                                                     std::uint64_t page, std::uint64_t image) {
    auto own = engine::clipboard_picture(doc, page, image);
    // Only an error of the unexported kind leads on to drawing the picture; any other error is
    // returned as it is.
    if (own || !create::is_unexported_kind(own.error())) return own;
    return drawn_picture(doc, page, image);
}

// True only once the clipboard has taken the picture; cut_image relies on this before it deletes.
bool copy_image(AppCore& app, std::uint64_t page, std::uint64_t image) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return false;
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    if (doc == nullptr || !copy_allowed(app, doc->id)) return false;
    const auto failed = [&app](const std::string& e) {
        app.set_status_with("Couldn't copy the image: {e}", StatusPairs{{"e", e}});
        return false;
    };
    auto pixels = image_pixels(*doc, page, image);
    if (!pixels) return failed(pixels.error());
    if (auto copied = copy_picture_to_clipboard(pixels->width, pixels->height,
                                                std::span<const std::uint8_t>(pixels->pixels));
        !copied)
        return failed(copied.error());
    app.set_status_with("The image has been copied ({w} \u00D7 {h} pixels)",
                        StatusPairs{{"w", fmt::format("{}", pixels->width)},
                                    {"h", fmt::format("{}", pixels->height)}});
    return true;
}

bool cut_image(AppCore& app, std::uint64_t page, std::uint64_t image) {
    // The copy comes first, so an image that could not be copied stays on the page.
    if (!copy_image(app, page, image)) return false;
    return editing::apply_edit(
        app, canvas::image_edit(engine::ImageAction{engine::ImageAction::Delete{}}, page, image));
}

void copy_image_as_file(AppCore& app, std::uint64_t page, std::uint64_t image) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    if (doc == nullptr || !copy_allowed(app, doc->id)) return;
    const auto failed = [&app](const std::string& e) {
        app.set_status_with("Couldn't copy the image: {e}", StatusPairs{{"e", e}});
    };
    const std::string stem = copied_file_stem(doc->name);
    auto exported = export_image(*doc, page, image);
    if (!exported) return failed(exported.error());
    const std::string name = copied_file_name(stem, page, image, exported->extension);
    auto stored = store_copied_file(copied_file_folder(), name, exported->bytes);
    if (!stored) return failed(stored.error());
    // The clipboard gets the file's path, so the file has to stay in the folder after this
    // returns; the next copy as a file clears it.
    const std::filesystem::path paths[] = {*stored};
    if (auto copied = copy_files_to_clipboard(paths); !copied) return failed(copied.error());
    std::string upper = exported->extension;
    // For the message only, "png" becoming "PNG"; the stored file keeps the extension as exported.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    app.set_status_with("The image has been copied as a {ext} file", StatusPairs{{"ext", upper}});
}

void save_image_as(AppCore& app, std::uint64_t page, std::uint64_t image) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    if (doc == nullptr || !copy_allowed(app, doc->id)) return;
    const auto failed = [](AppCore& target, const std::string& e) {
        target.set_status_with("Couldn't save the image: {e}", StatusPairs{{"e", e}});
    };
    auto exported = engine::save_image_bytes(*doc, page, image);
    // The error is translated here, before it fills the {e} of the message.
    if (!exported) return failed(app, std::string(i18n::tr(exported.error())));
    // The user picks a folder; the picture keeps its fixed name there, never replacing a file
    // already in it. The bytes travel with the answer: closing the document meanwhile loses
    // nothing.
    std::vector<jobs::OutputFile> files;
    // Page 0 and image 2 with the extension "png" give "Image page 1 #3.png".
    files.push_back({fmt::format("Image page {} #{}.{}", page + 1, image + 1, exported->extension),
                     cos::make_buffer(std::move(exported->bytes))});
    save_bytes_as(app, std::move(files), std::string(i18n::tr("Save image")));
}

}  // namespace folionix::ui::clipboard

/*
 * Turns a picture file the user chooses into one edit of the current document. Each pick_ function
 * launches a picker with the shared picture request and the current document's id, and its
 * callback hands the first picked path to the matching _from_file function. Those functions read
 * the file through read_picked_picture, which reports a failure itself, and pass the bytes on to
 * the editing layer. The callbacks own copies of the page numbers, ids and names, and work on the
 * AppCore they are given, so they depend on nothing from the launching call.
 */
#include "ui/window/commands/image_pickers.hpp"

#include <memory>
#include <optional>
#include <vector>

#include "edit/text/text_run.hpp"
#include "i18n/lookup.hpp"
#include "engine/session/page_objects.hpp"
#include "jobs/whole_file.hpp"
#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/callback_edit.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::pickers {

namespace {

// One picture file, in the formats the picture edits read, named once for every picker.
jobs::DialogRequest picture_request(std::string_view title) {
    // Callers pass the untranslated title; it is looked up here, so the text follows the language
    // in use when the picker opens.
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenOne;
    request.title = std::string(i18n::tr(title));
    request.filters = {{std::string(i18n::tr("Images")),
                        {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx"}}};
    return request;
}

// None without a current tab; the pickers are launched all the same and pass the empty id on.
std::optional<std::uint64_t> current_document_id(AppCore& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return std::nullopt;
    return tab->document_id;
}

}  // namespace

std::optional<PickedPicture> read_picked_picture(AppCore& app, const std::filesystem::path& path) {
    // The edit records just the last component, while the failure message shows the whole path:
    // for /tmp/cat.png the edit gets cat.png.
    const std::filesystem::path last = path.filename();
    // Regular files only, and within what the session decodes: a FIFO would never end.
    auto read = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
    if (!read) {
        app.set_status_with("Couldn't read {name}: {e}", {{"name", edit::lossy_utf8(path.string())},
                                                          {"e", read.error().to_string()}});
        return std::nullopt;
    }
    // Linux names are bytes; the edit records text, so broken sequences become U+FFFD.
    return PickedPicture{edit::lossy_utf8(last.string()),
                         std::make_shared<const std::vector<std::uint8_t>>(std::move(*read))};
}

void add_image_from_file(AppCore& app, const std::filesystem::path& path) {
    auto picture = read_picked_picture(app, path);
    // An empty result has already been reported on the status line, so returning is enough.
    if (!picture)
        return;
    editing::add_image_to_page(app, std::move(picture->file_name), std::move(picture->bytes));
}

void set_button_icon_from_file(AppCore& app, std::string field_name,
                               const std::filesystem::path& path) {
    auto picture = read_picked_picture(app, path);
    if (!picture)
        return;
    // The button keeps only the picture: the undo step names the field, not the file.
    editing::apply_edit(app, engine::EditOp{engine::EditOp::SetFieldImage{
                                 std::move(field_name), std::move(picture->bytes)}});
}

void replace_image_from_file(AppCore& app, std::uint64_t page, std::uint64_t item,
                             const std::filesystem::path& path) {
    // Page and item are the numbers captured when the picker opened, not what is current once the
    // file is picked.
    auto picture = read_picked_picture(app, path);
    if (!picture)
        return;
    editing::apply_edit(
        app, engine::EditOp{engine::EditOp::ReplaceImage{std::move(picture->file_name),
                                                         std::move(picture->bytes), page, item}});
}

void replace_image_on_page_from_file(AppCore& app, std::uint64_t page, std::uint64_t image,
                                     const std::filesystem::path& path) {
    auto picture = read_picked_picture(app, path);
    if (!picture)
        return;
    // A picture placed on the page goes through ImageAction, not ReplaceImage: image_edit joins
    // the action with the page and picture numbers. Replace takes the bytes before the name, the
    // reverse of ReplaceImage.
    engine::ImageAction replace{
        engine::ImageAction::Replace{std::move(picture->bytes), std::move(picture->file_name)}};
    editing::apply_edit(app, canvas::image_edit(std::move(replace), page, image));
}

void pick_image_to_add(AppCore& app) {
    launch_picker(app, picture_request("Choose an image"), current_document_id(app),
                  [](AppCore& target, jobs::PickedPaths paths) {
                      // front() needs at least one path, so an empty list must be caught first; it
                      // leaves the document as it is.
                      if (!paths.empty())
                          add_image_from_file(target, paths.front());
                  });
}

void pick_field_icon(AppCore& app, std::string field_name) {
    launch_picker(app, picture_request("Select Icon"), current_document_id(app),
                  [name = std::move(field_name)](AppCore& target, jobs::PickedPaths paths) mutable {
                      // The lambda owns the field name and is mutable so that the name can be
                      // moved out here. After that the captured name is spent, so the callback
                      // suits a single pick.
                      if (!paths.empty())
                          set_button_icon_from_file(target, std::move(name), paths.front());
                  });
}

void pick_item_replacement(AppCore& app, std::uint64_t page, std::uint64_t item) {
    launch_picker(app, picture_request("Replace image"), current_document_id(app),
                  [page, item](AppCore& target, jobs::PickedPaths paths) {
                      if (!paths.empty())
                          replace_image_from_file(target, page, item, paths.front());
                  });
}

void pick_image_replacement(AppCore& app, std::uint64_t page, std::uint64_t image) {
    launch_picker(app, picture_request("Replace image"), current_document_id(app),
                  [page, image](AppCore& target, jobs::PickedPaths paths) {
                      if (!paths.empty())
                          replace_image_on_page_from_file(target, page, image, paths.front());
                  });
}

}  // namespace folionix::ui::pickers

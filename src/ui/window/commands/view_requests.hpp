#pragma once

namespace folionix::engine {
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::ui {
struct AppCore;
struct ToolRecords;
}  // namespace folionix::ui

namespace folionix::ui::canvas {
struct TabView;
}  // namespace folionix::ui::canvas

namespace folionix::ui::commands {

// Carries out what the page view's overlays asked of the command layer while they were drawn:
// a push button's icon picker or script. The drawing pass calls it once its pages are drawn; the
// text recognition it offers for letters drawn as shapes is set up in the tool records.
void carry_out_requests(AppCore& app, ToolRecords& records);

// An image context menu's entry (replace, save, copy, cut, redact, link, text recognition) on the
// view's document, once, in the page view's pass of requests.
void image_request(AppCore& app, ToolRecords& records, canvas::TabView& view,
                   const engine::OpenDocument& doc);

}  // namespace folionix::ui::commands

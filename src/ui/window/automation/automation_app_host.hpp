#pragma once

#include <optional>
#include <string>

#include "ui/automation/host.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The automation methods' view of the application: state reports, commands, options, opening
// files, panels, quitting and the window's size, built from the application state.
namespace folionix::ui::control {

// One document tab as the automation state lists it.
Json tab_entry(const App& app, std::size_t tab);
// The tabs whose document is still open, in tab order.
Json tab_entries(const App& app);

// A rendered page's state text: "None", "Pending", "Ready { page: 0, width: 612, height: 792 }"
// or "Failed(...)" with the message.
std::string page_state_text(const App& app, std::uint64_t document, std::uint64_t page);

// The answer of ui.state without its "window" record, which the dispatcher adds from the toolkit.
// Reads only; every object's keys come out in byte order.
Json state_snapshot(const App& app);
// The window tests' probes (see test_probes.hpp), in the same shape, to merge into that answer.
Json probe_snapshot(const App& app);

// The reply of ui.open from what opening changed: the tab count before, and the app after.
Reply open_reply(const App& app, std::size_t tabs_before, const std::string& path);

class AppHost : public Host {
  public:
    // `remembered`, when given, keeps each state answered (for the waiting window to answer).
    AppHost(App& app, WindowCommands& commands, Json* remembered = nullptr)
        : app_(app), commands_(commands), remembered_(remembered) {}

    Json state_snapshot() override;
    Json comments() override;
    WindowMetrics window() override;
    Json list_commands() override;
    Reply run_command(std::string_view id) override;
    Reply apply_panel_op(bool reset, const Json& params) override;
    Reply set_option(std::string_view name, std::string_view value) override;
    Reply open(std::string_view path) override;
    bool request_quit() override;
    void request_inner_size(float width, float height) override;
    void request_repaint() override { commands_.repaint = true; }

  private:
    App& app_;
    WindowCommands& commands_;
    Json* remembered_;
};

}  // namespace folionix::ui::control

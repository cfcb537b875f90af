/*
 * Takes the place of the application in the dispatch tests: requests that act on it are logged as
 * text, while questions are answered from public fields that a test can set beforehand. Nothing is
 * carried out, so a test reads the effect from those fields and the replies.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/automation/host.hpp"

namespace folionix::ui::control::testing {

// Records what the methods asked of the application and answers with fixed values.
class FakeHost : public Host {
  public:
    Json snapshot = Json::object();
    WindowMetrics metrics{1280, 800, 1};
    bool unsaved = false;
    // In order of arrival, each entry a word for the call and then its arguments; plain queries
    // leave no entry.
    std::vector<std::string> calls;
    Reply option_reply = Json::object();

    Json state_snapshot() override { return snapshot; }
    Json comments() override { return Json::array(); }
    WindowMetrics window() override { return metrics; }
    Json list_commands() override { return Json{{"commands", Json::array()}}; }
    Reply run_command(std::string_view id) override {
        // Logged before the id is tested, so refused commands appear in calls too.
        calls.push_back("run " + std::string(id));
        if (id != "file.save") {
            return std::unexpected("unknown command \"" + std::string(id) + "\" (see ui.commands)");
        }
        return Json{{"ran", id}};
    }
    Reply apply_panel_op(bool reset, const Json& params) override {
        calls.push_back((reset ? "reset " : "panel ") + params.dump());
        return Json{{"docking", "ok"}};
    }
    Reply set_option(std::string_view name, std::string_view value) override {
        calls.push_back("set " + std::string(name) + "=" + std::string(value));
        return Json{{"set", name}, {"value", value}};
    }
    Reply open(std::string_view path) override {
        calls.push_back("open " + std::string(path));
        return Json{{"accepted", path}, {"pending", true}};
    }
    bool request_quit() override {
        calls.push_back("quit");
        // True means the application may close now; unsaved work makes it false.
        return !unsaved;
    }
    void request_inner_size(float width, float height) override {
        // The casts cut off fractions, so 8192.0 is logged as 8192.
        calls.push_back("size " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
    }
    // Counted apart, so that repaints do not disturb exact comparisons of calls.
    void request_repaint() override { ++repaints; }

    int repaints = 0;
};

}  // namespace folionix::ui::control::testing

/*
 * Sends automation methods by name through handle and checks both the reply and what the host was
 * asked to do. Outcomes appear here in three forms: a reply at once, a value with a number of
 * frames to wait, or a request for a screenshot. std::get throws when the form is a different one,
 * which fails the test. FakeHost takes the place of the application and logs the requests made of
 * it.
 */
#include <gtest/gtest.h>

#include "automation_fake_host.hpp"
#include "automation_replies.hpp"
#include "ui/automation/dispatch.hpp"

namespace folionix::ui::control {
namespace {

using testing::FakeHost;

// Host and input queue last as long as this object, so logged calls add up over several requests;
// a test that needs an empty log makes a new one. Params left out are null, not an empty object.
struct Dispatch {
    FakeHost host;
    InputQueue shared;
    Outcome operator()(std::string_view method, const Json& params = Json()) {
        return handle(method, params, host, shared);
    }
};

TEST(AutomationDispatch, UnknownMethodsAreCaseSensitiveAndQuoted) {
    Dispatch dispatch;
    EXPECT_EQ(error_of(dispatch("ui.Click")),
              "unknown method \"ui.Click\" (ui.state, ui.inspect, ui.click, ui.focus, "
              "ui.resize, ui.quit, ui.move, ui.drag, ui.type, ui.key, ui.command, ui.commands, "
              "ui.set, ui.open, ui.screenshot)");
    // A prefix is enough, as the list of methods follows; 27 characters reach exactly to the
    // closing quote.
    EXPECT_EQ(error_of(dispatch("say \"hi\"")).substr(0, 27), R"(unknown method "say \"hi\"")");
    // The comment list answers the window tests' probes only.
    EXPECT_EQ(error_of(dispatch("ui.comments")).substr(0, 28), R"(unknown method "ui.comments")");
    // served although not listed
    EXPECT_EQ(value_of(dispatch("ui.dock", parse(R"({"operation": "close"})")))["docking"], "ok");
    EXPECT_EQ(value_of(dispatch("ui.dock.reset"))["docking"], "ok");
    // The refused names above left no entry, and the reset shows that null params are handed on as
    // they are.
    EXPECT_EQ(dispatch.host.calls,
              (std::vector<std::string>{R"(panel {"operation":"close"})", "reset null"}));
}

TEST(AutomationDispatch, NullParamsReachEveryMethod) {
    const std::pair<const char*, const char*> errors[] = {
        {"ui.focus", "ui.focus: params must be an object"},
        {"ui.resize", "ui.resize: params must be an object"},
        {"ui.click", "ui.click: pass id, label, or x and y"},
        {"ui.move", "ui.move: x must be a finite coordinate in points"},
        {"ui.drag", "ui.drag: from must be [x, y] in points"},
        {"ui.type", "ui.type: missing string parameter text"},
        {"ui.key", "ui.key: missing string parameter key"},
        {"ui.command", "ui.command: missing string parameter id"},
        {"ui.set", "ui.set: missing parameter value"},
        {"ui.open", "ui.open: missing string parameter path"},
    };
    for (const auto& [method, text] : errors) {
        Dispatch dispatch;
        EXPECT_EQ(error_of(dispatch(method)), text) << method;
    }
    Dispatch dispatch;
    // These methods need no parameters and take null as none; the reply is tested for success, not
    // for its content.
    EXPECT_TRUE(std::get<ReplyNow>(dispatch("ui.state")).reply);
    EXPECT_TRUE(std::get<ReplyNow>(dispatch("ui.inspect")).reply);
    EXPECT_TRUE(std::get<ReplyNow>(dispatch("ui.quit")).reply);
    EXPECT_TRUE(std::get<ReplyNow>(dispatch("ui.commands")).reply);
    EXPECT_FALSE(std::get<TakeScreenshot>(dispatch("ui.screenshot")).region);
    EXPECT_FALSE(
        std::get<TakeScreenshot>(dispatch("ui.screenshot", parse(R"({"region": null})"))).region);
}

TEST(AutomationDispatch, StateAddsTheWindowRecord) {
    Dispatch dispatch;
    // The window entry of the snapshot must give way to the measured one, even when the measured
    // size is 0.
    dispatch.host.snapshot = parse(R"({"documents": [], "window": "stale"})");
    dispatch.host.metrics = {0, 0, 1.5f};
    EXPECT_EQ(value_of(dispatch("ui.state")).dump(),
              R"({"documents":[],"window":{"height":0.0,"pixels_per_point":1.5,"width":0.0}})");
}

TEST(AutomationDispatch, SetPassesTheValueText) {
    // A string goes on without its quotes, as in theme=dark; other values go on as compact JSON
    // text.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"key": "theme", "value": "dark"})", "set theme=dark"},
        {R"({"key": "zoom", "value": 150})", "set zoom=150"},
        {R"({"key": "x", "value": [1, 2]})", "set x=[1,2]"},
        {R"({"key": "x", "value": {"a": 1}})", R"(set x={"a":1})"},
        {R"({"key": "x", "value": 1.5})", "set x=1.5"},
        {R"({"key": "x", "value": true})", "set x=true"},
    };
    for (const auto& [params, call] : cases) {
        Dispatch dispatch;
        EXPECT_TRUE(std::get<ReplyNow>(dispatch("ui.set", parse(params))).reply) << params;
        EXPECT_EQ(dispatch.host.calls, std::vector<std::string>{call});
    }
    Dispatch dispatch;
    EXPECT_EQ(error_of(dispatch("ui.set", parse(R"({"key": "theme"})"))),
              "ui.set: missing parameter value");
    EXPECT_EQ(error_of(dispatch("ui.set", parse(R"({"value": 1})"))),
              "ui.set: missing string parameter key");
}

TEST(AutomationDispatch, CommandsRunOrArrangePanels) {
    Dispatch dispatch;
    EXPECT_EQ(value_of(dispatch("ui.command", parse(R"({"id": "file.save"})"))).dump(),
              R"({"ran":"file.save"})");
    EXPECT_EQ(error_of(dispatch("ui.command", parse(R"({"id": "file.nope"})"))),
              R"(unknown command "file.nope" (see ui.commands))");
    dispatch("ui.command", parse(R"({"id": "ui.dock", "params": {"operation": "open"}})"));
    dispatch("ui.command", parse(R"({"id": "ui.dock", "operation": "float"})"));
    // Entries 0 and 1 are the two runs above, since the fake logs the refused one too. A params
    // object is unwrapped before it is passed on; without one the whole request goes, id included.
    EXPECT_EQ(dispatch.host.calls[2], R"(panel {"operation":"open"})");
    EXPECT_EQ(dispatch.host.calls[3], R"(panel {"id":"ui.dock","operation":"float"})");
}

TEST(AutomationDispatch, QuitAndResize) {
    Dispatch dispatch;
    EXPECT_EQ(error_of(dispatch("ui.quit", parse(R"({"force": true})"))),
              "ui.quit: unknown parameter force");
    // The fake now declines to quit, which the reply turns into a need to confirm.
    dispatch.host.unsaved = true;
    EXPECT_EQ(value_of(dispatch("ui.quit")).dump(),
              R"({"needs_confirmation":true,"quitting":false})");
    dispatch.host.unsaved = false;
    EXPECT_EQ(value_of(dispatch("ui.quit", parse("{}"))).dump(),
              R"({"needs_confirmation":false,"quitting":true})");

    // Both limits belong to the range: 320 and 8192 are accepted. Further down, 8192.5 is not
    // rounded into it, and a width given as text is not read as a number.
    const auto resized = dispatch("ui.resize", parse(R"({"width": 320, "height": 8192})"));
    EXPECT_EQ(std::get<AfterInput>(resized).frames, 2u);
    EXPECT_EQ(std::get<AfterInput>(resized).value.dump(), R"({"requested":[320.0,8192.0]})");
    EXPECT_EQ(dispatch.host.calls.back(), "size 320x8192");
    EXPECT_EQ(error_of(dispatch("ui.resize", parse(R"({"width": "800", "height": 600})"))),
              "ui.resize: width must be between 320 and 8192 logical points");
    EXPECT_EQ(error_of(dispatch("ui.resize", parse(R"({"width": 800, "height": 8192.5})"))),
              "ui.resize: height must be between 320 and 8192 logical points");
    // Resizing is asked of the host directly and puts nothing into the input queue.
    EXPECT_TRUE(dispatch.shared.input.empty());
}

TEST(AutomationDispatch, ClickTakesCoordinatesOnlyWhenBothAreNumbers) {
    Dispatch dispatch;
    EXPECT_EQ(std::get<AfterInput>(dispatch("ui.click", parse(R"({"x": 10, "y": 20})"))).frames,
              3u);
    // A y given as text does not count, so the request falls back to id or label and has neither.
    EXPECT_EQ(error_of(dispatch("ui.click", parse(R"({"x": 10, "y": "20"})"))),
              "ui.click: pass id, label, or x and y");
}

}  // namespace
}  // namespace folionix::ui::control

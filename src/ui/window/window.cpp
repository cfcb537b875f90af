// FOLIONIX_ALONE: the X11 headers below define macros (None, Always, Status) that break any
// file compiled in the same unity batch.
#include "ui/window/window.hpp"

// Our headers come before the X11 ones, whose macros (None, Always) would rename their words.
#include "i18n/language.hpp"
#include "log/log.hpp"
#include "platform/termination_signals.hpp"
#include "render/opaque_pixels.hpp"
#include "ui/canvas/canvas_cursor.hpp"
#include "ui/canvas/canvas_response.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/theme/platform_theme.hpp"
#include "ui/theme/theme.hpp"
#include "ui/theme/wheel_speed.hpp"
#include "ui/window/app.hpp"
#include "ui/window/automation/automation_hooks.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/native/texture_sink.hpp"
#include "ui/window/widgets/icon_textures.hpp"
#include "ui/window/native/early_fonts.hpp"
#include "ui/window/native/hidden_triangles.hpp"
#include "ui/window/native/native_frame.hpp"
#include "ui/window/native/plain_draws.hpp"
#include "ui/window/native/repeated_frame.hpp"
#include "ui/window/wait/wait_frames.hpp"
#include "ui/window/native/software_adapter.hpp"
#include "ui/window/native/window_wake.hpp"
#include "ui/window/native/window_placement.hpp"
#include "ui/window/native/window_fonts.hpp"
#include "ui_services/clock_origin.hpp"

#define GL_GLEXT_PROTOTYPES
#include <algorithm>
#include <GL/gl.h>
#include <GL/glx.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_opengl3.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <fmt/format.h>


namespace folionix::ui {

namespace {

constexpr double storage_save_interval = 30.0;

// Input gathered by the GLFW callbacks between two frames.
struct Collector {
    std::vector<KeyEvent> keys;
    std::vector<DroppedItem> dropped;
    std::vector<WheelEvent> wheel;
    bool activity = false;
    bool exposed = false;  // the desktop lost what the window showed
};
Collector* collector = nullptr;
// Uploads and releases of textures: a released number can come back with other pixels.
std::uint64_t texture_changes = 0;
// The textures uploaded with every pixel of full alpha (the page images): they hide what is
// drawn under them.
OpaqueImages opaque_textures;
// Samples one texel as it is, for the draws that take one texel a pixel (OpenGL 3 only).
GLuint unfiltered_sampler = 0;
std::string last_glfw_error;

void on_error(int code, const char* text) {
    last_glfw_error = fmt::format("{} ({:#x})", text ? text : "unknown error", code);
    log::debug("folionix", "glfw: {}", last_glfw_error);
}

void on_key(GLFWwindow*, int key, int, int action, int mods) {
    if (collector == nullptr) return;
    collector->keys.push_back(
        {key, static_cast<std::uint8_t>(mods & 0xf), action != GLFW_RELEASE, false});
    collector->activity = true;
}

void on_drop(GLFWwindow*, int count, const char** paths) {
    if (collector == nullptr) return;
    for (int i = 0; i < count; ++i) collector->dropped.push_back({std::string(paths[i]), std::nullopt});
    collector->activity = true;
}

void on_scroll(GLFWwindow*, double x, double y) {
    if (collector == nullptr) return;
    collector->wheel.push_back({x, y});
    collector->activity = true;
}

void on_activity(GLFWwindow*, double, double) {
    if (collector != nullptr) collector->activity = true;
}

void on_button(GLFWwindow*, int button, int action, int mods) {
    if (collector != nullptr) collector->activity = true;
    // Linux has no separate command key: Ctrl plays its part.
    const bool ctrl = (mods & GLFW_MOD_CONTROL) != 0;
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS)
        canvas::note_primary_press({(mods & GLFW_MOD_SHIFT) != 0, ctrl, (mods & GLFW_MOD_ALT) != 0, ctrl});
}

void on_char(GLFWwindow*, unsigned int) {
    if (collector != nullptr) collector->activity = true;
}

// Stands in for the toolkit's own: a character above U+FFFF would reach it as U+FFFD.
void on_typed_character(GLFWwindow* window, unsigned int c) {
    on_char(window, c);
    canvas::queue_typed_character(ImGui::GetIO(), c);
}

void on_refresh(GLFWwindow*) {
    if (collector == nullptr) return;
    collector->activity = true;
    collector->exposed = true;
}

std::uintptr_t upload_texture(const std::uint32_t* rgba, std::uint32_t width, std::uint32_t height) {
    ++texture_changes;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    static_assert(IM_COL32_A_SHIFT == 24, "the alpha byte is each pixel's highest");
    if (rgba != nullptr && render::all_opaque(rgba, static_cast<std::size_t>(width) * height)) {
        opaque_textures.insert_or_assign(
            id, ImVec2(static_cast<float>(width), static_cast<float>(height)));
    } else {
        opaque_textures.erase(id);
    }
    return id;
}

void free_texture(std::uintptr_t id) {
    ++texture_changes;
    const GLuint name = static_cast<GLuint>(id);
    glDeleteTextures(1, &name);
    opaque_textures.erase(id);
}

// The draw mode split_plain_draws asks for, between the toolkit's draw commands.
void set_draw_mode(const ImDrawList*, const ImDrawCmd* command) {
    const DrawMode mode = draw_mode_of(*command);
    if (mode == DrawMode::Blended) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBindSampler(0, mode == DrawMode::Copied ? unfiltered_sampler : 0);
}

GLuint make_unfiltered_sampler() {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

// Mesa tells whether its renderer is accelerated; other drivers leave the name to judge by.
std::optional<bool> mesa_accelerated() {
    using Query = Bool (*)(int, unsigned int*);
    auto query = reinterpret_cast<Query>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")));
    if (query == nullptr) return std::nullopt;
    unsigned int value = 0;
    if (!query(0x8186 /* GLX_RENDERER_ACCELERATED_MESA */, &value)) return std::nullopt;
    return value != 0;
}

// GLFW copies the pixels, so the options keep their own.
void set_window_icon(GLFWwindow* window, const WindowIcon& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
        return;
    GLFWimage image{icon.width, icon.height, const_cast<unsigned char*>(icon.rgba.data())};
    glfwSetWindowIcon(window, 1, &image);
}

std::uint8_t held_modifiers(GLFWwindow* w) {
    auto down = [w](int a, int b) {
        return glfwGetKey(w, a) == GLFW_PRESS || glfwGetKey(w, b) == GLFW_PRESS;
    };
    std::uint8_t mods = 0;
    if (down(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT)) mods |= ModShift;
    if (down(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL)) mods |= ModCtrl;
    if (down(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT)) mods |= ModAlt;
    return mods;
}

// The window's hints: the OpenGL version of the back end, the names the desktop groups it by,
// and no system frame (the window draws its own; the first frame puts the system's back when the
// settings ask for it).
void set_window_hints(const WindowOptions& options) {
    glfwDefaultWindowHints();
    if (options.gpu) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    } else {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    }
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "folionix");
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
}

// The window at the size and place it last had, its OpenGL context current; the window system
// is ended again when no window could be made.
std::expected<GLFWwindow*, WindowRunError> create_window(const WindowOptions& options,
                                                         const settings::AppStorage& storage) {
    set_window_hints(options);
    int width = static_cast<int>(options.width);
    int height = static_cast<int>(options.height);
    std::optional<std::array<int, 4>> placement;
    if (auto text = storage.get(settings::kWindowKey)) placement = parse_placement(*text);
    if (placement) {
        width = std::max((*placement)[2], static_cast<int>(options.min_width));
        height = std::max((*placement)[3], static_cast<int>(options.min_height));
    }
    GLFWwindow* window = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        std::string text = last_glfw_error.empty() ? "no OpenGL context could be made" : last_glfw_error;
        glfwTerminate();
        return std::unexpected(WindowRunError{options.gpu, std::move(text)});
    }
    if (options.icon) set_window_icon(window, *options.icon);
    if (placement) glfwSetWindowPos(window, (*placement)[0], (*placement)[1]);
    glfwSetWindowSizeLimits(window, static_cast<int>(options.min_width),
                            static_cast<int>(options.min_height), GLFW_DONT_CARE, GLFW_DONT_CARE);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    return window;
}

void install_input_callbacks(GLFWwindow* window, bool drag_and_drop) {
    glfwSetKeyCallback(window, on_key);
    glfwSetScrollCallback(window, on_scroll);
    glfwSetCursorPosCallback(window, on_activity);
    glfwSetMouseButtonCallback(window, on_button);
    glfwSetCharCallback(window, on_char);
    glfwSetWindowRefreshCallback(window, on_refresh);
    if (drag_and_drop) glfwSetDropCallback(window, on_drop);
}

// OpenGL through GLX offers no list of adapters to choose from: the driver draws on the GPU that
// drives the X screen, the one the user sees. Only whether it is software is asked.
std::optional<AdapterType> drawing_adapter(bool gpu) {
    if (!gpu) return std::nullopt;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = is_software_renderer(renderer ? renderer : "", mesa_accelerated());
    log::info("folionix", "drawing on {} ({}, OpenGL)", renderer ? renderer : "an unknown renderer",
              software ? "Cpu" : "Other");
    return software ? AdapterType::Cpu : AdapterType::Other;
}

// The page pictures' and the icons' textures, in this GL context: the icons' are released
// before it ends.
void install_textures(std::optional<icons::IconTextures>& icon_textures) {
    GLint texture_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture_side);
    canvas::set_texture_hooks(
        {upload_texture, free_texture, static_cast<std::uint32_t>(std::max(texture_side, 64))});
    icon_textures.emplace(icons::icon_set(),
                          icons::IconTextureHooks{icons::rasterise_icon, upload_texture,
                                                  free_texture});
    icons::set_window_icons(&*icon_textures);
}

std::unique_ptr<App> create_app(const AppCreator& create, CreationContext& context) {
    std::unique_ptr<App> app = create(context);
    app->wake = context.wake;
    if (!app->custom_frame) app->custom_frame = std::pair<std::string, std::string>{"", "minimize,maximize,close"};
    return app;
}

// The toolkit's context exists only once the fonts are baked: its allocation counter is touched
// by every allocation of the toolkit made while a context is current, on any thread.
ImGuiIO& start_toolkit(native::EarlyFonts& early_fonts, GLFWwindow* window, bool gpu) {
    IMGUI_CHECKVERSION();
    early_fonts.create_context();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the application keeps its own storage
    io.LogFilename = nullptr;
    // Installed after ours, the toolkit's callbacks call ours in turn.
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    // Typed characters go to the toolkit through ours, which keeps those above U+FFFF.
    glfwSetCharCallback(window, on_typed_character);
    canvas::install_wide_clipboard(io);
    if (gpu) {
        ImGui_ImplOpenGL3_Init("#version 330 core");
        unfiltered_sampler = make_unfiltered_sampler();
    } else {
        ImGui_ImplOpenGL2_Init();
    }
    theme::apply(false);
    return io;
}

// While a command waits for a document script or a save, the wait frames keep the window
// answering. A wait takes seconds inside one frame: what that frame does after it (a status
// message first shown, which lasts a while) counts from its end, so the running frame's clock
// (`frame_clock`, none between frames) is set forward.
void wire_waiting(App& app, std::optional<WaitFrames>& wait_frames, double*& frame_clock) {
    app.run_waiting = [&wait_frames, &frame_clock](const WaitCard& card,
                                                   std::function<void(WaitProgress&)> work) {
        wait_frames->run(card, std::move(work));
        if (frame_clock) *frame_clock = elapsed_seconds();
    };
}

// When the next frame is drawn, and whether the last one was.
struct FramePacing {
    int frames_left = 2;
    std::optional<double> wait_for;
    bool immediate = true;
    RepeatedFrame repeated;
    HiddenTriangles hidden;
    bool kept_last = false;  // the last frame repeated the shown one and was not drawn
    // Drawing without blending or filtering takes two more programs of a software driver, made
    // on first use (a tenth of a second and more with its shader cache empty): they are first
    // used once the window has been idle, so its first pictures do not wait for them, and in a
    // picture drawn then and not shown, so neither does the frame that answers the next scroll.
    bool plain_draws = false;
};

void wait_for_events(const FramePacing& pacing) {
    if (pacing.immediate || pacing.frames_left > 0) {
        // Without a buffer swap to wait on, repeated frames are paced at 60 a second.
        native::wait_for_window_events(pacing.kept_last ? 1.0 / 60 : 0.0);
    } else if (pacing.wait_for) {
        native::wait_for_window_events(std::max(0.0, *pacing.wait_for));
    } else {
        native::wait_for_window_events(storage_save_interval);
    }
}

// What the window and the callbacks tell of this frame; the callbacks' input is taken.
FrameInput read_frame_input(GLFWwindow* window, Collector& input_collector, const App& app,
                            const ImGuiIO& io, theme::PlatformThemeWatch& platform_theme,
                            NativeFrame& native_frame) {
    FrameInput input;
    input.time = elapsed_seconds();
    input.keys = std::move(input_collector.keys);
    input.dropped = std::move(input_collector.dropped);
    input.wheel = std::move(input_collector.wheel);
    input_collector = Collector{};
    input.held_mods = held_modifiers(window);
    input.space_held = glfwGetKey(window, GLFW_KEY_SPACE) == GLFW_PRESS;
    input.focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) != 0;
    input.minimised = glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0;
    input.text_input_focused = io.WantTextInput;
    // The system's request to end (SIGTERM and its kin) is a close like the window manager's.
    const bool asked_to_end = platform::take_termination_request();
    input.close_requested = glfwWindowShouldClose(window) != 0 || asked_to_end;
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    float sx = 1, sy = 1;
    glfwGetWindowContentScale(window, &sx, &sy);
    input.native_pixels_per_point = sx;
    // Asking the desktop starts two programs; only the System mode needs its answer.
    input.platform_dark = app.settings.theme == theme::ThemeMode::System
                              ? platform_theme.poll(input.time)
                              : platform_theme.answer();
    int ww = 0, wh = 0;
    glfwGetWindowSize(window, &ww, &wh);
    input.window_height = static_cast<float>(wh);
    double cx = 0, cy = 0;
    glfwGetCursorPos(window, &cx, &cy);
    input.pointer_x = static_cast<float>(cx);
    input.pointer_y = static_cast<float>(cy);
    native_frame.read_state(window, input);
    return input;
}

void begin_toolkit_frame(ImGuiIO& io, bool gpu, const App& app, const FrameInput& input) {
    if (gpu) {
        ImGui_ImplOpenGL3_NewFrame();
    } else {
        ImGui_ImplOpenGL2_NewFrame();
    }
    // The back end makes the first font texture itself, here.
    theme::drop_uploaded_colour_pixels(*io.Fonts);
    ImGui_ImplGlfw_NewFrame();
    theme::set_toolkit_wheel_speed(io, app.theme.scroll_line_points,
                                   app.theme.applied_zoom.value_or(1.0f),
                                   (input.held_mods & ModCtrl) != 0);
    ImGui::NewFrame();
}

// The toolkit's draw lists into the back buffer, shown, or kept unshown when they repeat the
// picture on screen.
void draw_frame(GLFWwindow* window, App& app, native::WindowFonts& fonts, ImGuiIO& io,
                FramePacing& pacing, WaitFrames& wait_frames, const RunHooks& hooks, bool gpu) {
    ImGui::Render();
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window, &fw, &fh);
    const theme::Color c = theme::palette().canvas_bg;
    // Frames drawn while a script ran (within this frame) replaced the picture shown.
    if (wait_frames.take_drawn()) pacing.repeated.forget();
    if (native::glyphs_on_demand(fonts, app.theme.dark, io))
        pacing.frames_left = std::max(pacing.frames_left, 1);
    const bool same = pacing.repeated.same_as_shown(*ImGui::GetDrawData(), fw, fh,
                                                    theme::packed(c),
                                                    texture_changes + fonts.texture_changes);
    if (native::look_for_missing_glyphs(fonts, app.theme, app.control != nullptr, io, same,
                                        elapsed_seconds())) {
        // Shown once the faces are in: their reading wakes the window when it ends.
        pacing.repeated.forget();
        return;
    }
    pacing.kept_last = same && !screenshot_wanted(app.control.get()) && !hooks.before_swap;
    // The first idle frame with plain draws draws its picture without showing it (the next drawn
    // frame clears the buffer first).
    const bool first_plain = same && unfiltered_sampler != 0 && !pacing.plain_draws;
    if (first_plain) pacing.plain_draws = true;
    if (pacing.kept_last && !first_plain) return;
    pacing.hidden.drop(*ImGui::GetDrawData(), io.Fonts->TexID, io.Fonts->TexUvWhitePixel,
                       opaque_textures);
    if (pacing.plain_draws) {
        split_plain_draws(*ImGui::GetDrawData(), io.Fonts->TexID, io.Fonts->TexUvWhitePixel,
                          opaque_textures, set_draw_mode);
    }
    glViewport(0, 0, fw, fh);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (gpu) {
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    } else {
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    }
    if (pacing.kept_last) {
        glFlush();  // rasterised now, not in the next frame's time
    } else {
        read_back_screenshot(app.control.get(), fw, fh);
        if (hooks.before_swap) hooks.before_swap(app, fw, fh);
        glfwSwapBuffers(window);
    }
}

// What the frame asked of the window: its title, frame, placement and full screen.
void apply_window_commands(GLFWwindow* window, const WindowCommands& commands,
                           NativeFrame& native_frame, const WindowOptions& options) {
    if (commands.title) glfwSetWindowTitle(window, commands.title->c_str());
    if (commands.decorations) {
        glfwSetWindowAttrib(window, GLFW_DECORATED, *commands.decorations ? GLFW_TRUE : GLFW_FALSE);
    }
    native_frame.apply(window, commands, static_cast<int>(options.min_width),
                       static_cast<int>(options.min_height));
    if (commands.fullscreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        if (*commands.fullscreen && monitor != nullptr) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitor);
            glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        } else if (!*commands.fullscreen) {
            glfwSetWindowMonitor(window, nullptr, 60, 60, static_cast<int>(options.width),
                                 static_cast<int>(options.height), 0);
        }
    }
}

// The window's placement (unless minimised) and the application's state into the storage file.
void save_storage(GLFWwindow* window, App& app, settings::AppStorage& storage,
                  const WindowOptions& options, bool minimised) {
    if (!options.storage_file) return;
    if (!minimised) {
        int x = 0, y = 0, w = 0, h = 0;
        glfwGetWindowPos(window, &x, &y);
        glfwGetWindowSize(window, &w, &h);
        storage.set(settings::kWindowKey, placement_text(x, y, w, h));
    }
    app.save(storage, minimised);
    if (auto saved = storage.save(*options.storage_file); !saved) {
        log::warn("folionix", "saving {}: {}", options.storage_file->string(), saved.error());
    }
}

// How soon the next frame comes. A zoom waiting for its fonts is woken by the baker, not by
// frames spun meanwhile.
void pace_next_frame(FramePacing& pacing, const WindowCommands& commands,
                     native::WindowFonts& fonts, const App& app) {
    pacing.immediate = commands.repaint || commands.close ||
                       (fonts.zoom.needs_baking() && !fonts.baker->busy()) ||
                       app.theme.fonts_rebuild;
    pacing.wait_for = commands.repaint_after;
    if (pacing.frames_left > 0) --pacing.frames_left;
}

void shut_down_toolkit(bool gpu) {
    if (unfiltered_sampler != 0) {
        glDeleteSamplers(1, &unfiltered_sampler);
        unfiltered_sampler = 0;
    }
    if (gpu) {
        ImGui_ImplOpenGL3_Shutdown();
    } else {
        ImGui_ImplOpenGL2_Shutdown();
    }
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
}

}  // namespace

std::expected<void, WindowRunError> run_native_window(const WindowOptions& options,
                                                      const AppCreator& create,
                                                      const RunHooks& hooks) {
    native::EarlyFonts early_fonts(
        static_cast<std::uint8_t>(system_fonts::fallback_choice(i18n::current_language().tag)));
    glfwSetErrorCallback(on_error);
    if (!glfwInit()) {
        return std::unexpected(WindowRunError{false, fmt::format("the window system is not available: {}",
                                                                 last_glfw_error)});
    }
    settings::AppStorage storage;
    if (options.storage_file) storage = settings::AppStorage::load(*options.storage_file);
    const auto created = create_window(options, storage);
    if (!created) return std::unexpected(created.error());
    GLFWwindow* window = *created;

    Collector input_collector;
    collector = &input_collector;
    install_input_callbacks(window, options.drag_and_drop);
    const std::optional<AdapterType> adapter = drawing_adapter(options.gpu);
    std::optional<icons::IconTextures> icon_textures;
    install_textures(icon_textures);
    CreationContext context{options.storage_file ? &storage : nullptr, adapter,
                            native::wake_window};
    std::unique_ptr<App> app = create_app(create, context);
    ImGuiIO& io = start_toolkit(early_fonts, window, options.gpu);
    // The wait frames borrow the toolkit's renderer, so they go before the renderer does.
    std::optional<WaitFrames> wait_frames;
    wait_frames.emplace(window, options.gpu, app->control);
    ScriptWaitFrames script_wait(*wait_frames);
    ::folionix::js::set_script_wait(&script_wait);
    double* frame_clock = nullptr;
    wire_waiting(*app, wait_frames, frame_clock);

    NativeFrame native_frame;
    theme::PlatformThemeWatch platform_theme(theme::query_platform_dark);
    native::WindowFonts fonts;
    app->theme.apply_theme = [&fonts](bool dark) {
        theme::apply(dark);
        fonts.upload = true;
    };
    app->theme.zoom_control = &fonts.zoom;
    native::install_first_fonts(fonts, early_fonts, app->theme.dark);

    platform::listen_for_termination(native::wake_window);
    double last_storage_save = elapsed_seconds();
    FramePacing pacing;
    while (true) {
        wait_for_events(pacing);
        if (input_collector.activity) pacing.frames_left = 2;
        input_collector.activity = false;
        if (std::exchange(input_collector.exposed, false)) pacing.repeated.forget();
        native::refresh_fonts(fonts, app->theme, io, options.gpu);

        const auto frame_start = std::chrono::steady_clock::now();
        FrameInput input =
            read_frame_input(window, input_collector, *app, io, platform_theme, native_frame);
        frame_clock = &input.time;
        apply_synthetic_input(*app, app->control, app->control_path, input);
        begin_toolkit_frame(io, options.gpu, *app, input);
        input.toolkit_pass = static_cast<std::uint64_t>(ImGui::GetFrameCount());
        WindowCommands commands;
        app->update(input, commands);
        app->ui(input, commands);
        theme::point_at_widgets();
        draw_frame(window, *app, fonts, io, pacing, *wait_frames, hooks, options.gpu);
        apply_window_commands(window, commands, native_frame, options);

        if (hooks.after_frame) {
            hooks.after_frame(*app, std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                                  frame_start)
                                        .count());
        }
        const bool stop = hooks.stop_when && hooks.stop_when(*app);
        if ((input.close_requested && !commands.cancel_close) || stop) break;
        if (commands.close) glfwSetWindowShouldClose(window, GLFW_TRUE);
        if (input.time - last_storage_save >= storage_save_interval) {
            last_storage_save = input.time;
            save_storage(window, *app, storage, options, input.minimised);
        }
        pace_next_frame(pacing, commands, fonts, *app);
        frame_clock = nullptr;
    }
    frame_clock = nullptr;
    // A request to end from now on finds the program ending already; the window system goes below.
    platform::stop_waking_on_termination();
    // A bake under way is waited for: its allocations count in the toolkit's context.
    fonts.baker.reset();

    save_storage(window, *app, storage, options, glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0);
    // Scripts run and saves made while the application goes wait quietly: the channel goes
    // with it.
    ::folionix::js::set_script_wait(nullptr);
    app->run_waiting = nullptr;
    // Textures belong to the context: the application goes first.
    app.reset();
    wait_frames.reset();
    canvas::set_texture_hooks({});
    icons::set_window_icons(nullptr);
    icon_textures.reset();
    collector = nullptr;
    shut_down_toolkit(options.gpu);
    native::drop_atlas(std::move(fonts.window_atlas));
    canvas::forget_canvas_cursors();
    glfwDestroyWindow(window);
    glfwTerminate();
    return {};
}

}  // namespace folionix::ui

#pragma once

#include <cstdint>
#include <vector>

// Whether a wheel or touchpad movement at a page's edge turns the page. A wheel notch turns at
// once; a touchpad gesture has to travel a distance at the edge first, and one that was still
// scrolling inside the page does not turn at its end.
namespace folionix::ui::canvas {

struct WheelPageTurn {
    static constexpr std::uint8_t previous = 0;
    static constexpr std::uint8_t next = 1;
    static constexpr std::uint8_t none = 2;

    enum class Unit : std::uint8_t { Points = 0, Lines = 1, Pages = 2 };
    enum class Phase : std::uint8_t { Start = 0, Move = 1, End = 2, Cancel = 3 };

    // A touchpad gesture ended while it was fresh: the next one may continue it.
    bool gesture_open = false;
    double gesture_end_time = 0;
    double last_event_time = 0;
    double last_scroll_time = 0;
    float accumulated = 0;  // points scrolled at the edge so far
    bool blocked = false;   // no turn until the accumulation is reset
    std::uint8_t last_turn = none;
    // 0 a gesture that began fresh, 1 one that began right after the previous one ended,
    // 2 no gesture (a plain wheel).
    std::uint8_t gesture_state = 2;

    // `movement` is positive upwards. `at_edge`: the view may turn in that direction now;
    // `block_inside`: a gesture that scrolls inside the page may not turn at its end.
    // Gives previous, next or none.
    std::uint8_t feed(Unit unit, float movement, Phase phase, double time, bool at_edge,
                      bool block_inside);

    bool operator==(const WheelPageTurn&) const = default;

  private:
    void reset_accumulation();
};

// The wheel movements of the last tenth of a second.
struct WheelSamples {
    struct Sample {
        double time = 0;
        float x = 0;
        float y = 0;
        bool operator==(const Sample&) const = default;
    };
    std::vector<Sample> samples;

    void add(double time, float x, float y);
};

}  // namespace folionix::ui::canvas

// The engine clock in microseconds behind get_timer, delta_time,
// current_time, fps and randomize.
#pragma once

#include <chrono>
#include <cstdint>

namespace vintra::engine {

enum class ClockMode : uint8_t {
    Real,     // the monotonic clock (a window)
    Virtual,  // starts at the seed, a frame's worth per frame, 1 per read (headless)
};

class Clock {
public:
    void start(ClockMode mode, int64_t seed);
    // A read of the clock: get_timer, randomize.
    int64_t read();
    // Marks the start of a frame at the given room speed.
    void begin_frame(double room_speed);
    // Marks the end of a frame, for fps.
    void end_frame();

    int64_t delta_time() const { return delta_; }
    int64_t frame_time() const { return frame_time_; }
    int fps() const { return fps_; }
    double fps_real() const { return fps_real_; }
    ClockMode mode() const { return mode_; }

private:
    int64_t real_now() const;

    ClockMode mode_ = ClockMode::Virtual;
    int64_t now_ = 0;
    int64_t frame_time_ = 0;
    int64_t delta_ = 0;
    int64_t second_ = 0;
    int frames_this_second_ = 0;
    int fps_ = 0;
    double fps_real_ = 0;
    int64_t work_started_ = 0;
    std::chrono::steady_clock::time_point origin_{};
};

}  // namespace vintra::engine

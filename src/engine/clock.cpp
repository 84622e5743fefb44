/*
 * Tracks frame time in microseconds and derives the frame delta and two frame rates from it. After
 * start, begin_frame and end_frame alternate, because end_frame works from values begin_frame
 * stored. Real mode follows the steady clock; Virtual mode moves only by computed steps and reads.
 */
#include "engine/clock.h"

namespace vintra::engine {

void Clock::start(ClockMode mode, int64_t seed) {
    *this = Clock{};
    mode_ = mode;
    origin_ = std::chrono::steady_clock::now();
    now_ = seed;
    frame_time_ = mode == ClockMode::Virtual ? seed : 0;
    second_ = frame_time_ / 1000000;
}

int64_t Clock::real_now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - origin_).count();
}

int64_t Clock::read() {
    if (mode_ == ClockMode::Real) return real_now();
    // Each virtual read advances time by one microsecond, so successive reads differ.
    return now_++;
}

void Clock::begin_frame(double room_speed) {
    int64_t previous = frame_time_;
    if (mode_ == ClockMode::Virtual) {
        // A speed of 60 gives 16666, the fraction dropped; speeds below 1 count as one second.
        int64_t step = room_speed >= 1 ? static_cast<int64_t>(1000000.0 / room_speed) : 1000000;
        now_ += step;
        frame_time_ = now_;
    } else {
        frame_time_ = real_now();
    }
    delta_ = frame_time_ - previous;
    work_started_ = mode_ == ClockMode::Real ? real_now() : frame_time_;
    int64_t second = frame_time_ / 1000000;
    if (second != second_) {
        // Frames completed in the previous whole second; 0 after a gap.
        fps_ = second == second_ + 1 ? frames_this_second_ : 0;
        frames_this_second_ = 0;
        second_ = second;
    }
}

void Clock::end_frame() {
    ++frames_this_second_;
    if (mode_ == ClockMode::Real) {
        int64_t work = real_now() - work_started_;
        fps_real_ = 1000000.0 / static_cast<double>(work > 0 ? work : 1);
    } else {
        fps_real_ = delta_ > 0 ? 1000000.0 / static_cast<double>(delta_) : 0;
    }
}

}  // namespace vintra::engine

/*
 * Keeps what is held on the keyboard, mouse and gamepad, with separate flags for what went down in
 * the current frame. Events set the flags, queries read them, and end_frame clears them and
 * remembers which pad buttons were held. end_frame must therefore run after the frame's queries
 * and before the next frame's events.
 */
#include "engine/input.h"

#include <cmath>

namespace vintra::engine {
namespace {

bool key_ok(int key) { return key >= 0 && key < 256; }
bool mouse_ok(int b) { return b >= 1 && b <= 3; }
int pad_slot(int button) {
    int i = button - kPadButtonBase;
    return i >= 0 && i < kPadButtons ? i : -1;
}

}  // namespace

void Input::key_down(int key) {
    if (!key_ok(key)) return;
    // A repeated down event for a key already held is not a new press.
    if (!keys_[static_cast<size_t>(key)]) keys_pressed_[static_cast<size_t>(key)] = true;
    keys_[static_cast<size_t>(key)] = true;
}

// The pressed flag stays set, so a tap that starts and ends within one frame is still seen.
void Input::key_up(int key) {
    if (key_ok(key)) keys_[static_cast<size_t>(key)] = false;
}

void Input::mouse_down(int button) {
    if (!mouse_ok(button)) return;
    if (!mouse_[static_cast<size_t>(button)]) mouse_pressed_[static_cast<size_t>(button)] = true;
    mouse_[static_cast<size_t>(button)] = true;
}

void Input::mouse_up(int button) {
    if (mouse_ok(button)) mouse_[static_cast<size_t>(button)] = false;
}

void Input::pad_button(int button, float value) {
    int i = pad_slot(button);
    if (i < 0) return;
    // With a threshold of 0.5, going from 0.3 to 0.7 counts as a press and from 0.7 to 0.9 does
    // not.
    bool was = pad_values_[static_cast<size_t>(i)] >= threshold_;
    pad_values_[static_cast<size_t>(i)] = value;
    if (!was && value >= threshold_) pad_went_down_[static_cast<size_t>(i)] = true;
}

void Input::pad_axis(int axis, float raw) {
    int i = axis - kPadAxisBase;
    if (i >= 0 && i < kPadAxes) pad_axes_[static_cast<size_t>(i)] = raw;
}

void Input::end_frame() {
    keys_pressed_.fill(false);
    mouse_pressed_.fill(false);
    pad_went_down_.fill(false);
    // Goes through pad_held, so the buttons of a disconnected pad are remembered as not held.
    for (int i = 0; i < kPadButtons; ++i) pad_was_held_[static_cast<size_t>(i)] = pad_held(kPadButtonBase + i);
}

bool Input::key(int key) const { return key_ok(key) && keys_[static_cast<size_t>(key)]; }
bool Input::key_pressed(int key) const { return key_ok(key) && keys_pressed_[static_cast<size_t>(key)]; }
bool Input::mouse_button(int b) const { return mouse_ok(b) && mouse_[static_cast<size_t>(b)]; }
bool Input::mouse_button_pressed(int b) const { return mouse_ok(b) && mouse_pressed_[static_cast<size_t>(b)]; }

bool Input::pad_held(int button) const {
    int i = pad_slot(button);
    return pad_connected_ && i >= 0 && pad_values_[static_cast<size_t>(i)] >= threshold_;
}

// Pressed: went down in this frame, or (an analogue trigger crossing the
// threshold, or a threshold lowered) held now and not at the end of the last one.
bool Input::pad_pressed(int button) const {
    int i = pad_slot(button);
    if (i < 0 || !pad_connected_) return false;
    return pad_went_down_[static_cast<size_t>(i)] || (pad_held(button) && !pad_was_held_[static_cast<size_t>(i)]);
}

float Input::pad_axis_value(int axis) const {
    int i = axis - kPadAxisBase;
    if (!pad_connected_ || i < 0 || i >= kPadAxes) return 0;
    float r = pad_axes_[static_cast<size_t>(i)];
    float m = std::fabs(r);
    if (m <= deadzone_) return 0;
    // Rescales so that output starts at 0 at the edge of the dead zone: with 0.2, a raw 0.6 gives
    // 0.4 / 0.8 = 0.5.
    float v = (m - deadzone_) / (1 - deadzone_);
    if (v > 1) v = 1;
    return r < 0 ? -v : v;
}

}  // namespace vintra::engine

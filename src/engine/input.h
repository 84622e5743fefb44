// Input state: keyboard, mouse and gamepad 0, fed by a platform or by the
// input script, read by the game through the engine API.
#pragma once

#include <array>
#include <cstdint>

namespace vintra::engine {

// Gamepad buttons and axes, in the order of their engine constants
// (gp_face1 = 32769 ... gp_padr = 32784; gp_axislh = 32785 ... gp_axisrv = 32788).
inline constexpr int kPadButtonBase = 32769;
inline constexpr int kPadButtons = 16;
inline constexpr int kPadAxisBase = 32785;
inline constexpr int kPadAxes = 4;

class Input {
public:
    // A key or button going down is pressed for the frame in which it happened.
    void key_down(int key);
    void key_up(int key);
    void mouse_move(float gui_x, float gui_y) { mouse_x_ = gui_x; mouse_y_ = gui_y; }
    void mouse_down(int button);
    void mouse_up(int button);
    void pad_connect(bool connected) { pad_connected_ = connected; }
    // A button's analogue value, 0 to 1 (digital buttons give 0 or 1).
    void pad_button(int button, float value);
    void pad_axis(int axis, float raw);
    // Called when a frame is done: what was pressed is now only held.
    void end_frame();

    bool key(int key) const;
    bool key_pressed(int key) const;
    bool mouse_button(int button) const;
    bool mouse_button_pressed(int button) const;
    float mouse_gui_x() const { return mouse_x_; }
    float mouse_gui_y() const { return mouse_y_; }
    bool pad_held(int button) const;
    bool pad_pressed(int button) const;
    float pad_axis_value(int axis) const;
    void set_deadzone(float d) { deadzone_ = d; }
    void set_threshold(float t) { threshold_ = t; }
    void set_vibration(float left, float right) { vib_left_ = left; vib_right_ = right; }
    float vibration_left() const { return vib_left_; }
    float vibration_right() const { return vib_right_; }
    bool pad_connected() const { return pad_connected_; }

private:
    std::array<bool, 256> keys_{};
    std::array<bool, 256> keys_pressed_{};
    std::array<bool, 4> mouse_{};
    std::array<bool, 4> mouse_pressed_{};
    float mouse_x_ = 0, mouse_y_ = 0;
    bool pad_connected_ = false;
    std::array<float, kPadButtons> pad_values_{};
    std::array<bool, kPadButtons> pad_was_held_{};  // at the end of the previous frame
    std::array<bool, kPadButtons> pad_went_down_{};
    std::array<float, kPadAxes> pad_axes_{};
    float deadzone_ = 0.15f;
    float threshold_ = 0.5f;
    float vib_left_ = 0, vib_right_ = 0;
};

}  // namespace vintra::engine

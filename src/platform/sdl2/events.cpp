// Input from SDL: the keyboard, the mouse in GUI coordinates, and the first
// game controller with its rumble.
#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine_api/api.h"
#include "platform/sdl2/sdl_platform.h"

namespace vintra::sdl2 {
namespace {

// Key codes the engine has no named constant for.
constexpr int kBackspace = 8, kTab = 9, kF1 = 112;

int engine_key(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return kF1 + (k - SDLK_F1);
    switch (k) {
    case SDLK_LEFT: return vk_left;
    case SDLK_UP: return vk_up;
    case SDLK_RIGHT: return vk_right;
    case SDLK_DOWN: return vk_down;
    case SDLK_DELETE: return vk_delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk_enter;
    case SDLK_ESCAPE: return vk_escape;
    case SDLK_SPACE: return vk_space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk_shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk_control;
    case SDLK_TAB: return kTab;
    case SDLK_BACKSPACE: return kBackspace;
    default: return -1;
    }
}

int engine_mouse_button(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return mb_left;
    case SDL_BUTTON_RIGHT: return mb_right;
    case SDL_BUTTON_MIDDLE: return mb_middle;
    default: return 0;
    }
}

struct PadButton {
    SDL_GameControllerButton sdl;
    int engine;
};

constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, gp_face1},
    {SDL_CONTROLLER_BUTTON_B, gp_face2},
    {SDL_CONTROLLER_BUTTON_X, gp_face3},
    {SDL_CONTROLLER_BUTTON_Y, gp_face4},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, gp_shoulderl},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, gp_shoulderr},
    {SDL_CONTROLLER_BUTTON_BACK, gp_select},
    {SDL_CONTROLLER_BUTTON_START, gp_start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, gp_stickl},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, gp_stickr},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, gp_padu},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, gp_padd},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, gp_padl},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, gp_padr},
};

int engine_pad_button(Uint8 b) {
    for (const PadButton& p : kPadButtons)
        if (p.sdl == b) return p.engine;
    return 0;
}

// The triggers are the lower shoulder buttons, with their analogue value.
struct PadAxis {
    SDL_GameControllerAxis sdl;
    int engine;
    bool trigger;
};

constexpr PadAxis kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, gp_axislh, false},
    {SDL_CONTROLLER_AXIS_LEFTY, gp_axislv, false},
    {SDL_CONTROLLER_AXIS_RIGHTX, gp_axisrh, false},
    {SDL_CONTROLLER_AXIS_RIGHTY, gp_axisrv, false},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, gp_shoulderlb, true},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, gp_shoulderrb, true},
};

// How long one request keeps the motors running; the game renews it every frame.
constexpr Uint32 kRumbleMs = 100;

}  // namespace

void SdlPlatform::poll(int64_t frame, engine::Input& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: close_requested_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) measure_refresh();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) floor_window_size();
            // Uncovered, the window needs its bars again as well as the frame.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) resend_window_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (int k = engine_key(e.key.keysym.sym); k >= 0) {
                if (e.type == SDL_KEYDOWN) input.key_down(k);
                else input.key_up(k);
            }
            break;
        case SDL_MOUSEMOTION:
            mouse_x_ = e.motion.x;
            mouse_y_ = e.motion.y;
            mouse_seen_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouse_x_ = e.button.x;
            mouse_y_ = e.button.y;
            mouse_seen_ = true;
            // The position first: a click lands where the pointer is.
            report_mouse(input);
            if (int b = engine_mouse_button(e.button.button)) {
                if (e.type == SDL_MOUSEBUTTONDOWN) input.mouse_down(b);
                else input.mouse_up(b);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED: pad_added(e.cdevice.which, input); break;
        case SDL_CONTROLLERDEVICEREMOVED: pad_removed(e.cdevice.which, input); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != pad_id_) break;
            if (int b = engine_pad_button(e.cbutton.button))
                input.pad_button(b, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which == pad_id_) pad_axis(e.caxis.axis, e.caxis.value, input);
            break;
        default: break;
        }
    }
    // Every frame: a resized window or a new GUI size moves the pointer's GUI position.
    report_mouse(input);
}

void SdlPlatform::report_mouse(engine::Input& input) const {
    if (!mouse_seen_ || !window_) return;
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    output_size(out_w, out_h);
    if (win_w <= 0 || win_h <= 0) return;
    // Window points to drawable pixels (they differ on high-density screens), then into the frame.
    SDL_Rect r = frame_rect();
    float px = static_cast<float>(mouse_x_) * static_cast<float>(out_w) / static_cast<float>(win_w);
    float py = static_cast<float>(mouse_y_) * static_cast<float>(out_h) / static_cast<float>(win_h);
    float scale = static_cast<float>(r.w) / static_cast<float>(std::max(frame_w_, 1));
    input.mouse_move(std::floor((px - static_cast<float>(r.x)) / scale),
                     std::floor((py - static_cast<float>(r.y)) / scale));
}

// SDL announces the pads plugged in at start-up this way too; the first one is ours.
void SdlPlatform::pad_added(int device, engine::Input& input) {
    if (pad_) return;
    pad_ = SDL_GameControllerOpen(device);
    if (!pad_) return;
    pad_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    input.pad_connect(true);
    // A stick already deflected or a button already held counts at once.
    for (const PadButton& b : kPadButtons)
        input.pad_button(b.engine, SDL_GameControllerGetButton(pad_, b.sdl) ? 1.0f : 0.0f);
    for (const PadAxis& a : kPadAxes) pad_axis(a.sdl, SDL_GameControllerGetAxis(pad_, a.sdl), input);
}

void SdlPlatform::pad_removed(SDL_JoystickID id, engine::Input& input) {
    if (!pad_ || id != pad_id_) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    pad_id_ = -1;
    rumbling_ = false;
    release_pad(input);
    input.pad_connect(false);
    // Another pad still plugged in takes its place.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) pad_added(i, input);
}

// Nothing stays held from a pad that is gone.
void SdlPlatform::release_pad(engine::Input& input) const {
    for (const PadButton& b : kPadButtons) input.pad_button(b.engine, 0);
    for (const PadAxis& a : kPadAxes) {
        if (a.trigger) input.pad_button(a.engine, 0);
        else input.pad_axis(a.engine, 0);
    }
}

void SdlPlatform::pad_axis(int axis, int16_t value, engine::Input& input) const {
    for (const PadAxis& a : kPadAxes) {
        if (a.sdl != axis) continue;
        float v = std::clamp(static_cast<float>(value) / 32767.0f, a.trigger ? 0.0f : -1.0f, 1.0f);
        if (a.trigger) input.pad_button(a.engine, v);
        else input.pad_axis(a.engine, v);
        return;
    }
}

// SDL passes only changes on to the pad; asking again for the same strength
// extends the rumble, which stops by itself soon after the game stops asking.
void SdlPlatform::vibrate(float left, float right) {
    if (!pad_) return;
    auto strength = [](float s) { return static_cast<uint16_t>(std::lround(std::clamp(s, 0.0f, 1.0f) * 0xFFFF)); };
    uint16_t l = strength(left), r = strength(right);
    bool on = l != 0 || r != 0;
    if (on || rumbling_) SDL_GameControllerRumble(pad_, l, r, on ? kRumbleMs : 0);
    rumbling_ = on;
}

}  // namespace vintra::sdl2

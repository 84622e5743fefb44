// The value rules and the math built-ins.
#include "engine_api/value.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/errors.h"
#include "engine/world.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

// text() returns a reference, so values that are not strings need a string that outlives the call.
const std::string kEmpty;

// Rounds to float precision and widens again, so later arithmetic starts from what a 32-bit float
// can hold.
double single(double r) { return static_cast<double>(static_cast<float>(r)); }

}  // namespace

const std::string& Value::text() const { return is_string() ? std::get<std::string>(v_) : kEmpty; }

// Strings join only with strings. A string mixed with anything else raises an error, whose wording
// depends on which side the string is.
Value operator+(const Value& a, const Value& b) {
    if (a.is_string() && b.is_string()) return Value(a.text() + b.text());
    if (a.is_string()) engine::raise("unable to add a number to string");
    if (b.is_string()) engine::raise("unable to add a string to a number");
    return Value(a.real() + b.real());
}
Value operator-(const Value& a, const Value& b) { return Value(a.real() - b.real()); }
Value operator*(const Value& a, const Value& b) { return Value(a.real() * b.real()); }
Value operator/(const Value& a, const Value& b) { return Value(a.real() / b.real()); }
Value operator-(const Value& a) { return Value(-a.real()); }

Value& Value::operator+=(const Value& o) {
    // Two numbers are added in place; other pairs go through operator+ and get its joining and
    // errors.
    if (is_number() && o.is_number()) {
        std::get<double>(v_) += o.real();
        return *this;
    }
    return *this = *this + o;
}
Value& Value::operator-=(const Value& o) { return *this = *this - o; }
Value& Value::operator*=(const Value& o) { return *this = *this * o; }
Value& Value::operator/=(const Value& o) { return *this = *this / o; }

// No rounding to float here, unlike the comparison of two Values: 0.100000001 differs from the
// constant 0.1, yet the two are equal as Values.
bool operator==(const Value& a, double constant) {
    return a.is_number() && std::fabs(a.real() - constant) <= 1e-10;
}

bool operator==(const Value& a, const char* text) { return a.is_string() && a.text() == text; }

bool operator==(const Value& a, const Value& b) {
    if (a.is_string() || b.is_string()) return a.is_string() && b.is_string() && a.text() == b.text();
    if (a.is_undefined() || b.is_undefined()) return a.is_undefined() && b.is_undefined();
    // Both sides are rounded to float first, so 16777217 equals 16777216.
    return std::fabs(single(a.real()) - single(b.real())) <= 1e-10;
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double round(double r) { return std::nearbyint(r); }
double floor(double r) { return std::floor(r); }
double abs(double r) { return std::fabs(r); }
double sign(double r) { return r > 0 ? 1.0 : (r < 0 ? -1.0 : 0.0); }
double min(double a, double b) { return a < b ? a : b; }
double max(double a, double b) { return a > b ? a : b; }
// The smaller of hi and the larger of v and lo: hi wins when it is below lo.
double clamp(double v, double lo, double hi) { return min(hi, max(v, lo)); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Both operands are truncated before dividing, so 7.9 by 2.9 is 7 / 2, giving 3. A divisor such as
// 0.5 becomes 0 and raises the error.
double div(double a, double b, SourceLocation loc) {
    double d = std::trunc(b);
    if (d == 0) engine::raise("DoDiv :: Divide by zero", loc);
    return std::trunc(std::trunc(a) / d);
}

// Operands keep their fractions, and the result takes the sign of a: 5.5 by 2 gives 1.5, -7 by 3
// gives -1.
double mod(double a, double b, SourceLocation loc) {
    if (b == 0) engine::raise("DoMod :: Divide by zero", loc);
    return std::fmod(a, b);
}

bool is_real(const Value& v) { return v.is_number(); }

std::string string(const Value& v) {
    if (v.is_string()) return v.text();
    if (v.is_undefined()) return "undefined";
    double r = v.real();
    if (std::isnan(r)) return "NaN";
    if (std::isinf(r)) return r > 0 ? "inf" : "-inf";
    char buf[64];
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", r == 0 ? 0.0 : r);
    else
        std::snprintf(buf, sizeof buf, "%.2f", r);
    return buf;
}

int string_length(const Value& v) {
    // Counts characters, not bytes: continuation bytes of UTF-8 do not count.
    int n = 0;
    // Other kinds of value are measured by their printed form, so 2.5 counts 4.
    for (unsigned char c : string(v)) n += (c & 0xC0) != 0x80;
    return n;
}

namespace {

// A result whose fraction, counted away from zero, is below 0.0001 is cut
// back to its whole part.
float cut(double r) {
    float f = static_cast<float>(r);
    float whole = std::trunc(f);
    // Hides rounding noise: a length of 10 at 90 degrees has a cosine part near 6e-16, which
    // becomes 0. Truncating a tiny negative gives -0, hence the explicit 0.0f.
    if (std::fabs(f - whole) < 0.0001f) return whole == 0 ? 0.0f : whole;
    return f;
}

constexpr double kRad = std::numbers::pi / 180.0;

}  // namespace

float lengthdir_x(double len, double dir) {
    return cut(static_cast<double>(static_cast<float>(len)) * std::cos(static_cast<float>(dir) * kRad));
}

float lengthdir_y(double len, double dir) {
    // Negated because y grows downwards: length 10 at 90 degrees gives -10.
    return cut(-static_cast<double>(static_cast<float>(len)) * std::sin(static_cast<float>(dir) * kRad));
}

// Degrees in [0, 360), counter-clockwise on screen from straight right. From (0, 0) to (0, 10),
// atan2 gives -90, which becomes 270. Coinciding points give 0.
float point_direction(double x1, double y1, double x2, double y2) {
    double dx = single(x2) - single(x1), dy = single(y2) - single(y1);
    if (dx == 0 && dy == 0) return 0;
    double a = std::atan2(-dy, dx) / kRad;
    if (a < 0) a += 360;
    float f = static_cast<float>(a) + 0.0f;  // no -0 for a point straight right
    // An angle just under 360 can round up to 360 as a float, so it wraps to 0.
    return f >= 360.0f ? 0.0f : f;
}

float point_distance(double x1, double y1, double x2, double y2) {
    double dx = single(x2) - single(x1), dy = single(y2) - single(y1);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The signed turn from b to a, in [-180, 180). Adding 540 makes the first remainder positive, so
// the second cannot be negative. For 10 and 350: -340 + 540 = 200, less 180 gives 20. Opposite
// angles give -180.
float angle_difference(double a, double b) {
    double d = std::fmod(single(a) - single(b), 360.0);
    d = std::fmod(d + 540.0, 360.0) - 180.0;
    return static_cast<float>(d);
}

// ---- Randomness --------------------------------------------------------------

namespace {
// Dividing by 2^32 maps a 32-bit output to [0, 1). The functions below draw from the world's one
// generator, so each call shifts what later ones get.
double unit() { return static_cast<double>(engine::world().random()()) / 4294967296.0; }
}  // namespace

// Only the low 32 bits of the clock reading are used, and the seed returned is the one the
// generator received.
double randomize() {
    auto seed = static_cast<uint32_t>(engine::world().clock().read());
    engine::world().random().seed(seed);
    return seed;
}

double random_range(double lo, double hi) { return lo + unit() * (hi - lo); }

// Both ends are included, in either order, after flooring: 3.7 and 1 become 1 to 3, and a draw of
// 0.99 gives 1 + floor(2.97) = 3.
double irandom_range(double lo, double hi) {
    double a = std::floor(std::min(lo, hi)), b = std::floor(std::max(lo, hi));
    return a + std::floor(unit() * (b - a + 1));
}

Value choose(std::initializer_list<Value> options) {
    // An empty list returns before unit() is called, so it uses up no random number.
    if (options.size() == 0) return Value();
    auto i = static_cast<size_t>(unit() * static_cast<double>(options.size()));
    return *(options.begin() + static_cast<long>(std::min(i, options.size() - 1)));
}

}  // namespace vintra

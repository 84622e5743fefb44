// The value rules and the math built-ins, as tables.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/errors.h"
#include "engine_api/api.h"

namespace vintra {
namespace {

// The test is strictly above 0.5, so 0.5 itself is false. An undefined value and the text "1" are
// both false: a text is not read as a number here.
TEST(Values, TruthIsAboveOneHalf) {
    struct Case { Value v; bool truth; } cases[] = {
        {0.5, false}, {0.5000001, true}, {1, true}, {-3, false}, {Value(), false}, {Value("1"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<bool>(c.v), c.truth) << string(c.v);
}

TEST(Values, EqualityAgainstConstantsAndBetweenVariables) {
    // Against a constant: within 1e-10.
    EXPECT_TRUE(Value(45.0 + 5e-11) == 45);
    // The gap of 1e-9 is ten times the tolerance, so the two differ.
    EXPECT_FALSE(Value(45.0 + 1e-9) == 45);
    // Between variables both sides are single precision first.
    EXPECT_TRUE(Value(0.1) == Value(static_cast<double>(0.1f)));
    // The right side is a plain double and counts as a constant, so nothing is narrowed first:
    // 0.1f lies about 1.5e-9 from 0.1, outside the 1e-10 tolerance.
    EXPECT_FALSE(Value(0.1) == static_cast<double>(0.1f));
    EXPECT_TRUE(Value("ab") == Value("ab"));
    // A text and a number differ even when they print alike.
    EXPECT_FALSE(Value("1") == Value(1));
}

TEST(Values, StringOfNumbersAndTexts) {
    // Whole numbers print without decimals and others with two, so 1/3 gives "0.33"; -0.004 rounds
    // to zero but keeps its minus sign.
    struct Case { Value v; const char* text; } cases[] = {
        {0, "0"}, {25, "25"}, {-7, "-7"}, {2.5, "2.50"}, {1.0 / 3, "0.33"}, {-0.004, "-0.00"},
        {100001, "100001"}, {std::nan(""), "NaN"}, {Value("hi"), "hi"},
    };
    for (const auto& c : cases) EXPECT_EQ(string(c.v), c.text);
}

TEST(Values, RoundDivAndMod) {
    // Ties go to the even neighbour: 2.5 gives 2, while 3.5 gives 4.
    struct Case { double in, rounded; } rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.49, 0}, {1.5, 2}};
    for (const auto& c : rounds) EXPECT_EQ(round(c.in), c.rounded) << c.in;

    // div cuts both operands to integers before dividing, but mod keeps their fractions: 7.9 div
    // 2.9 is 7 / 2 = 3, while 7.9 mod 2.9 is 7.9 - 2 * 2.9 = 2.1. With a negative dividend, div
    // cuts towards zero and mod keeps the sign.
    struct Op { double a, b, div, mod; } ops[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7.9, 2.9, 3, 2.1}, {3725, 60, 62, 5}, {10.5, 4, 2, 2.5},
    };
    for (const auto& c : ops) {
        EXPECT_EQ(div(c.a, c.b), c.div) << c.a << " div " << c.b;
        EXPECT_NEAR(mod(c.a, c.b), c.mod, 1e-12) << c.a << " mod " << c.b;
    }
    EXPECT_THROW(div(1, 0.5), engine::RuntimeError);  // 0.5 cuts to 0
}

TEST(Values, TextJoinsAndTheirErrors) {
    EXPECT_EQ((Value("a") + Value("b")).text(), "ab");
    EXPECT_EQ((Value(2) + Value(3)).real(), 5);
    // The message depends on which operand comes first, so both orders are checked.
    try {
        (void)(Value("a") + Value(1));
        FAIL() << "a text plus a number must fail";
    } catch (const engine::RuntimeError& e) {
        EXPECT_STREQ(e.what(), "unable to add a number to string");
    }
    try {
        (void)(Value(1) + Value("a"));
        FAIL() << "a number plus a text must fail";
    } catch (const engine::RuntimeError& e) {
        EXPECT_STREQ(e.what(), "unable to add a string to a number");
    }
}

TEST(Geometry, LengthdirCutsTinyFractions) {
    // Only a tiny fraction just past a whole number is dropped: 2.00003 becomes 2, but 1.99997 is
    // not rounded up. Since y grows downwards, direction 90 gives y = -1.
    struct Case { double len, dir; float x, y; } cases[] = {
        {1, 0, 1, 0}, {1, 90, 0, -1}, {1, 180, -1, 0}, {1, 270, 0, 1},
        {2.5, 45, 1.7677670f, -1.7677670f}, {1, 315, 0.70710677f, 0.70710677f},
        {2.00003, 0, 2, 0}, {1.99997, 0, 1.99997f, 0}, {-2.00003, 0, -2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(lengthdir_x(c.len, c.dir), c.x) << c.len << "@" << c.dir;
        EXPECT_FLOAT_EQ(lengthdir_y(c.len, c.dir), c.y) << c.len << "@" << c.dir;
    }
    EXPECT_EQ(lengthdir_x(1, 90), 0.0f);  // exactly, not 6e-17
}

TEST(Geometry, DirectionsDistancesAndDifferences) {
    // Angles run counter-clockwise from the right with y growing downwards, so (0, -1) is 90.
    struct Dir { double h, v; float deg; } dirs[] = {
        {1, 0, 0}, {1, -1, 45}, {0, -1, 90}, {-1, -1, 135}, {-1, 0, 180}, {-1, 1, 225}, {0, 1, 270}, {1, 1, 315},
    };
    for (const auto& d : dirs) EXPECT_EQ(point_direction(0, 0, d.h, d.v), d.deg);
    EXPECT_FALSE(std::signbit(point_direction(0, 0, 1, 0)));  // 0, not -0
    // Two equal points have no direction; the result is fixed at 0.
    EXPECT_EQ(point_direction(5, 5, 5, 5), 0);
    EXPECT_FLOAT_EQ(point_distance(0, 0, 3, 4), 5);

    // The result is a - b wrapped into -180 up to, but not including, 180: 10 - 350 = -340 becomes
    // 20, and 180 - 0 becomes -180.
    struct Diff { double a, b, d; } diffs[] = {{10, 350, 20}, {350, 10, -20}, {180, 0, -180}, {0, 180, -180},
                                              {80, -80, 160}, {-22.4, -80, 57.6}, {720, 0, 0}};
    for (const auto& d : diffs) EXPECT_NEAR(angle_difference(d.a, d.b), d.d, 1e-4) << d.a << " - " << d.b;

    EXPECT_EQ(lerp(0, 10, 0.4), 4);
    EXPECT_EQ(lerp(0, 10, 1.5), 15);  // unclamped
    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp(-1, 0, 3), 0);
    EXPECT_EQ(sign(-0.1), -1);
    EXPECT_TRUE(is_real(Value(1)));
    EXPECT_FALSE(is_real(Value("1")));
    EXPECT_FALSE(is_real(Value()));
}

TEST(Geometry, RectangleInRectangle) {
    // The first rectangle is tested against 0,0 to 100,100: 1 means wholly inside, 2 a partial
    // overlap or touch, 0 apart. Covering the second rectangle is therefore 2, not 1.
    struct Case { double a[4]; int r; } cases[] = {
        {{10, 10, 20, 20}, 1},    // wholly inside
        {{-5, 10, 5, 20}, 2},     // crosses an edge
        {{-10, 10, 0, 20}, 2},    // touches the left edge from outside
        {{-10, -10, 0, 0}, 2},    // touches at a corner
        {{-10, -10, 110, 110}, 2},  // covers it
        {{-10, 10, -1, 20}, 0},   // one pixel short
        {{20, 20, 10, 10}, 1},    // corners in the other order
    };
    for (const auto& c : cases)
        EXPECT_EQ(rectangle_in_rectangle(c.a[0], c.a[1], c.a[2], c.a[3], 0, 0, 100, 100), c.r)
            << c.a[0] << "," << c.a[1] << "," << c.a[2] << "," << c.a[3];
}

}  // namespace
}  // namespace vintra

// The game's value: a number, a text, or no value (a slot never written),
// with the arithmetic and comparison rules the game's code relies on.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace vintra {

class Value {
public:
    Value() = default;
    Value(double r) : v_(r) {}
    Value(float r) : v_(static_cast<double>(r)) {}
    Value(int r) : v_(static_cast<double>(r)) {}
    Value(long r) : v_(static_cast<double>(r)) {}
    Value(long long r) : v_(static_cast<double>(r)) {}
    Value(bool b) : v_(b ? 1.0 : 0.0) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}

    bool is_number() const { return std::holds_alternative<double>(v_); }
    bool is_string() const { return std::holds_alternative<std::string>(v_); }
    bool is_undefined() const { return std::holds_alternative<std::monostate>(v_); }

    // The number held; 0 for a text or no value.
    double real() const { return is_number() ? std::get<double>(v_) : 0.0; }
    // The text held; empty for a number or no value.
    const std::string& text() const;

    // A value is true when it is a number greater than 0.5.
    explicit operator bool() const { return real() > 0.5; }

    Value& operator+=(const Value& o);
    Value& operator-=(const Value& o);
    Value& operator*=(const Value& o);
    Value& operator/=(const Value& o);

private:
    std::variant<std::monostate, double, std::string> v_;
};

// Adding two texts joins them; a text and a number is a run-time error.
Value operator+(const Value& a, const Value& b);
Value operator-(const Value& a, const Value& b);
Value operator*(const Value& a, const Value& b);
Value operator/(const Value& a, const Value& b);
Value operator-(const Value& a);

// Equality against a constant: numbers within 1e-10.
bool operator==(const Value& a, double constant);
inline bool operator==(double constant, const Value& a) { return a == constant; }
inline bool operator==(const Value& a, int constant) { return a == static_cast<double>(constant); }
bool operator==(const Value& a, const char* text);
// Equality of two variables: both sides are rounded to single precision first.
bool operator==(const Value& a, const Value& b);

inline bool operator<(const Value& a, const Value& b) { return a.real() < b.real(); }
inline bool operator>(const Value& a, const Value& b) { return a.real() > b.real(); }
inline bool operator<=(const Value& a, const Value& b) { return a.real() <= b.real(); }
inline bool operator>=(const Value& a, const Value& b) { return a.real() >= b.real(); }

// truth(v): the value's truth, for numbers that are not yet Values.
inline bool truth(double r) { return r > 0.5; }
inline bool truth(const Value& v) { return static_cast<bool>(v); }

}  // namespace vintra

#pragma once
// A JSON text read into a tree, for the machine-readable reports tools print (gcc's
// -fdiagnostics-format=json). Strict JSON only; anything else reads as nothing. Nesting is
// bounded (kMaxJsonDepth), so that no line a program prints can exhaust the stack.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum {

inline constexpr int kMaxJsonDepth = 64;

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;               // a String, as UTF-8
    std::vector<JsonValue> items;   // the elements of an Array, the values of an Object
    std::vector<std::string> keys;  // the names of an Object's members, beside items

    // The value of the first member called name, or nullptr (also for a non-Object).
    const JsonValue* Member(std::string_view name) const;
    // A member's text or number; empty or nothing when it is missing or of another kind.
    std::string_view TextOf(std::string_view name) const;
    std::optional<double> NumberOf(std::string_view name) const;
};

// The whole of text as one value (blanks around it allowed), or nothing.
std::optional<JsonValue> ReadJson(std::string_view text);

}  // namespace lum

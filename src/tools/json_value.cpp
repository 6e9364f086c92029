/*
 * Parses JSON by recursive descent into a tree of JsonValue and offers lookups that tolerate
 * missing members. ReadJson runs one JsonReader over the text; its methods share the position m_at
 * and move it forward as they accept input. A failure at any level is passed up as false, and
 * ReadWhole then drops the partly filled tree. An object is stored as two parallel vectors, where
 * keys[i] names items[i], and Member relies on that.
 */
#include "tools/json_value.h"

#include <charconv>
#include <cstdint>

#include "text/utf8.h"

namespace lum {
namespace {

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    std::optional<JsonValue> ReadWhole() {
        JsonValue value;
        if (!ReadValue(value, 0))
            return std::nullopt;
        SkipBlanks();
        // Only blanks may follow the value: "[1] x" is refused.
        if (m_at != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    void SkipBlanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    // Blanks are skipped even when the character does not match, which is harmless between tokens
    // but rules out its use inside a string.
    bool Take(char c) {
        SkipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool TakeWord(std::string_view word) {
        // substr shortens itself at the end of the text, so a cut-off "tru" simply compares
        // unequal. What follows the word is left to the caller: in "truex" the 'x' is refused
        // there.
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    bool ReadValue(JsonValue& value, int depth) {
        // Limits the recursion, so that a long run of '[' fails here instead of exhausting the
        // stack.
        if (depth >= kMaxJsonDepth)
            return false;
        SkipBlanks();
        if (m_at >= m_text.size())
            return false;
        switch (m_text[m_at]) {
        case '{': value.kind = JsonValue::Kind::Object; return ReadObject(value, depth);
        case '[': value.kind = JsonValue::Kind::Array; return ReadArray(value, depth);
        case '"': value.kind = JsonValue::Kind::String; return ReadString(value.text);
        case 't':
            value.kind = JsonValue::Kind::Bool;
            value.boolean = true;
            return TakeWord("true");
        case 'f': value.kind = JsonValue::Kind::Bool; return TakeWord("false");
        // null leaves the kind, and false above leaves the boolean, as a new JsonValue has them;
        // callers therefore pass a fresh value.
        case 'n': return TakeWord("null");
        default: value.kind = JsonValue::Kind::Number; return ReadNumber(value.number);
        }
    }

    bool ReadArray(JsonValue& value, int depth) {
        ++m_at;
        // The empty array is settled before the loop, since after a comma a value is required:
        // "[1,]" fails when ReadValue meets the ']'.
        if (Take(']'))
            return true;
        do {
            value.items.emplace_back();
            // The reference to back() stays valid during the recursion, which adds only to the new
            // item's own vectors.
            if (!ReadValue(value.items.back(), depth + 1))
                return false;
        } while (Take(','));
        return Take(']');
    }

    bool ReadObject(JsonValue& value, int depth) {
        ++m_at;
        if (Take('}'))
            return true;
        do {
            SkipBlanks();
            value.keys.emplace_back();
            // The quote is tested here because ReadString steps over its first byte without
            // looking. Repeated keys are all kept, and Member finds the first.
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !ReadString(value.keys.back()) || !Take(':'))
                return false;
            value.items.emplace_back();
            if (!ReadValue(value.items.back(), depth + 1))
                return false;
        } while (Take(','));
        return Take('}');
    }

    bool ReadHex4(std::uint32_t& code) {
        // Checked once for all four digits, so the loop needs no test of its own.
        if (m_at + 4 > m_text.size())
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // After "\u": one code unit, or a surrogate pair of two.
    bool ReadEscapedCode(std::string& out) {
        std::uint32_t code = 0;
        if (!ReadHex4(code))
            return false;
        // The second half of a surrogate pair cannot stand alone or come first.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!TakeWord("\\u") || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        utf8::Append(out, static_cast<char32_t>(code));
        return true;
    }

    bool ReadString(std::string& out) {
        ++m_at;  // the opening quote
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            // JSON wants control characters escaped. Without the cast, bytes from 0x80 up would be
            // negative where char is signed, and UTF-8 text would be refused.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            switch (m_text[m_at++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                if (!ReadEscapedCode(out))
                    return false;
                break;
            default: return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    bool ReadNumber(double& number) {
        const char* first = m_text.data() + m_at;
        const char* last = m_text.data() + m_text.size();
        // JSON has no leading '+', no leading zeros and no bare '.'; from_chars would take some.
        const char* digits = first != last && *first == '-' ? first + 1 : first;
        if (digits == last || *digits < '0' || *digits > '9')
            return false;
        // Refuses "012" but lets "0" and "0.5" pass.
        if (*digits == '0' && digits + 1 != last && digits[1] >= '0' && digits[1] <= '9')
            return false;
        // Does not depend on the locale's decimal point. A number out of range, such as 1e999, is
        // an error and fails the whole text.
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc())
            return false;
        // Moves past what was read only; in "1.5x" the 'x' remains and the caller refuses it.
        m_at += static_cast<std::size_t>(end - first);
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

// The pointer leads into this value's items and is valid only while they are unchanged.
const JsonValue* JsonValue::Member(std::string_view name) const {
    if (kind != Kind::Object)
        return nullptr;
    for (std::size_t i = 0; i < keys.size() && i < items.size(); ++i)
        if (keys[i] == name)
            return &items[i];
    return nullptr;
}

// A missing member, one of another kind and an empty string all look the same to the caller. The
// view refers to the member's own text, so the tree must outlive it.
std::string_view JsonValue::TextOf(std::string_view name) const {
    const JsonValue* member = Member(name);
    return member && member->kind == Kind::String ? std::string_view(member->text) : std::string_view();
}

std::optional<double> JsonValue::NumberOf(std::string_view name) const {
    const JsonValue* member = Member(name);
    if (!member || member->kind != Kind::Number)
        return std::nullopt;
    return member->number;
}

std::optional<JsonValue> ReadJson(std::string_view text) { return JsonReader(text).ReadWhole(); }

}  // namespace lum

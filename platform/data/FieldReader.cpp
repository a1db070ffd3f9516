/*
 * Turns one parsed JSON node into the typed values that field decoders ask for. Element and Member
 * step down the tree, each extending the JSON pointer path and handing on the same error and note
 * sinks, so a failure deep in a value is reported with its full position. The Read calls check the
 * node's type before converting and send mismatches through Fail. A reader only points at its
 * node, error string and notes, so these must outlive it.
 */
#include "platform/data/FieldReader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/data/JsonLimits.h"

namespace {

using Json = nlohmann::ordered_json;

// The cast is valid only for a pointer made from an ordered_json node; the type is erased so that
// the header needs no JSON library.
const Json& J(const void* value) { return *static_cast<const Json*>(value); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length check comes first so that each step of two finds a full pair of digits. "#ff8000"
// fills three channels with 1, 128/255 and 0, and alpha keeps its default of 1.
bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

bool FieldReader::IsNull() const { return J(value_).is_null(); }
bool FieldReader::IsArray() const { return J(value_).is_array(); }
bool FieldReader::IsString() const { return J(value_).is_string(); }
bool FieldReader::IsNumber() const { return J(value_).is_number(); }
size_t FieldReader::Size() const { return J(value_).is_array() ? J(value_).size() : 0; }

FieldReader FieldReader::Element(size_t index) const {
    FieldReader element(&J(value_).at(index), path_ + "/" + std::to_string(index), error_, notes_);
    // The constructor starts this flag at false, so it is copied by hand; otherwise references
    // inside a list would lose the permission given to the whole field.
    element.missingAllowed_ = missingAllowed_;
    return element;
}

bool FieldReader::IsObject() const { return J(value_).is_object(); }

std::vector<std::string> FieldReader::Keys() const {
    std::vector<std::string> keys;
    if (!J(value_).is_object()) return keys;
    for (const auto& item : J(value_).items()) keys.push_back(item.key());
    return keys;
}

FieldReader FieldReader::Member(const std::string& key) const {
    // The path is a JSON pointer: "~" is written "~0" and "/" is written "~1".
    std::string escaped;
    // Escaping goes one character at a time, so the "~" of an inserted "~1" is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    FieldReader member(&J(value_).at(key), path_ + "/" + escaped, error_, notes_);
    member.missingAllowed_ = missingAllowed_;
    return member;
}

void FieldReader::Note(std::string_view message) const {
    std::string line = (path_.empty() ? std::string("/") : path_) + ": " + std::string(message);
    if (notes_) {
        notes_->push_back(std::move(line));
    } else {
        Log::Warning(line);
    }
}

FieldReader FieldReader::AllowingMissing() const {
    FieldReader copy = *this;
    copy.missingAllowed_ = true;
    return copy;
}

// Only the first failure is kept, so a later message from an outer decoder cannot replace the more
// precise inner one.
bool FieldReader::Fail(std::string_view message) const {
    // A key or value of the file may be any length: the line shows its start.
    if (error_ && error_->empty())
        *error_ = json_limits::Shown((path_.empty() ? std::string("/") : path_) + ": " + std::string(message), 400);
    return false;
}

bool FieldReader::ReadBool(bool& out) const {
    if (!J(value_).is_boolean()) return Fail("expected true or false");
    out = J(value_).get<bool>();
    return true;
}

bool FieldReader::ReadInteger(int64_t& out) const {
    const Json& v = J(value_);
    // Unsigned is tested first because the library also counts unsigned values as integers, and
    // reading one above INT64_MAX as signed would wrap to a negative number.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return Fail("number out of range");
        out = static_cast<int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 is a whole number; 1e300 is not one we can hold.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e18) {
            // The 9.0e18 bound lies below 2^63 (about 9.22e18), so this cast cannot overflow.
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    return Fail("expected a whole number");
}

bool FieldReader::ReadNumber(double& out) const {
    const Json& v = J(value_);
    if (!v.is_number()) return Fail("expected a number");
    out = v.get<double>();
    return true;
}

bool FieldReader::ReadString(std::string& out) const {
    if (!J(value_).is_string()) return Fail("expected a string");
    out = J(value_).get<std::string>();
    return true;
}

bool FieldReader::ReadFloats(float* out, int count) const {
    const Json& v = J(value_);
    const auto expected = [&] { return Fail("expected " + std::to_string(count) + " numbers"); };
    if (!v.is_array() || v.size() != static_cast<size_t>(count)) return expected();
    for (int i = 0; i < count; ++i) {
        const Json& item = v[static_cast<size_t>(i)];
        if (!item.is_number()) return expected();
        const double d = item.get<double>();
        // Checked after narrowing: 1e39 is finite as a double but infinite as a float. Elements
        // before the bad one are already in out.
        if (!std::isfinite(static_cast<float>(d))) return Fail("number out of range");
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool FieldReader::ReadColor(Color& out) const {
    const Json& v = J(value_);
    if (v.is_string()) {
        if (ParseHexColor(v.get_ref<const std::string&>(), out)) return true;
        return Fail("expected a colour");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Three numbers leave alpha at 1; the channels are gathered here so that out stays
        // unchanged if a later one is refused.
        float channels[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return Fail("expected a colour");
            const double d = v[i].get<double>();
            if (!std::isfinite(static_cast<float>(d))) return Fail("expected a colour");
            channels[i] = static_cast<float>(d);
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    return Fail("expected a colour");
}

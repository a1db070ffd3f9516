#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

/// One value of a template file as a field decoder sees it. The template loader
/// makes these; a decoder asks for the shape it wants, and a mismatch records
/// what was expected together with where in the file the value sits, so the
/// loader can report "File.json: /children/2/components/Image/color: expected a colour".
///
/// Every reading call returns false on a mismatch (and has recorded the error).
class FieldReader {
public:
    /// `value` is the loader's own JSON node; `error` receives the first failure;
    /// `notes` (when given) collects what was taken in with a stand-in.
    FieldReader(const void* value, std::string path, std::string* error, std::vector<std::string>* notes = nullptr)
        : value_(value), path_(std::move(path)), error_(error), notes_(notes) {}

    /// Where the value sits in its file, as a JSON pointer ("/components/Image/color").
    const std::string& path() const { return path_; }

    bool IsNull() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    /// Number of elements of an array (0 for anything else).
    size_t Size() const;
    /// Element `index` of an array.
    FieldReader Element(size_t index) const;
    bool IsObject() const;
    /// Keys of an object in file order (none for anything else).
    std::vector<std::string> Keys() const;
    /// The value of `key` in an object (the key must be one of Keys()).
    FieldReader Member(const std::string& key) const;

    bool ReadBool(bool& out) const;
    /// A whole number (a number with a fraction is refused).
    bool ReadInteger(int64_t& out) const;
    bool ReadNumber(double& out) const;
    bool ReadString(std::string& out) const;
    /// An array of exactly `count` numbers.
    bool ReadFloats(float* out, int count) const;
    /// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with channels 0..1.
    bool ReadColor(Color& out) const;

    /// Records `message` for this value; always returns false.
    bool Fail(std::string_view message) const;
    /// Records a note on this value that does not refuse it ("no Material at 'X'; a
    /// placeholder stands in"): to the notes when given, else straight to the log.
    void Note(std::string_view message) const;

    /// A reader of the same value whose references may find nothing: they are left
    /// empty with a note instead of refusing the template (optional content such as
    /// car models that the game replaces with a stand-in).
    FieldReader AllowingMissing() const;
    bool missingAllowed() const { return missingAllowed_; }

private:
    const void* value_;
    std::string path_;
    std::string* error_;
    std::vector<std::string>* notes_ = nullptr;
    bool missingAllowed_ = false;
};

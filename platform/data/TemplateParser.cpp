// Reading template files: JSON text into a checked TemplateNode tree.
#include <algorithm>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/JsonLimits.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"

namespace {

using Json = JsonDocument;

// Deeper hierarchies than this are refused rather than risking the stack.
constexpr int kMaxDepth = 128;
// The longest error line a template's own text can make.
constexpr size_t kShownError = 400;

// Keeps a key with a slash in it as a single step of the path: "a/b~c" becomes "a~1b~0c". Each
// character is looked at once, so the "~" an escape writes is not escaped again.
std::string Escape(std::string_view key) {
    // JSON pointer escaping: "~" is "~0" and "/" is "~1".
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Each step of a path adds "/" and a key, so the root's own place is the empty string. It is shown
// as "/" so that a message still has a place before its colon.
std::string Show(const std::string& where) { return where.empty() ? "/" : where; }

// A component's values are applied in the order its class lists its fields, so
// that a setter sees the values it depends on (a slider's range before its value).
void SortFields(const ComponentType& type, TemplateComponent& component) {
    // The field's index in the class's list, by pointer subtraction. This holds only while each
    // fieldSpec points into the fields() of this same type.
    const auto place = [&](const TemplateComponent::Field& f) { return f.fieldSpec - type.fields().data(); };
    std::stable_sort(component.fields.begin(), component.fields.end(),
                     [&](const auto& a, const auto& b) { return place(a) < place(b); });
}

// Walks the JSON recursively and fills the caller's nodes in place. Each method returns false at
// the first failure and its callers pass that straight up, so the output may then be half filled
// and has to be thrown away, as Parse does.
class Parser {
public:
    // Holds the first failure only. The field readers are given its address and write to it
    // directly, while the parser's own checks go through Fail.
    std::string error;
    /// Values taken in with a stand-in (a missing paint), logged once the template has loaded.
    std::vector<std::string> notes;

    // Reads one object and, through "children", everything below it. Keys that are absent leave
    // the defaults of TemplateNode. The root has depth 0 and each level adds one, so depth 128 is
    // still read and 129 is refused.
    bool Node(const Json& j, const std::string& where, int depth, TemplateNode& out) {
        out.where = where;
        if (!j.is_object()) return Fail(where, "expected an object");
        if (depth > kMaxDepth) return Fail(where, "objects nested too deeply");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + Escape(key);
            if (key == "name") {
                if (!String(value, at, out.name)) return false;
            } else if (key == "tag") {
                if (!String(value, at, out.tag)) return false;
            } else if (key == "layer") {
                // The type is tested first, so get is only called on an integer: 3.0 and "3" are
                // both refused. The range is tested in 64 bits, before the value is narrowed to
                // int, so 4294967301 cannot pass as layer 5.
                if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 31)
                    return Fail(at, "expected a layer number from 0 to 31");
                out.layer = value.get<int>();
            } else if (key == "active") {
                if (!FieldReader(&value, at, &error).ReadBool(out.active)) return false;
            } else if (key == "position") {
                // Three floats are written starting at x, which relies on x, y and z lying next to
                // each other in Vec3. Rotation and scale are read the same way.
                if (!FieldReader(&value, at, &error).ReadFloats(&out.position.x, 3)) return false;
            } else if (key == "rotation") {
                if (!FieldReader(&value, at, &error).ReadFloats(&out.rotation.x, 3)) return false;
            } else if (key == "scale") {
                if (!FieldReader(&value, at, &error).ReadFloats(&out.scale.x, 3)) return false;
            } else if (key == "rect") {
                // The rectangle is created before its keys are read, so an empty "rect": {} still
                // makes a UI object, with the defaults of TemplateRect.
                if (!Rect(value, at, out.rect.emplace())) return false;
            } else if (key == "components") {
                if (!Components(value, at, out)) return false;
            } else if (key == "children") {
                if (!value.is_array()) return Fail(at, "expected an array of objects");
                // Sized once, before the recursion: each call fills children[i] through a
                // reference, which growing the vector meanwhile would leave dangling.
                out.children.resize(value.size());
                for (size_t i = 0; i < value.size(); ++i) {
                    if (!Node(value[i], at + "/" + std::to_string(i), depth + 1, out.children[i])) return false;
                }
            } else {
                // A misspelt key fails the whole template instead of quietly leaving a default in
                // place.
                return Fail(at, "unknown key '" + key + "'");
            }
        }
        return true;
    }

    // Reads each value through the read function of its field's spec and keeps the result beside
    // that spec. With skipTypeKey, "type" is passed over, because in the array form it names the
    // class and is not a field.
    bool Fields(const ComponentType& type, const Json& j, const std::string& where, bool skipTypeKey,
                TemplateComponent& out) {
        for (const auto& [key, value] : j.items()) {
            if (skipTypeKey && key == "type") continue;
            const std::string at = where + "/" + Escape(key);
            const FieldSpec* fieldSpec = type.FindField(key);
            if (!fieldSpec) return Fail(at, "unknown field '" + key + "' of " + type.name());
            auto parsed = fieldSpec->read(FieldReader(&value, at, &error, &notes));
            if (!parsed) {
                // A reader may fail without leaving a message. A general one is set then, so the
                // log line always has a reason and a place.
                if (error.empty()) Fail(at, "unreadable value");
                return false;
            }
            out.fields.push_back({fieldSpec, std::move(parsed), at});
        }
        // Sorted once all values are in, so the order of the keys in the file has no effect on the
        // order of applying.
        SortFields(type, out);
        return true;
    }

    // Returns false so that a caller can report and leave in one statement. A later message does
    // not replace an earlier one, so the innermost cause survives while the failure travels up.
    bool Fail(const std::string& where, const std::string& message) {
        // A key or value of the file may be any length: the line shows its start.
        if (error.empty()) error = json_limits::Shown(Show(where) + ": " + message, kShownError);
        return false;
    }

private:
    bool Rect(const Json& j, const std::string& where, TemplateRect& out) {
        if (!j.is_object()) return Fail(where, "expected an object with the rectangle's anchors, pivot and size");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + Escape(key);
            // Picks the vector the key names; nullptr marks a key that is none of the five and is
            // refused below.
            Vec2* target = key == "anchorMin"          ? &out.anchorMin
                           : key == "anchorMax"        ? &out.anchorMax
                           : key == "pivot"            ? &out.pivot
                           : key == "anchoredPosition" ? &out.anchoredPosition
                           : key == "sizeDelta"        ? &out.sizeDelta
                                                       : nullptr;
            if (!target) return Fail(at, "unknown key '" + key + "' of rect");
            if (!FieldReader(&value, at, &error).ReadFloats(&target->x, 2)) return false;
        }
        return true;
    }

    bool String(const Json& value, const std::string& at, std::string& out) {
        return FieldReader(&value, at, &error).ReadString(out);
    }

    // Returns nullptr with the error already set, so callers only need to return false.
    const ComponentType* Type(const std::string& typeName, const std::string& at) {
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) Fail(at, "unknown component type '" + typeName + "'");
        return type;
    }

    bool Components(const Json& value, const std::string& where, TemplateNode& out) {
        if (value.is_object()) {
            for (const auto& [typeName, fields] : value.items()) {
                const std::string at = where + "/" + Escape(typeName);
                const ComponentType* type = Type(typeName, at);
                if (!type) return false;
                // Null counts as no values: "UIShop": null adds the component with nothing set on
                // it, just as {} does.
                if (!fields.is_object() && !fields.is_null()) return Fail(at, "expected an object of field values");
                TemplateComponent& component = out.components.emplace_back();
                component.type = type;
                component.where = at;
                if (fields.is_object() && !Fields(*type, fields, at, false, component)) return false;
            }
            return true;
        }
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = where + "/" + std::to_string(i);
                const Json& entry = value[i];
                // The order matters: a const JSON object must not be indexed with a key it lacks,
                // so contains comes before entry["type"], and the string test comes before get
                // below.
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    return Fail(at, "expected an object with its component class in \"type\"");
                const ComponentType* type = Type(entry["type"].get<std::string>(), at + "/type");
                if (!type) return false;
                TemplateComponent& component = out.components.emplace_back();
                component.type = type;
                component.where = at;
                if (!Fields(*type, entry, at, true, component)) return false;
            }
            return true;
        }
        return Fail(where, "expected an object of components");
    }
};

// Files whose load is under way: a template that refers back to one of them would never finish.
std::vector<std::string>& LoadsInProgress() {
    // One list for all calls, so a load started from inside another load sees the files above it.
    static std::vector<std::string> files;
    return files;
}


}  // namespace

// Builds the tree first and checks its references after, when all of it is there to be walked.
// Either failure logs one line and returns nullptr, so a caller never receives a half-read
// template. Notes are logged only once both steps have passed.
std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& source) {
    Json j;
    if (!ParseJsonDocument(text, source, j)) return nullptr;
    auto result = std::make_shared<Template>();
    result->source = source;
    // Only for an object: any other root is left for Node to refuse with its own message.
    if (j.is_object() && !j.contains("name")) {
        // An unnamed root takes the file's name, as a designer would expect of a copy.
        result->root.name = Resources::StemOf(source, kFileExtension);
    }
    Parser parser;
    std::string referenceError;
    if (!parser.Node(j, "", 0, result->root)) {
        Log::Error(source + ": " + parser.error);
        return nullptr;
    }
    if (!result->CheckReferences(referenceError)) {
        Log::Error(source + ": " + referenceError);
        return nullptr;
    }
    for (const std::string& note : parser.notes) Log::Warning(source + ": " + note);
    return result;
}

std::shared_ptr<Template> Template::LoadFromFile(const std::string& file) {
    const std::string shown = Resources::ShownName(file);
    auto& inProgress = LoadsInProgress();
    // If A refers to B and B back to A, the list holds A and B when A is asked for again, and that
    // inner load fails here instead of recursing forever. Names are compared as exact strings.
    if (std::find(inProgress.begin(), inProgress.end(), file) != inProgress.end()) {
        Log::Error(shown + ": refers back to itself through its template references");
        return nullptr;
    }
    std::string text;
    if (!Resources::ReadFile(file, text)) {
        Log::Error(shown + ": cannot be read");
        return nullptr;
    }
    // Added only after the file has been read, so the early returns above leave no entry behind.
    // Nested loads add and remove theirs in between, so pop_back takes off this file's own entry,
    // whether Parse succeeded or not.
    inProgress.push_back(file);
    auto result = Parse(text, shown);
    inProgress.pop_back();
    return result;
}

// The name, the JSON and the value are all checked before `fields` is touched, so a failed call
// leaves the component as it was.
bool TemplateComponent::SetField(std::string_view fieldName, std::string_view json) {
    const std::string typeName = type ? type->name() : "?";
    const FieldSpec* fieldSpec = type ? type->FindField(fieldName) : nullptr;
    const std::string at = where + "/" + Escape(fieldName);
    if (!fieldSpec) {
        Log::Error(Show(at) + ": unknown field '" + std::string(fieldName) + "' of " + typeName);
        return false;
    }
    Json j;
    // Nesting is measured before parsing. Text that is too deep gets the same discarded value that
    // the parser, told not to throw, returns for malformed text, so one test below covers both.
    if (json_limits::FindTooDeep(json) == std::string_view::npos)
        j = Json::parse(json.begin(), json.end(), nullptr, false);
    else
        j = Json(Json::value_t::discarded);
    if (j.is_discarded()) {
        Log::Error(Show(at) + ": malformed JSON value");
        return false;
    }
    std::string error;
    auto parsed = fieldSpec->read(FieldReader(&j, at, &error));
    if (!parsed) {
        Log::Error(error.empty() ? Show(at) + ": unreadable value" : error);
        return false;
    }
    // A replaced value keeps its position, so only a newly added field calls for sorting again.
    // `type` cannot be null there, since a spec was found through it.
    auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.fieldSpec == fieldSpec; });
    if (it != fields.end()) {
        it->value = std::move(parsed);
    } else {
        fields.push_back({fieldSpec, std::move(parsed), at});
        SortFields(*type, *this);
    }
    return true;
}

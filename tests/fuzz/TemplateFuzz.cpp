// Feeds arbitrary bytes to the template loader and copies whatever it accepts.
// Nothing may crash, leak or read out of bounds, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"

namespace {

enum class Kind { A, B };

// Covers many field types, from plain numbers to nested lists, object references and shared
// assets, so that a template naming this component can reach their readers.
struct FuzzProp : Component {
    int count = 0;
    // Holds at most 255, so a number such as 300 that fits `count` does not fit here.
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    bool on = false;
    std::string label;
    Vec2 size{0.0f};
    Vec3 offset{0.0f};
    Color tint{0.0f};
    Kind kind = Kind::A;
    std::vector<int> list;
    std::vector<std::vector<Vec3>> paths;
    Ref<GameObject> target;
    Ref<FuzzProp> buddy;
    std::vector<Ref<FuzzProp>> buddies;
    std::shared_ptr<Template> prefab;
    std::shared_ptr<TextAsset> text;
};

}  // namespace

// The quoted names are the keys a template uses. A member left out of this list would never
// receive fuzzed values.
GAME_COMPONENT(FuzzProp, field("count", &FuzzProp::count), field("small", &FuzzProp::small),
               field("speed", &FuzzProp::speed), field("precise", &FuzzProp::precise), field("on", &FuzzProp::on),
               field("label", &FuzzProp::label), field("size", &FuzzProp::size), field("offset", &FuzzProp::offset),
               field("tint", &FuzzProp::tint), field("kind", &FuzzProp::kind), field("list", &FuzzProp::list),
               field("paths", &FuzzProp::paths), field("target", &FuzzProp::target), field("buddy", &FuzzProp::buddy),
               field("buddies", &FuzzProp::buddies), field("prefab", &FuzzProp::prefab), field("text", &FuzzProp::text));

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and shared by all later ones. It is never deleted, so no engine
    // teardown runs at exit.
    static Engine* engine = [] {
        Log::SetConsoleLevel(LogLevel::Off);
        // No files: references to other templates and texts simply find nothing.
        Resources::SetRoot("/nonexistent-fuzz-assets");
        return new Engine();
    }();
    auto tpl = Template::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.json");
    // Parsing takes input of any size, but only templates of up to 4096 objects are copied, which
    // bounds the work and memory spent on one input.
    if (tpl && tpl->root.CountObjects() <= 4096) {
        if (GameObject* copy = tpl->Instantiate(nullptr, true)) GameObject::Destroy(copy);
        // Lets the destruction requested above take effect; otherwise copies would pile up in the
        // shared engine from input to input.
        engine->Tick(0.02);
    }
    return 0;
}

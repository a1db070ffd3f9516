#include "platform/render/Material.h"

std::shared_ptr<Material> Material::Make(const Color& color, ShadingMode mode, std::string name) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->mode = mode;
    m->name = std::move(name);
    return m;
}

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/EnumNames.h"
#include "platform/base/Math.h"

class Texture;

/// How a surface is shaded.
enum class ShadingMode {
    Lit,          ///< directional light, ambient and sky/ground hemisphere, then fog
    Unlit,        ///< colour x texture x vertex colour, then fog
    Transparent,  ///< unlit and alpha-blended, drawn after the opaque surfaces, far to near
};

GAME_ENUM(ShadingMode, {"Lit", ShadingMode::Lit}, {"Unlit", ShadingMode::Unlit},
          {"Transparent", ShadingMode::Transparent});

/// The look of a surface. Shared between renderers (cars of one paint share it);
/// a renderer takes another material at run time by swapping its pointer.
///
/// A material file "Materials/Red" is Materials/Red.mat.json, an object with any of
/// the fields below (see MaterialField.h), e.g.
///     { "color": "#e8322a", "mode": "Lit", "mainTexture": "Textures/Stripes", "doubleSided": false, "fog": true }
/// Every renderer that names one path shares its one material.
struct Material {
    static constexpr std::string_view kFileExtension = ".mat.json";
    /// Reads a material file; nullptr and one log line naming the file and the place in it when it is not one.
    static std::shared_ptr<Material> LoadFromFile(const std::string& file);

    std::string name;
    /// Multiplies texture and vertex colour.
    Color color{1.0f};
    /// Optional; a render texture here shows what its camera sees.
    std::shared_ptr<Texture> mainTexture;
    ShadingMode mode = ShadingMode::Lit;
    /// Draw both faces (thin planes seen from either side).
    bool doubleSided = false;
    /// Takes the scene's fog (portal views and sky props may turn it off).
    bool fog = true;
    /// Samples the main texture at the pixel's place on the screen instead of the mesh
    /// uvs: a screen-sized view drawn this way lines up like a window (portal surfaces).
    bool screenSpaceTexture = false;

    static std::shared_ptr<Material> Make(const Color& color, ShadingMode mode = ShadingMode::Lit,
                                          std::string name = {});
    /// What a missing material reference gets: one shared, loud magenta ("Missing"),
    /// so the gap shows in the game instead of emptying it.
    static std::shared_ptr<Material> Placeholder();
};

using MaterialHandle = std::shared_ptr<Material>;

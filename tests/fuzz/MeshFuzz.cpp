// Feeds arbitrary bytes to the mesh reader, then builds the physics shape of
// whatever it accepts, as a mesh collider on a stage would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/data/MeshData.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/render/MeshFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto mesh = ParseMeshBytes(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.mesh");
    if (!mesh || !CheckMeshValues(*mesh, "Fuzz.mesh")) return 0;
    // What the loader accepts is safe to hand to the physics: its indices all point at vertices.
    for (uint32_t index : mesh->indices) {
        if (index >= mesh->positions.size()) std::abort();
    }
    Vec3 min, max;
    mesh->Bounds(min, max);
    PhysicsShapes shapes;
    for (const Vec3& scale : {Vec3(1.0f), Vec3(2.0f, 0.5f, 1.0f)}) shapes.BuildMesh(mesh, scale, "Fuzz.mesh");
    return 0;
}

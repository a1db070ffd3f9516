#include "StageWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "Props.h"
#include "Scenery.h"
#include "Terrain.h"
#include "TrackMesh.h"

namespace stagegen {

using json = nlohmann::ordered_json;

namespace {

constexpr float kZoneWidth = 5.0f;
constexpr float kRedWidth = 4.6f, kRedHeight = 4.6f;
constexpr float kPortalWidth = 5.0f, kPortalHeight = 5.0f;
// The exit of a shortcut piece spans the whole road: nobody can miss the way back.
constexpr float kExitWidth = 2.0f * 10.0f, kExitHeight = 7.0f;
/// The finish ground is slick: the braking, not the tyres, decides where the car stops.
constexpr float kFinishFriction = 0.0f;
const char* const kTrackMaterial = "Materials/Stage/Vertex";
const char* const kEntryViewMaterial = "Materials/Stage/PortalView";
const char* const kExitViewMaterial = "Materials/Stage/PortalExitView";

json Vec(float x, float y, float z) {
    auto round = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
    return json::array({round(x), round(y), round(z)});
}
json Vec(const vec3& v) { return Vec(v.x, v.y, v.z); }

json Node(const std::string& name, const vec3& position = vec3(0), const vec3& rotation = vec3(0)) {
    json n;
    n["name"] = name;
    if (position != vec3(0)) n["position"] = Vec(position);
    if (rotation != vec3(0)) n["rotation"] = Vec(rotation);
    return n;
}

json Renderer(const std::string& mesh, bool isStatic = true) {
    json r;
    r["mesh"] = mesh;
    r["material"] = kTrackMaterial;
    if (isStatic) r["isStatic"] = true;
    return r;
}

json BoxTrigger(const vec3& size, const vec3& centre) {
    json b;
    b["isTrigger"] = true;
    b["center"] = Vec(centre);
    b["size"] = Vec(size);
    return b;
}

void AddChild(json& parent, json child) {
    if (!parent.contains("children")) parent["children"] = json::array();
    parent["children"].push_back(std::move(child));
}

std::string Number(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string ZoneMesh(const std::string& tag, float length) {
    return "Meshes/Props/Zone" + std::string(tag == "Increase" ? "Arrows" : "Crosses") + std::to_string(int(std::lround(length)));
}

// A portal gate: trigger, view surface, blue and gold frames and the camera whose view the surface shows.
json PortalGate(const std::string& name, const std::string& tag, const Placed& at, const std::string& material,
                const char* cameraComponent, bool wide) {
    const float width = wide ? kExitWidth : kPortalWidth, height = wide ? kExitHeight : kPortalHeight;
    const std::string kind = wide ? "Exit" : "";
    json gate = Node(name, at.position);
    gate["tag"] = tag;
    json components;
    components["BoxCollider"] = BoxTrigger({width, height, 1.0f}, {0, height * 0.5f, 0});
    components["Portal"] = {{"texture", name + "/View"}, {"bluePortal", name + "/Blue"}, {"goldPortal", name + "/Gold"}};
    components["PortalTextureCamera"] = {{"camB", name + "/ViewCamera"}, {"cameraMatB", material}};
    gate["components"] = components;
    json view = Node("View");
    view["components"]["MeshRenderer"] = {{"mesh", "Meshes/Props/PortalView" + kind}, {"material", material}};
    AddChild(gate, view);
    json blue = Node("Blue");
    blue["components"]["MeshRenderer"] = Renderer("Meshes/Props/PortalBlue" + kind, false);
    AddChild(gate, blue);
    json gold = Node("Gold");
    gold["active"] = false;
    gold["components"]["MeshRenderer"] = Renderer("Meshes/Props/PortalGold" + kind, false);
    AddChild(gate, gold);
    json camera = Node("ViewCamera", {0, 2.5f, -6.0f});
    camera["components"]["Camera"] = {{"fieldOfView", 60}, {"nearClip", 0.3}, {"farClip", 400}, {"clear", "Sky"}};
    camera["components"][cameraComponent] = json::object();
    AddChild(gate, camera);
    return gate;
}

json Coin(const std::string& name, const vec3& position) {
    json coin = Node(name, position);
    coin["tag"] = "Coin";
    coin["components"]["SphereCollider"] = {{"isTrigger", true}, {"radius", 1.0}};
    coin["components"]["MeshRenderer"] = Renderer("Meshes/Props/Coin", false);
    coin["components"]["GetSkin"] = json::object();
    return coin;
}

}  // namespace

void WriteShared(const MeshSink& sink, const std::string& materialFolder) {
    sink("Meshes/Props/Coin", props::Coin());
    sink("Meshes/Props/Booster", props::Booster());
    sink("Meshes/Props/PortalBlue", props::PortalFrame(Hex("#2f7df0"), Hex("#9fe3ff"), kPortalWidth, kPortalHeight));
    sink("Meshes/Props/PortalGold", props::PortalFrame(Hex("#f2b21e"), Hex("#fff1a8"), kPortalWidth, kPortalHeight));
    sink("Meshes/Props/PortalRed", props::RedPortal(kRedWidth, kRedHeight));
    sink("Meshes/Props/PortalView", props::PortalView(kPortalWidth - 0.2f, kPortalHeight - 0.2f));
    sink("Meshes/Props/PortalBlueExit", props::PortalFrame(Hex("#2f7df0"), Hex("#9fe3ff"), kExitWidth, kExitHeight));
    sink("Meshes/Props/PortalGoldExit", props::PortalFrame(Hex("#f2b21e"), Hex("#fff1a8"), kExitWidth, kExitHeight));
    sink("Meshes/Props/PortalViewExit", props::PortalView(kExitWidth - 0.2f, kExitHeight - 0.2f));
    sink("Meshes/Props/FinishArch", props::FinishArch());
    sink("Meshes/Props/StartLine", props::StartLine());
    sink("Meshes/Props/DisplayStand", props::DisplayStand());
    sink("Meshes/Props/JumpSign", props::JumpSign());
    const char* const paints[4] = {"#e8322a", "#2f7df0", "#f2b21e", "#36b24a"};
    for (int k = 0; k < 4; ++k) sink("Meshes/Props/DecorCar" + std::to_string(k), props::DecorCar(Hex(paints[k])));
    auto material = [&](const std::string& name, const char* text) {
        std::ofstream(materialFolder + "/Stage/" + name + ".mat.json") << text << "\n";
    };
    material("Vertex", R"({ "color": "#ffffff", "mode": "Lit" })");
    const char* const view = R"({ "color": "#ffffff", "mode": "Unlit", "screenSpaceTexture": true, "fog": false, "doubleSided": true })";
    material("PortalView", view);
    material("PortalExitView", view);
}

json BuildTemplate(const Recipe& recipe, const TrackLayout& layout, const Theme& theme, bool shortcut, uint32_t seed,
                   const WriteSettings& settings, const MeshSink& sink, size_t& triangles) {
    const TrackLayers& layers = settings.layers;
    const std::string meshFolder = "Meshes/" + recipe.name + "/";
    Terrain terrain(layout, theme, seed);
    TrackMeshes meshes = BuildTrackMeshes(layout, theme, terrain, settings.chunkLength);
    triangles = 0;

    json root = Node(recipe.name);
    if (shortcut) {
        root["components"]["LevelControllerShortcut"] = {{"spawnPoint", "SpawnPoint"}, {"portalExit", "PortalExit"}};
    } else {
        root["components"]["LevelController"] = {
            {"playerObj", settings.refs.playerCar}, {"enemyObj", settings.refs.rivalCar},
            {"portalExit", "PortalExit"},           {"portalEnter", "Portal"},
            {"minSpeedEnemy", recipe.rivalMin},     {"maxSpeedEnemy", recipe.rivalMax}};
        // The theme's sky, fog and sun.
        json look = Node("Look");
        look["components"]["RenderSettings"] = {
            {"fog", true},          {"fogColor", HexString(theme.fog)},         {"fogStart", theme.fogStart},
            {"fogEnd", theme.fogEnd}, {"skyTop", HexString(theme.skyTop)},      {"skyHorizon", HexString(theme.skyHorizon)},
            {"skyBottom", HexString(theme.skyBottom)}};
        json sun = Node("Sun", vec3(0), {theme.sunPitch, theme.sunYaw, 0});
        sun["components"]["Light"] = {{"color", HexString(theme.sun)},          {"intensity", theme.sunIntensity},
                                      {"ambient", HexString(theme.ambient)},    {"skyColor", HexString(theme.skyLight)},
                                      {"groundColor", HexString(theme.groundLight)}};
        AddChild(look, sun);
        AddChild(root, look);
    }

    // Road and ground in stretches, scenery baked into each stretch.
    json track = Node("Track");
    for (size_t c = 0; c < meshes.chunks.size(); ++c) {
        TrackChunk& chunk = meshes.chunks[c];
        AddScenery(chunk.view, theme, terrain, chunk.z0, chunk.z1, seed + uint32_t(c) * 101u);
        json piece = Node("Road" + Number(int(c)));
        piece["tag"] = "Ground";
        piece["layer"] = layers.ground;
        piece["components"]["MeshRenderer"] = Renderer(sink(meshFolder + "Road" + Number(int(c)), chunk.view));
        chunk.road.collides = true;
        piece["components"]["MeshCollider"] = {{"sharedMesh", sink(meshFolder + "Road" + Number(int(c)) + "Surface", chunk.road)}};
        triangles += chunk.view.triangleCount();
        AddChild(track, piece);
    }
    json lanes = Node("DecorLanes");
    lanes["layer"] = layers.decor;
    meshes.lanes.collides = true;
    lanes["components"]["MeshCollider"] = {{"sharedMesh", sink(meshFolder + "Lanes", meshes.lanes)}};
    AddChild(track, lanes);
    json start = Node(shortcut ? "Entry" : "StartLine", {0, 0, shortcut ? -4.0f : 8.0f});
    start["components"]["MeshRenderer"] = Renderer("Meshes/Props/StartLine");
    AddChild(track, start);
    AddChild(root, track);

    // Ramp lips: the streak counts here.
    json jumps = Node("Jumps");
    for (size_t k = 0; k < layout.jumps.size(); ++k) {
        const Placed& lip = layout.jumps[k];
        json jump = Node("Jump" + Number(int(k)), lip.position - vec3(0, 0, 1.5f));
        jump["tag"] = "Jump";
        jump["components"]["BoxCollider"] = BoxTrigger({2 * kRoadHalfWidth, 5.0f, 3.0f}, {0, 2.0f, 0});
        json sign = Node("Sign", {kRoadHalfWidth + 1.5f, -0.5f, -6.0f});
        sign["components"]["MeshRenderer"] = Renderer("Meshes/Props/JumpSign");
        AddChild(jump, sign);
        AddChild(jumps, jump);
    }
    AddChild(root, jumps);

    // Landings with their zones; a turned landing stands at 180 degrees and the game
    // swaps its zones' roles on load, so its template carries the opposite tags.
    json landings = Node("Landings");
    int streakCoins = 0;
    for (size_t k = 0; k < layout.landings.size(); ++k) {
        const Landing& land = layout.landings[k];
        const vec3 centre(0, land.centreY, land.centreZ);
        json piece = Node("Landing" + Number(int(k)), centre, {0, land.turned ? 180.0f : 0.0f, 0});
        auto local = [&](const vec3& world) {
            const vec3 d = world - centre;
            return land.turned ? vec3(-d.x, d.y, -d.z) : d;
        };
        const vec3 turn(land.pitch, land.turned ? 180.0f : 0.0f, 0);
        json incline = json::array(), streak = json::array();
        for (size_t z = 0; z < land.zones.size(); ++z) {
            const Zone& zone = land.zones[z];
            const float mid = 0.5f * (zone.z0 + zone.z1), length = zone.z1 - zone.z0;
            const float y = layout.HeightAt(mid);
            const std::string name = "Zone" + std::to_string(z);
            json zoneNode = Node(name, local({zone.x, y, mid}), turn);
            zoneNode["tag"] = land.turned ? (zone.tag == "Increase" ? "Decrease" : "Increase") : zone.tag;
            zoneNode["components"]["BoxCollider"] = BoxTrigger({kZoneWidth, 3.0f, length}, {0, 1.4f, 0});
            const std::string mesh = ZoneMesh(zone.tag, length);
            sink(mesh, zone.tag == "Increase" ? props::ZoneArrows(kZoneWidth, length) : props::ZoneCrosses(kZoneWidth, length));
            json mark = Node("Mark");
            mark["components"]["MeshRenderer"] = Renderer(mesh);
            AddChild(zoneNode, mark);
            AddChild(piece, zoneNode);
            incline.push_back("Landings/Landing" + Number(int(k)) + "/" + name);
        }
        if (land.turned) {
            // A bonus row that only a turned landing shows: hidden here, shown by the flip.
            json bonus = Node("Bonus", local({0, layout.HeightAt(land.centreZ + 20.0f), land.centreZ + 20.0f}));
            bonus["active"] = false;
            for (int c = 0; c < 3; ++c) AddChild(bonus, Coin("Coin" + std::to_string(c), {0, 1.2f, -4.0f + 4.0f * c}));
            streakCoins += 3;
            AddChild(piece, bonus);
            streak.push_back("Landings/Landing" + Number(int(k)) + "/Bonus");
        }
        piece["components"]["RoadTag"] = {{"inclineObj", incline}, {"streakObj", streak}};
        AddChild(landings, piece);
    }
    AddChild(root, landings);

    json boosts = Node("Boosters");
    for (size_t k = 0; k < layout.boosts.size(); ++k) {
        const Placed& b = layout.boosts[k];
        json pad = Node("Booster" + Number(int(k)), b.position, {b.pitch, 0, 0});
        pad["tag"] = "Booster";
        pad["components"]["BoxCollider"] = BoxTrigger({4.6f, 2.5f, 6.0f}, {0, 1.2f, 0});
        pad["components"]["MeshRenderer"] = Renderer("Meshes/Props/Booster");
        AddChild(boosts, pad);
    }
    AddChild(root, boosts);

    json coins = Node("Coins");
    for (size_t k = 0; k < layout.coins.size(); ++k) AddChild(coins, Coin("Coin" + Number(int(k)), layout.coins[k].position));
    AddChild(root, coins);

    json reds = Node("RedPortals");
    for (size_t k = 0; k < layout.redPortals.size(); ++k) {
        json red = Node("PortalRed" + Number(int(k)), layout.redPortals[k].position);
        red["tag"] = "PortalRed";
        red["components"]["BoxCollider"] = BoxTrigger({kRedWidth, kRedHeight, 1.0f}, {0, kRedHeight * 0.5f, 0});
        red["components"]["MeshRenderer"] = Renderer("Meshes/Props/PortalRed");
        AddChild(reds, red);
    }
    AddChild(root, reds);

    if (shortcut) {
        AddChild(root, Node("SpawnPoint", {0, 1.5f, 0}));
        AddChild(root, PortalGate("PortalExit", "PortalExit", layout.exit, kExitViewMaterial, "PortalCameraExit", true));
    } else {
        AddChild(root, PortalGate("Portal", "PortalEnter", layout.portal, kEntryViewMaterial, "PortalCamera", false));
        AddChild(root, Node("PortalExit", layout.exit.position));

        const FinishLayout& f = layout.finish;
        json line = Node("FinishLine", {0, f.y, f.lineZ});
        line["tag"] = "FinishLine";
        // The trigger lies just past the painted line, where the car has left the road
        // for the finish ground: the slow motion starts on the ground that brakes it.
        line["components"]["BoxCollider"] = BoxTrigger({2 * kRoadHalfWidth, 10.0f, 2.0f}, {0, 4.0f, 2.0f});
        line["components"]["MeshRenderer"] = Renderer("Meshes/Props/FinishArch");
        json marker = Node("Finish");
        marker["components"]["Finish"] = json::object();
        AddChild(line, marker);
        json paint = Node("Checks", {0, 0, -1.0f});
        paint["components"]["MeshRenderer"] = Renderer("Meshes/Props/StartLine");
        AddChild(line, paint);
        AddChild(root, line);

        json ground = Node("FinishGround");
        for (size_t c = 0; c < meshes.finish.size(); ++c) {
            TrackChunk& chunk = meshes.finish[c];
            AddScenery(chunk.view, theme, terrain, chunk.z0, chunk.z1, seed + 7777u + uint32_t(c) * 13u);
            json piece = Node("Ground" + Number(int(c)));
            piece["components"]["MeshRenderer"] = Renderer(sink(meshFolder + "Finish" + Number(int(c)), chunk.view));
            triangles += chunk.view.triangleCount();
            AddChild(ground, piece);
        }
        // The car slides on one box, without seams to hop on, and a wall at the end
        // keeps the hardest launch on the ground.
        const float half = kRoadHalfWidth + 2.0f, length = f.groundZ1 - f.groundZ0, midZ = f.groundZ0 + 0.5f * length;
        const float angle = std::atan(f.shape.slope), c = std::cos(angle), s = std::sin(angle);
        auto solid = [&](const std::string& name, const vec3& centre, const vec3& rotation, const vec3& size) {
            json box = Node(name, centre, rotation);
            box["tag"] = "Finish";
            box["layer"] = layers.finish;
            box["components"]["BoxCollider"] = {{"size", Vec(size)}, {"friction", kFinishFriction}};
            AddChild(ground, box);
        };
        // The box's top face is the painted ground: its centre lies one unit below it, across the slope.
        solid("Surface", {0, f.GroundHeightAt(midZ) - c, midZ - s}, {glm::degrees(angle), 0, 0}, {2 * half, 2.0f, length / c});
        solid("Wall", {0, f.GroundHeightAt(f.groundZ1) + 4.0f, f.groundZ1 + 1.0f}, vec3(0), {2 * half, 8.0f, 2.0f});
        AddChild(root, ground);
    }

    // Display cars driving down their lanes, and spinning show cars on stands.
    json decor = Node("Decor");
    for (int k = 0; k < recipe.decorCars; ++k) {
        const float side = k % 2 ? 1.0f : -1.0f;
        const float z = layout.startZ + 60.0f + (layout.endZ - layout.startZ) * 0.8f * float(k) / float(std::max(1, recipe.decorCars));
        const float x = side * Terrain::kLaneX;
        const std::string name = "Car" + std::to_string(k);
        json car = Node(name, {x, terrain.Height(x, z) + 0.6f, z});
        car["components"]["GroundHuggingVehicle"] = {{"carModel", "Decor/" + name + "/Model"}, {"raycastPoint", "Decor/" + name + "/Probe"},
                                                     {"hoverHeight", 0.6}, {"speed", 18}, {"layer", 1 << layers.decor}};
        json model = Node("Model", {0, -0.6f, 0});
        model["components"]["MeshRenderer"] = Renderer("Meshes/Props/DecorCar" + std::to_string(k % 4), false);
        AddChild(car, model);
        AddChild(car, Node("Probe", {0, 0.5f, 1.5f}));
        AddChild(decor, car);
    }
    for (int k = 0; k < recipe.displays; ++k) {
        const float side = k % 2 ? -1.0f : 1.0f;
        const float z = layout.startZ + 140.0f + (layout.endZ - layout.startZ - 300.0f) * float(k) / float(std::max(1, recipe.displays));
        const float x = side * 16.5f;
        const std::string name = "Display" + std::to_string(k);
        json stand = Node(name, {x, terrain.Height(x, z), z});
        json base = Node("Stand");
        base["components"]["MeshRenderer"] = Renderer("Meshes/Props/DisplayStand");
        AddChild(stand, base);
        json spinner = Node("Spinner", {0, 0.85f, 0});
        spinner["components"]["GetSkin"] = {{"skins", json::array({"Decor/" + name + "/Spinner/Car"})}};
        json show = Node("Car");
        show["components"]["MeshRenderer"] = Renderer("Meshes/Props/DecorCar" + std::to_string((k + 1) % 4), false);
        AddChild(spinner, show);
        AddChild(stand, spinner);
        AddChild(decor, stand);
    }
    AddChild(root, decor);

    return root;
}

}  // namespace stagegen

/*
 * Turns a finished track layout into the JSON node tree of a stage or shortcut piece, handing each
 * mesh to the caller's sink and naming it in the tree by its resource path. BuildTemplate sets up
 * a TemplateBuilder, which makes terrain and track meshes on construction; Build then adds one
 * branch after another below the root. WriteShared produces the props and materials that those
 * branches name by fixed paths, so the strings on both sides must agree. Components also refer to
 * other nodes by path, starting just below the root, so renaming or moving a node means changing
 * the paths that lead to it.
 */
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
// These sizes feed both the prop mesh in WriteShared and the trigger box on each gate, so what is
// seen and what reacts stay the same size.
constexpr float kRedWidth = 4.6f, kRedHeight = 4.6f;
constexpr float kPortalWidth = 5.0f, kPortalHeight = 5.0f;
// The exit of a shortcut piece spans the whole road: nobody can miss the way back.
constexpr float kExitWidth = 2.0f * 10.0f, kExitHeight = 7.0f;
/// The finish ground is slick: the braking, not the tyres, decides where the car stops.
constexpr float kFinishFriction = 0.0f;
const char* const kTrackMaterial = "Materials/Stage/Vertex";
const char* const kEntryViewMaterial = "Materials/Stage/PortalView";
const char* const kExitViewMaterial = "Materials/Stage/PortalExitView";

// Rounds each component to a thousandth: 1.23456 becomes 1234.56, rounds to 1235 and ends as
// 1.235.
json Vec(float x, float y, float z) {
    auto round = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
    return json::array({round(x), round(y), round(z)});
}
json Vec(const vec3& v) { return Vec(v.x, v.y, v.z); }

// Position and rotation are left out when they are exactly zero, so a node without those keys
// stands at its parent's origin, unturned. The test comes before the rounding in Vec.
json Node(const std::string& name, const vec3& position = vec3(0), const vec3& rotation = vec3(0)) {
    json n;
    n["name"] = name;
    if (position != vec3(0)) n["position"] = Vec(position);
    if (rotation != vec3(0)) n["rotation"] = Vec(rotation);
    return n;
}

// Takes the vertex-coloured track material for granted; portal views need another one and fill in
// their renderer by hand. Pass false for what moves, is hidden or can be switched: the key is then
// left out, not written as false.
json Renderer(const std::string& mesh, bool isStatic = true) {
    json r;
    r["mesh"] = mesh;
    r["material"] = kTrackMaterial;
    if (isStatic) r["isStatic"] = true;
    return r;
}

// The centre is relative to the node. Passing half the height as its y puts the bottom of the box
// at the node's origin, as the portals do.
json BoxTrigger(const vec3& size, const vec3& centre) {
    json b;
    b["isTrigger"] = true;
    b["center"] = Vec(centre);
    b["size"] = Vec(size);
    return b;
}

// The child is stored by value, so finish a node before adding it: later changes to the caller's
// variable do not reach the tree. The list is created with the first child, so a leaf has no
// "children" key.
void AddChild(json& parent, json child) {
    if (!parent.contains("children")) parent["children"] = json::array();
    parent["children"].push_back(std::move(child));
}

// Pads to two digits, 7 giving "07"; 100 and above simply grow longer. Node names, mesh names and
// reference paths share this form, so they must all go through here.
std::string Number(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The length is rounded to whole units, so zones of 11.6 and 12.3 share one path ending in 12,
// while each zone's trigger keeps its exact length.
std::string ZoneMesh(const std::string& tag, float length) {
    return "Meshes/Props/Zone" + std::string(tag == RaceTags::Increase ? "Arrows" : "Crosses") + std::to_string(int(std::lround(length)));
}

// A portal gate: trigger, view surface, blue and gold frames and the camera whose view the surface shows.
json PortalGate(const std::string& name, const std::string& tag, const Placed& at, const std::string& material,
                const char* cameraComponent, bool wide) {
    // The suffix picks the wide meshes, whose names in WriteShared end in "Exit" and which are
    // built with the same exit size.
    const float width = wide ? kExitWidth : kPortalWidth, height = wide ? kExitHeight : kPortalHeight;
    const std::string kind = wide ? "Exit" : "";
    json gate = Node(name, at.position);
    gate["tag"] = tag;
    json components;
    components["BoxCollider"] = BoxTrigger({width, height, 1.0f}, {0, height * 0.5f, 0});
    // The paths begin with the gate's own name, so the gate has to be a direct child of the
    // template's root.
    components["Portal"] = {{"texture", name + "/View"}, {"bluePortal", name + "/Blue"}, {"goldPortal", name + "/Gold"}};
    components["PortalTextureCamera"] = {{"camB", name + "/ViewCamera"}, {"cameraMatB", material}};
    gate["components"] = components;
    json view = Node("View");
    // The surface uses the same material that PortalTextureCamera receives as cameraMatB, which
    // ties the camera to what this gate shows.
    view["components"]["MeshRenderer"] = {{"mesh", "Meshes/Props/PortalView" + kind}, {"material", material}};
    AddChild(gate, view);
    json blue = Node("Blue");
    blue["components"]["MeshRenderer"] = Renderer("Meshes/Props/PortalBlue" + kind, false);
    AddChild(gate, blue);
    json gold = Node("Gold");
    // Blue and gold frames occupy the same place, so only one may start active; the gate opens
    // with the blue one.
    gold["active"] = false;
    gold["components"]["MeshRenderer"] = Renderer("Meshes/Props/PortalGold" + kind, false);
    AddChild(gate, gold);
    // As a child of the gate the camera keeps its offset wherever the gate stands: 2.5 units up
    // and 6 towards negative z.
    json camera = Node("ViewCamera", {0, 2.5f, -6.0f});
    camera["components"]["Camera"] = {{"fieldOfView", 60}, {"nearClip", 0.3}, {"farClip", 400}, {"clear", "Sky"}};
    camera["components"][cameraComponent] = json::object();
    AddChild(gate, camera);
    return gate;
}

// Serves both the coins along the road and the bonus rows of turned landings; in a row the
// position is relative to the row.
json Coin(const std::string& name, const vec3& position) {
    json coin = Node(name, position);
    coin["tag"] = RaceTags::Coin;
    coin["components"]["SphereCollider"] = {{"isTrigger", true}, {"radius", 1.0}};
    coin["components"]["MeshRenderer"] = Renderer("Meshes/Props/Coin", false);
    coin["components"]["GetSkin"] = json::object();
    return coin;
}

}  // namespace

// The paths the sink returns are ignored because the templates spell them out. The Stage folder
// must exist below the material folder before this runs, since opening a file stream creates no
// directories.
void WriteShared(const MeshSink& sink, const std::string& materialFolder) {
    sink("Meshes/Props/Coin", props::Coin());
    sink("Meshes/Props/Booster", props::Booster());
    sink("Meshes/Props/PortalBlue", props::PortalFrame(Hex("#2f7df0"), Hex("#9fe3ff"), kPortalWidth, kPortalHeight));
    sink("Meshes/Props/PortalGold", props::PortalFrame(Hex("#f2b21e"), Hex("#fff1a8"), kPortalWidth, kPortalHeight));
    sink("Meshes/Props/PortalRed", props::RedPortal(kRedWidth, kRedHeight));
    // The view is 0.2 units smaller than its frame in both directions: 4.8 by 4.8 in the 5 by 5
    // gate, and 19.8 by 6.8 in the 20 by 7 exit.
    sink("Meshes/Props/PortalView", props::PortalView(kPortalWidth - 0.2f, kPortalHeight - 0.2f));
    sink("Meshes/Props/PortalBlueExit", props::PortalFrame(Hex("#2f7df0"), Hex("#9fe3ff"), kExitWidth, kExitHeight));
    sink("Meshes/Props/PortalGoldExit", props::PortalFrame(Hex("#f2b21e"), Hex("#fff1a8"), kExitWidth, kExitHeight));
    sink("Meshes/Props/PortalViewExit", props::PortalView(kExitWidth - 0.2f, kExitHeight - 0.2f));
    sink("Meshes/Props/FinishArch", props::FinishArch());
    sink("Meshes/Props/StartLine", props::StartLine());
    sink("Meshes/Props/DisplayStand", props::DisplayStand());
    sink("Meshes/Props/JumpSign", props::JumpSign());
    const char* const paints[4] = {"#e8322a", "#2f7df0", "#f2b21e", "#36b24a"};
    // Yields DecorCar0 to DecorCar3. DecorCar and Display pick one with % 4, so a change in the
    // number of paints has to be made there too.
    for (int k = 0; k < 4; ++k) sink("Meshes/Props/DecorCar" + std::to_string(k), props::DecorCar(Hex(paints[k])));
    auto material = [&](const std::string& name, const char* text) {
        std::ofstream(materialFolder + "/Stage/" + name + ".mat.json") << text << "\n";
    };
    material("Vertex", R"({ "color": "#ffffff", "mode": "Lit" })");
    // Entry and exit get the same text but separate files, so each gate's camera component can be
    // given a material of its own.
    const char* const view = R"({ "color": "#ffffff", "mode": "Unlit", "screenSpaceTexture": true, "fog": false, "doubleSided": true })";
    material("PortalView", view);
    material("PortalExitView", view);
}

namespace {

/// Builds one stage's or shortcut piece's template, step by step down the hill. The
/// meshes go to the sink in the order the steps run.
class TemplateBuilder {
public:
    // Keeps references to its arguments, which must therefore outlive the builder.
    TemplateBuilder(const Recipe& recipe, const TrackLayout& layout, const Theme& theme, bool shortcut, uint32_t seed,
                    const WriteSettings& settings, const MeshSink& sink)
        : recipe_(recipe), layout_(layout), theme_(theme), shortcut_(shortcut), seed_(seed), settings_(settings),
          sink_(sink), meshFolder_("Meshes/" + recipe.name + "/"), terrain_(layout, theme, seed),
          meshes_(BuildTrackMeshes(layout, theme, terrain_, settings.chunkLength)) {}

    // Call once per builder: Track and FinishGround add scenery to the stored meshes and raise the
    // triangle count, so a second call would add both again.
    json Build() {
        json root = Root();
        AddChild(root, Track());
        AddChild(root, Jumps());
        AddChild(root, Landings());
        AddChild(root, Boosters());
        AddChild(root, Coins());
        AddChild(root, RedPortals());
        if (shortcut_) {
            AddChild(root, Node(RaceNames::SpawnPoint, {0, 1.5f, 0}));
            AddChild(root, PortalGate(RaceNames::PortalExit, RaceTags::PortalExit, layout_.exit, kExitViewMaterial,
                                      "PortalCameraExit", true));
        } else {
            AddChild(root, PortalGate(RaceNames::EntryPortal, RaceTags::PortalEnter, layout_.portal, kEntryViewMaterial,
                                      "PortalCamera", false));
            // A stage has no exit gate of its own, just this bare node marking the place; the
            // level component refers to it by the same name as in a shortcut piece.
            AddChild(root, Node(RaceNames::PortalExit, layout_.exit.position));
            AddChild(root, FinishLine());
            AddChild(root, FinishGround());
        }
        AddChild(root, Decor());
        return root;
    }

    // Meaningful only after Build. Counts the drawn road and finish stretches with their scenery,
    // but not collision surfaces, lanes or shared props.
    size_t triangles() const { return triangles_; }

private:
    /// The level component, and on a stage the theme's sky, fog and sun.
    json Root() const {
        json root = Node(recipe_.name);
        if (shortcut_) {
            // Both names refer to children that Build adds later, directly below this root.
            root["components"]["LevelControllerShortcut"] = {{"spawnPoint", RaceNames::SpawnPoint},
                                                             {"portalExit", RaceNames::PortalExit}};
            return root;
        }
        root["components"]["LevelController"] = {
            {"playerObj", settings_.refs.playerCar},   {"enemyObj", settings_.refs.rivalCar},
            {"portalExit", RaceNames::PortalExit},     {"portalEnter", RaceNames::EntryPortal},
            {"minSpeedEnemy", recipe_.rivalMin},       {"maxSpeedEnemy", recipe_.rivalMax}};
        AddChild(root, Look());
        return root;
    }

    // Only stages carry this branch; Root returns before it for a shortcut piece.
    json Look() const {
        json look = Node("Look");
        look["components"]["RenderSettings"] = {
            {"fog", true},           {"fogColor", HexString(theme_.fog)},        {"fogStart", theme_.fogStart},
            {"fogEnd", theme_.fogEnd}, {"skyTop", HexString(theme_.skyTop)},     {"skyHorizon", HexString(theme_.skyHorizon)},
            {"skyBottom", HexString(theme_.skyBottom)}};
        json sun = Node("Sun", vec3(0), {theme_.sunPitch, theme_.sunYaw, 0});
        sun["components"]["Light"] = {{"color", HexString(theme_.sun)},          {"intensity", theme_.sunIntensity},
                                      {"ambient", HexString(theme_.ambient)},    {"skyColor", HexString(theme_.skyLight)},
                                      {"groundColor", HexString(theme_.groundLight)}};
        AddChild(look, sun);
        return look;
    }

    /// Road and ground in stretches, scenery baked into each stretch; the display cars'
    /// lanes; the start line.
    json Track() {
        json track = Node("Track");
        for (size_t c = 0; c < meshes_.chunks.size(); ++c) {
            TrackChunk& chunk = meshes_.chunks[c];
            // Must come before the view goes to the sink and before its triangles are counted, or
            // the scenery would be missing from both. Each stretch has its own seed, stretch 2
            // using seed + 202, so the result repeats from run to run without repeating the same
            // seed along the road.
            AddScenery(chunk.view, theme_, terrain_, chunk.z0, chunk.z1, seed_ + uint32_t(c) * 101u);
            const std::string name = "Road" + Number(int(c));
            json piece = Node(name);
            piece["tag"] = RaceTags::Ground;
            piece["layer"] = settings_.layers.ground;
            piece["components"]["MeshRenderer"] = Renderer(sink_(meshFolder_ + name, chunk.view));
            // Set before the call below, because the sink receives the mesh as const. The collider
            // uses the road mesh alone, so scenery baked into the view adds nothing to it.
            chunk.road.collides = true;
            piece["components"]["MeshCollider"] = {{"sharedMesh", sink_(meshFolder_ + name + "Surface", chunk.road)}};
            triangles_ += chunk.view.triangleCount();
            AddChild(track, piece);
        }
        // The lanes have a collider but no renderer. They sit on the decor layer, the one the
        // display cars' layer mask selects in DecorCar.
        json lanes = Node("DecorLanes");
        lanes["layer"] = settings_.layers.decor;
        meshes_.lanes.collides = true;
        lanes["components"]["MeshCollider"] = {{"sharedMesh", sink_(meshFolder_ + "Lanes", meshes_.lanes)}};
        AddChild(track, lanes);
        // The same painted strip marks both beginnings: 8 units past the origin on a stage, 4
        // before it on a shortcut piece.
        json start = Node(shortcut_ ? "Entry" : "StartLine", {0, 0, shortcut_ ? -4.0f : 8.0f});
        start["components"]["MeshRenderer"] = Renderer("Meshes/Props/StartLine");
        AddChild(track, start);
        return track;
    }

    /// Ramp lips: the streak counts here.
    json Jumps() const {
        json jumps = Node("Jumps");
        for (size_t k = 0; k < layout_.jumps.size(); ++k) {
            const Placed& lip = layout_.jumps[k];
            // The node sits 1.5 units before the lip and the trigger is 3 deep, so the box ends
            // exactly at the lip: for a lip at z 200 it covers 197 to 200.
            json jump = Node("Jump" + Number(int(k)), lip.position - vec3(0, 0, 1.5f));
            jump["tag"] = RaceTags::Jump;
            jump["components"]["BoxCollider"] = BoxTrigger({2 * kRoadHalfWidth, 5.0f, 3.0f}, {0, 2.0f, 0});
            // Relative to the jump node, so the sign stands 7.5 units before the lip and 1.5
            // outside the road's edge.
            json sign = Node("Sign", {kRoadHalfWidth + 1.5f, -0.5f, -6.0f});
            sign["components"]["MeshRenderer"] = Renderer("Meshes/Props/JumpSign");
            AddChild(jump, sign);
            AddChild(jumps, jump);
        }
        return jumps;
    }

    json Landings() const {
        json landings = Node("Landings");
        for (size_t k = 0; k < layout_.landings.size(); ++k) AddChild(landings, LandingPiece(layout_.landings[k], int(k)));
        return landings;
    }

    /// A landing with its zones; a turned landing stands at 180 degrees and the game
    /// swaps its zones' roles on load, so its template carries the opposite tags.
    json LandingPiece(const Landing& land, int k) const {
        const vec3 centre(0, land.centreY, land.centreZ);
        // Must spell the same names as the "Landings" branch and this piece's node, since RoadTag
        // finds its zones and bonus row through it.
        const std::string path = "Landings/Landing" + Number(k) + "/";
        json piece = Node("Landing" + Number(k), centre, {0, land.turned ? 180.0f : 0.0f, 0});
        // Converts a world position to the piece's space by undoing its half turn. With the centre
        // at z 300, a zone at x 3, z 310 becomes x -3, z -10, and the piece's rotation carries it
        // back to where the layout wants it.
        auto local = [&](const vec3& world) {
            const vec3 d = world - centre;
            return land.turned ? vec3(-d.x, d.y, -d.z) : d;
        };
        // On a turned landing the zone's 180 degrees of yaw add to the piece's 180, making a full
        // turn, so zones face the same way on both kinds.
        const vec3 turn(land.pitch, land.turned ? 180.0f : 0.0f, 0);
        json incline = json::array(), streak = json::array();
        for (size_t z = 0; z < land.zones.size(); ++z) {
            const Zone& zone = land.zones[z];
            // The box is centred on its node, so the node goes to the middle: a zone from 290 to
            // 302 gets mid 296 and length 12.
            const float mid = 0.5f * (zone.z0 + zone.z1), length = zone.z1 - zone.z0;
            const std::string name = "Zone" + std::to_string(z);
            json zoneNode = Node(name, local({zone.x, layout_.HeightAt(mid), mid}), turn);
            const bool speedsUp = zone.tag == RaceTags::Increase;
            zoneNode["tag"] = land.turned ? (speedsUp ? RaceTags::Decrease : RaceTags::Increase) : zone.tag;
            zoneNode["components"]["BoxCollider"] = BoxTrigger({kZoneWidth, 3.0f, length}, {0, 1.4f, 0});
            // The mark follows the layout's role, not the swapped tag: on a turned landing an
            // Increase zone is tagged Decrease yet shows arrows, which is right once the game has
            // swapped the tags.
            const std::string mesh = ZoneMesh(zone.tag, length);
            // Runs for each zone, so the same path can reach the sink repeatedly; the generator's
            // sink writes a path the first time and ignores it afterwards.
            sink_(mesh, speedsUp ? props::ZoneArrows(kZoneWidth, length) : props::ZoneCrosses(kZoneWidth, length));
            json mark = Node("Mark");
            mark["components"]["MeshRenderer"] = Renderer(mesh);
            AddChild(zoneNode, mark);
            AddChild(piece, zoneNode);
            incline.push_back(path + name);
        }
        if (land.turned) {
            // A bonus row that only a turned landing shows: hidden here, shown by the flip.
            json bonus = Node("Bonus", local({0, layout_.HeightAt(land.centreZ + 20.0f), land.centreZ + 20.0f}));
            bonus["active"] = false;
            // The coins lie at -4, 0 and 4 along the row. The row inherits the piece's half turn,
            // so Coin0 ends up farthest down the road: 24 units past the landing's centre, against
            // 16 for Coin2.
            for (int c = 0; c < 3; ++c) AddChild(bonus, Coin("Coin" + std::to_string(c), {0, 1.2f, -4.0f + 4.0f * c}));
            AddChild(piece, bonus);
            streak.push_back(path + "Bonus");
        }
        // Both lists are written even when empty; on an unturned landing streakObj is an empty
        // array.
        piece["components"]["RoadTag"] = {{"inclineObj", incline}, {"streakObj", streak}};
        return piece;
    }

    json Boosters() const {
        json boosts = Node("Boosters");
        for (size_t k = 0; k < layout_.boosts.size(); ++k) {
            const Placed& b = layout_.boosts[k];
            // The pitch is on the pad's node, so mesh and trigger tilt together with the slope.
            json pad = Node("Booster" + Number(int(k)), b.position, {b.pitch, 0, 0});
            pad["tag"] = RaceTags::Booster;
            pad["components"]["BoxCollider"] = BoxTrigger({4.6f, 2.5f, 6.0f}, {0, 1.2f, 0});
            pad["components"]["MeshRenderer"] = Renderer("Meshes/Props/Booster");
            AddChild(boosts, pad);
        }
        return boosts;
    }

    json Coins() const {
        json coins = Node("Coins");
        // Layout positions are used as they are, with no lift added, unlike the bonus rows, which
        // raise their coins by 1.2.
        for (size_t k = 0; k < layout_.coins.size(); ++k) AddChild(coins, Coin("Coin" + Number(int(k)), layout_.coins[k].position));
        return coins;
    }

    json RedPortals() const {
        json reds = Node("RedPortals");
        for (size_t k = 0; k < layout_.redPortals.size(); ++k) {
            json red = Node("PortalRed" + Number(int(k)), layout_.redPortals[k].position);
            red["tag"] = RaceTags::PortalRed;
            // Half the height as centre makes the trigger reach from the node's origin up to 4.6,
            // the height the mesh is built with.
            red["components"]["BoxCollider"] = BoxTrigger({kRedWidth, kRedHeight, 1.0f}, {0, kRedHeight * 0.5f, 0});
            red["components"]["MeshRenderer"] = Renderer("Meshes/Props/PortalRed");
            AddChild(reds, red);
        }
        return reds;
    }

    json FinishLine() const {
        const FinishLayout& f = layout_.finish;
        json line = Node("FinishLine", {0, f.y, f.lineZ});
        line["tag"] = RaceTags::FinishLine;
        // The trigger lies just past the painted line, where the car has left the road
        // for the finish ground: the slow motion starts on the ground that brakes it.
        line["components"]["BoxCollider"] = BoxTrigger({2 * kRoadHalfWidth, 10.0f, 2.0f}, {0, 4.0f, 2.0f});
        line["components"]["MeshRenderer"] = Renderer("Meshes/Props/FinishArch");
        json marker = Node("Finish");
        marker["components"]["Finish"] = json::object();
        AddChild(line, marker);
        // With the line at z 1000 the checks are centred at 999, while the trigger above covers
        // 1001 to 1003.
        json paint = Node("Checks", {0, 0, -1.0f});
        paint["components"]["MeshRenderer"] = Renderer("Meshes/Props/StartLine");
        AddChild(line, paint);
        return line;
    }

    /// The finish ground as drawn, in stretches, and the solid the car slides on.
    json FinishGround() {
        json ground = Node("FinishGround");
        for (size_t c = 0; c < meshes_.finish.size(); ++c) {
            TrackChunk& chunk = meshes_.finish[c];
            // Seeds start from another offset than the road's: finish stretch 1 uses seed + 7790,
            // road stretch 1 seed + 101. As in Track, scenery has to be in the view before the
            // sink and the count see it.
            AddScenery(chunk.view, theme_, terrain_, chunk.z0, chunk.z1, seed_ + 7777u + uint32_t(c) * 13u);
            json piece = Node("Ground" + Number(int(c)));
            piece["components"]["MeshRenderer"] = Renderer(sink_(meshFolder_ + "Finish" + Number(int(c)), chunk.view));
            triangles_ += chunk.view.triangleCount();
            AddChild(ground, piece);
        }
        // The drawn stretches carry no colliders; what the car touches comes from here.
        FinishSolids(ground);
        return ground;
    }

    /// The car slides on one box, without seams to hop on, and a wall at the end keeps
    /// the hardest launch on the ground.
    void FinishSolids(json& ground) const {
        const FinishLayout& f = layout_.finish;
        const float half = kRoadHalfWidth + 2.0f, length = f.groundZ1 - f.groundZ0, midZ = f.groundZ0 + 0.5f * length;
        // A box tilted by the slope must be longer than the ground's extent in z, hence length / c
        // below. With a slope of 0.75, c is 0.8 and s 0.6: ground 80 long in z needs a box of 100,
        // and its centre moves 0.8 down and 0.6 back, one unit square to the surface, which is
        // half the box's thickness.
        const float angle = std::atan(f.shape.slope), c = std::cos(angle), s = std::sin(angle);
        // Positions are world positions, because the parent node has neither offset nor rotation.
        // These are solid boxes, not triggers.
        auto solid = [&](const std::string& name, const vec3& centre, const vec3& rotation, const vec3& size) {
            json box = Node(name, centre, rotation);
            box["tag"] = RaceTags::Finish;
            box["layer"] = settings_.layers.finish;
            box["components"]["BoxCollider"] = {{"size", Vec(size)}, {"friction", kFinishFriction}};
            AddChild(ground, box);
        };
        // The box's top face is the painted ground: its centre lies one unit below it, across the slope.
        solid("Surface", {0, f.GroundHeightAt(midZ) - c, midZ - s}, {glm::degrees(angle), 0, 0}, {2 * half, 2.0f, length / c});
        // Two units deep and centred one past the end, so its near face is exactly at groundZ1;
        // half of its 8 units as lift puts its foot at ground height there. It stands upright, not
        // tilted with the slope.
        solid("Wall", {0, f.GroundHeightAt(f.groundZ1) + 4.0f, f.groundZ1 + 1.0f}, vec3(0), {2 * half, 8.0f, 2.0f});
    }

    /// Display cars driving down their lanes, and spinning show cars on stands.
    json Decor() const {
        json decor = Node("Decor");
        for (int k = 0; k < recipe_.decorCars; ++k) AddChild(decor, DecorCar(k));
        for (int k = 0; k < recipe_.displays; ++k) AddChild(decor, Display(k));
        return decor;
    }

    json DecorCar(int k) const {
        const float side = k % 2 ? 1.0f : -1.0f;
        // Spreads the cars over the first 80 percent of the track, shifted by 60. For a start at
        // 0, an end at 1000 and four cars this gives 60, 260, 460 and 660, on alternating sides.
        const float z = layout_.startZ + 60.0f + (layout_.endZ - layout_.startZ) * 0.8f * float(k) / float(std::max(1, recipe_.decorCars));
        const float x = side * Terrain::kLaneX;
        const std::string name = "Car" + std::to_string(k);
        json car = Node(name, {x, terrain_.Height(x, z) + 0.6f, z});
        // The paths start at "Decor", the branch these cars are added to. Here "layer" is a bit
        // mask, not the plain layer number used on nodes: layer 9 would be written as 512.
        car["components"]["GroundHuggingVehicle"] = {{"carModel", "Decor/" + name + "/Model"}, {"raycastPoint", "Decor/" + name + "/Probe"},
                                                     {"hoverHeight", 0.6}, {"speed", 18}, {"layer", 1 << settings_.layers.decor}};
        // Cancels the 0.6 the car node is raised by, so the model's origin starts on the terrain.
        json model = Node("Model", {0, -0.6f, 0});
        model["components"]["MeshRenderer"] = Renderer("Meshes/Props/DecorCar" + std::to_string(k % 4), false);
        AddChild(car, model);
        AddChild(car, Node("Probe", {0, 0.5f, 1.5f}));
        return car;
    }

    json Display(int k) const {
        // Opposite to DecorCar: even numbers stand on the positive x side.
        const float side = k % 2 ? -1.0f : 1.0f;
        // The shift of 140 and the 300 taken off the length keep displays away from both ends. On
        // a track from 0 to 1000, four displays stand at 140, 315, 490 and 665.
        const float z = layout_.startZ + 140.0f + (layout_.endZ - layout_.startZ - 300.0f) * float(k) / float(std::max(1, recipe_.displays));
        const float x = side * 16.5f;
        const std::string name = "Display" + std::to_string(k);
        json stand = Node(name, {x, terrain_.Height(x, z), z});
        json base = Node("Stand");
        base["components"]["MeshRenderer"] = Renderer("Meshes/Props/DisplayStand");
        AddChild(stand, base);
        json spinner = Node("Spinner", {0, 0.85f, 0});
        // The skin component sits on the spinner but names its child car, so this path must follow
        // the names of the stand, spinner and car.
        spinner["components"]["GetSkin"] = {{"skins", json::array({"Decor/" + name + "/Spinner/Car"})}};
        json show = Node("Car");
        show["components"]["MeshRenderer"] = Renderer("Meshes/Props/DecorCar" + std::to_string((k + 1) % 4), false);
        AddChild(spinner, show);
        AddChild(stand, spinner);
        return stand;
    }

    const Recipe& recipe_;
    const TrackLayout& layout_;
    const Theme& theme_;
    const bool shortcut_;
    const uint32_t seed_;
    const WriteSettings& settings_;
    const MeshSink& sink_;
    const std::string meshFolder_;
    // Must stay declared before meshes_: members are initialised in declaration order, and
    // building the track meshes reads the terrain.
    Terrain terrain_;
    TrackMeshes meshes_;
    size_t triangles_ = 0;
};

}  // namespace

json BuildTemplate(const Recipe& recipe, const TrackLayout& layout, const Theme& theme, bool shortcut, uint32_t seed,
                   const WriteSettings& settings, const MeshSink& sink, size_t& triangles) {
    TemplateBuilder builder(recipe, layout, theme, shortcut, seed, settings, sink);
    json root = builder.Build();
    // Read only after Build, which does the counting.
    triangles = builder.triangles();
    return root;
}

}  // namespace stagegen

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class CarTrail;
class GameObject;
class Rigidbody;
class Template;
class TextLabel;

/// Drives one rival car: it holds its cruising speed on the ground, drifts
/// sideways at random and stays inside the track's band. It wears a random model
/// and paint, carries a position checker that tells the player's contacts when the
/// player overtakes it, and is destroyed when the player's car rams it. Driven
/// every frame.
class EnemyMovement : public Component {
public:
    Ref<Rigidbody> rb;
    /// Cruising speed along world z, units per second; 0 once destroyed.
    float speed = 0.0f;
    /// The model.
    TransformRef<> followed;
    /// A trigger tagged "PositionChecker" kept just ahead of (or behind) the body.
    TransformRef<> positionChecker;
    bool isDie = false;
    bool isFinish = false;
    bool isStart = false;
    /// Placing given at the finish line or at destruction (0 until then).
    int rank = 0;
    /// Signed distance of the position checker ahead of the body along z.
    float posOffset = 0.5f;
    /// The models a rival may wear, in the order of the game manager's paints.
    std::vector<std::shared_ptr<Template>> skins;
    Ref<GameObject> skin;
    /// Anchor of the floating placing label, and the label.
    TransformRef<> followPosition;
    Ref<TextLabel> position;
    RaycastHit hitPos;
    /// Per model index: how far the model sits below the body.
    std::vector<float> yOffset;
    int skinID = 0;
    /// Jump ramps passed.
    int streak = 0;
    Ref<CarTrail> carTrail;
    /// Layers that count as ground.
    int layer = 0;
    /// Catch-up: a rival more than `catchUpFrom` units behind the player (on the
    /// stage, before the player's finish) cruises faster by `catchUpGain` per unit
    /// beyond that, at most `catchUpMax` units per second more. It fades as the rival
    /// closes in, so it brings rivals back onto the player's tail but never carries
    /// one past. 0 (the default) leaves the cruising speed alone.
    float catchUpFrom = 8.0f;
    float catchUpGain = 0.0f;
    float catchUpMax = 0.0f;
    /// Units behind the player within which a flying rival is held to its cruise or the player's speed.
    static constexpr float kCatchUpNear = 30.0f;

    /// Half width of the band a rival may drift in, around x = 0.
    static constexpr float kSideLimit = 7.0f;
    /// A rammed rival is thrown: units per second sideways and up, and the share
    /// of its forward speed it keeps.
    static constexpr float kThrowSideways = 9.0f;
    static constexpr float kThrowUp = 11.0f;
    static constexpr float kThrowKeepsForward = 0.6f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    /// Ground within 3 units straight below the body, on `layer`.
    bool IsGrounded() const;
    /// Paints the model with a random colour.
    void ChangeColor();
    /// Destroys the rival; `pos` is where the player's model hit it.
    void Die(const Vec3& pos);
    /// Writes the placing label ("1ST", "2ND"...); empty while the rival has no placing yet.
    void Position();

    /// The speed this rival drives at now: its cruising speed plus the catch-up.
    float DriveSpeed() const;

    /// A placing as its label shows it: "1ST", "2ND", "3RD", "4TH"...
    static std::string PlacingText(int rank);

private:
    void UpdateAttitude(bool grounded, float dt);
    void HoldBackInTheAir(Rigidbody& body) const;
    /// The ground rays of the current physics step. The body moves only with the steps, so
    /// the frames between two steps read the rays of the last one again instead of casting
    /// them anew (a body moved by hand, off the steps, casts again).
    struct GroundRays {
        uint64_t step = ~uint64_t(0);
        Vec3 origin{0.0f};
        bool grounded = false;
        bool attitudeCast = false;
        bool attitudeHit = false;
        RaycastHit attitude;
    };
    bool RaysCurrent() const;
    bool GroundedThisStep();
    GroundRays rays_;
};

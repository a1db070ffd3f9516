#pragma once

#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class Animator;
class CarTrail;
class GameObject;
class Rigidbody;
class TextLabel;

/// Drives the player's car. The car is a rigid body (the body) that physics moves
/// down the stage; the visible model follows it every physics step and leans with
/// the ground or the flight. Holding the finger accelerates on the ground and dives
/// in the air, dragging it sideways steers. After the finish the car is launched,
/// brakes on the finish ground and, where it stops, sets the coin multiplier.
class PlayerMovement : public Component {
public:
    /// Not used by the car itself.
    Ref<Animator> anim;
    Ref<Rigidbody> rb;
    /// Forward speed along world z, units per second.
    float speed = 0.0f;
    /// Bounds of the forward speed and the dive, copied from the game manager.
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    /// Downward speed taken off per physics step while diving.
    float diveSpeed = 0.0f;
    /// Not read: steering uses the game manager's turnSpeed.
    float turnSpeed = 0.0f;
    bool isHold = false;
    /// Pointer x (window pixels) at the previous physics step.
    float startPos = 0.0f;
    /// Pointer movement since the previous physics step; positive when the finger moved left.
    float deltaPos = 0.0f;
    /// The current model.
    TransformRef<> followed;
    bool isFinish = false;
    bool isPortal = false;
    bool isStart = false;
    bool isDie = false;
    bool isStop = false;
    /// Anchor of the label floating above the car, and the label.
    TransformRef<> followPosition;
    Ref<TextLabel> position;
    Ref<GameObject> skin;
    /// Per car model id: how far the model sits below and ahead of the body.
    std::vector<float> yOffset;
    std::vector<float> zOffset;
    int skinID = 0;
    /// Landing streak.
    int streak = 0;
    /// Seconds airborne since the last ground contact.
    float flyTimer = 0.0f;
    Ref<CarTrail> carTrail;
    /// Centre of the band the car may move sideways in: 0 on the stage, -5000 in the shortcut.
    float maxX = 0.0f;
    bool isFinishGround = false;
    /// Depth on the stage of the entry portal the car last took.
    float portalEnterZ = 0.0f;
    RaycastHit hitPos;
    /// Layers that count as ground for the grounded probe.
    int layer = 0;

    /// Half width of the band the car may move sideways in.
    static constexpr float kSideLimit = 7.0f;
    /// How long the needle's push acts: the finish launch changes the car's velocity
    /// by the push times this, over the car's mass (best result: 400 x 0.22 = 88 units/s
    /// forward). Tuned with the finish ground (`RaceFinish`, race/RaceContent.h) so each
    /// result stops a band further.
    static constexpr float kLaunchPushSeconds = 0.22f;
    /// The wreck's slow motion: game speed, and how long it lasts in real seconds.
    static constexpr float kWreckTimeScale = 0.3f;
    static constexpr float kWreckSlowSeconds = 0.8f;
    /// A held left or right key drags like a brisk finger: a third of the window's
    /// width in half a second.
    static constexpr float kKeyDragWidthsPerSecond = 2.0f / 3.0f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    /// Ground within 2 units straight below the body, on `layer`.
    bool IsGrounded() const;
    /// Back to the lowest speed, straight ahead, not turning.
    void ResetSpeed();
    /// The finish launch; `multi` is the needle result from 1 (best) to 4 (weakest).
    void BoostPlayer(int multi);
    /// Destroys the car and ends the race with 2 s of extra delay.
    void Die();
    /// Where the speed stands between its bounds, 0..1.
    float GetCurrentSpeed() const;
    /// Replaces the model by car model `id`.
    void ChangeCar(int id);
    /// Paints the model with colour `id`.
    void ChangeColor(int id);

    /// Switches the model's trails (nothing while it has none).
    void TrailsOff();
    void NormalTrailsOn();
    void FireTrailsOn();

private:
    void FollowModel();
    void FollowLabel();
    void UpdateAttitude(bool grounded, float dt);
    void ReadPointer();
    void Brake();
    void UpdateSpeed(bool grounded);
    /// Crash on a slowing zone while still diving.
    void Crash();
    /// The model is removed, the body frozen, and the race ends.
    void Wreck(float extraDelay);
    /// The moment of a wreck in slow motion, in real time; normal speed again after.
    Routine WreckSlowMotion();

    /// The finger was down at the previous physics step.
    bool fingerDown_ = false;
};

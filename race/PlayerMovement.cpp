#include "race/PlayerMovement.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Template.h"
#include "platform/scene/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "race/CameraEffects.h"
#include "race/CarTrail.h"
#include "race/LevelController.h"
#include "race/PlayerCollision.h"
#include "race/RaceContent.h"
#include "race/RaceDisplay.h"
#include "race/RaceMath.h"
#include "race/RaceScreens.h"
#include "services/AudioManager.h"
#include "services/ParticleManager.h"

// The car models stand on the engine's own never-raycast layer.
static_assert(RaceLayers::IgnoreRaycast == Physics::IgnoreRaycastLayer);

namespace {
float OffsetFor(const std::vector<float>& offsets, int id) {
    return (id >= 0 && id < static_cast<int>(offsets.size())) ? offsets[static_cast<size_t>(id)] : 0.0f;
}
}  // namespace

void PlayerMovement::Awake() {
    rb = GetComponent<Rigidbody>();
    const GameManager* gm = GameManager::Instance();
    maxSpeed = gm->maxSpeed;
    minSpeed = gm->minSpeed;
    diveSpeed = gm->diveSpeed;
}

void PlayerMovement::Start() {
    // The car template is placed by its root; from here on the body carries the
    // place and the root stays at its parent's origin.
    if (Transform* root = transform().parent()) {
        transform().SetLocalPosition(root->localPosition());
        root->SetLocalPosition(Vec3(0.0f));
    }
}

bool PlayerMovement::IsGrounded() const {
    return Physics::Raycast(transform().position(), {0.0f, -2.0f, 0.0f}, 2.0f, layer);
}

void PlayerMovement::FollowModel() {
    Transform* model = followed.Get();
    if (!model) return;
    model->SetPosition(transform().position() + Vec3(0.0f, -OffsetFor(yOffset, skinID), 0.0f) +
                       Vec3(0.0f, 0.0f, OffsetFor(zOffset, skinID)));
}

void PlayerMovement::FollowLabel() {
    Transform* label = followPosition.Get();
    if (!label) return;
    const Vec3 body = transform().position();
    label->SetPosition({body.x, body.y + 0.7f, body.z});
    if (Camera* camera = RaceCamera()) label->SetRotation(camera->transform().rotation());
}

void PlayerMovement::UpdateAttitude(bool grounded, float dt) {
    Transform* model = followed.Get();
    Rigidbody* body = rb.Get();
    if (grounded) {
        if (Physics::Raycast(transform().position(), {0.0f, -0.5f, 0.0f}, hitPos, Physics::Infinity,
                             Physics::DefaultRaycastLayers) &&
            model) {
            const Vec3 up = model->up();
            model->SetUp(up - (up - hitPos.normal) * 0.1f);
        }
    } else if (model && !isStop) {
        const float k = isHold ? -75.0f : -40.0f;
        const float pitch = k * racemath::NormalizedOrZero(body->velocity()).y;
        model->SetRotation(math::RotateTowards(model->rotation(), math::Euler(pitch, 0.0f, 0.0f), 150.0f * dt));
    }
    if (model) {
        const float heading = 40.0f * racemath::NormalizedOrZero(body->velocity()).x;
        model->SetEulerAngles({model->eulerAngles().x, heading, 0.0f});
    }
}

void PlayerMovement::ReadPointer() {
    if (isFinish) {
        // Past the line the finger belongs to the gauge.
        isHold = false;
        deltaPos = 0.0f;
        fingerDown_ = false;
        return;
    }
    // The car drives from the finger as it is at this step, not from the edges alone:
    // a release (or a press) that fell while the race stood still (a pause, a lost
    // focus) reaches no step, and the car must not stay held, or stay unheld, by it.
    const float x = Input::PointerPosition().x;
    const bool down = Input::PointerPressed() || Input::PointerHeld();
    if (down && (Input::PointerPressed() || !fingerDown_)) {
        // A new finger, or one put down while the race stood still: it drives from here.
        startPos = x;
        deltaPos = 0.0f;
    } else if (down) {
        deltaPos = startPos - x;
        startPos = x;
    } else {
        deltaPos = 0.0f;
    }
    fingerDown_ = down;
    // The desktop's keys: left and right drag at a brisk finger's pace, Up / W / Space hold.
    const float axis = Input::HorizontalAxis();
    if (axis != 0.0f) {
        deltaPos -= axis * kKeyDragWidthsPerSecond * static_cast<float>(Screen::windowWidth()) * Time::fixedDeltaTime();
    }
    isHold = down || Input::HoldKey();
}

void PlayerMovement::Brake() {
    Rigidbody& body = *rb;
    if (body.velocity().z < 0.0f) {
        // The car has started to roll back: it stops here and the race is measured.
        GameManager* gm = GameManager::Instance();
        body.SetVelocity(Vec3(0.0f));
        LevelController* level = gm->LevelController.Get();
        const Vec3 at = body.position();
        gm->TempMultiplier = level ? level->GetMultiplier(at.z) : 1.0f;
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySFX(SFX::FINISH);
            audio->PlaySFX(SFX::FINISH_HOLE);
        }
        if (ParticleManager* fx = ParticleManager::Instance()) {
            Transform* parent = level ? &level->transform() : nullptr;
            fx->StartParticle("Confetti_Direct", at + Vec3(2.0f, 0.0f, 0.0f), 0.0f, parent);
            fx->StartParticle("Confetti_Direct", at - Vec3(2.0f, 0.0f, 0.0f), 0.0f, parent);
        }
        gm->FinishGame(true, 0.0f);
        isStop = true;
    } else {
        body.AddForce({0.0f, 0.0f, -20.0f});
    }
}

void PlayerMovement::UpdateSpeed(bool grounded) {
    Rigidbody& body = *rb;
    const GameManager* gm = GameManager::Instance();
    if (isHold) {
        if (grounded) speed += Time::fixedDeltaTime() * gm->increaseSpeedMultiplier;
        if (speed > maxSpeed) speed = maxSpeed;
        if (!grounded && !isFinish) {
            Vec3 v = body.velocity();
            v.y -= diveSpeed;
            body.SetVelocity(v);
        }
    } else if (grounded) {
        speed -= Time::fixedDeltaTime() * gm->decreaseSpeedMultiplier;
    }
    if (speed < minSpeed) speed = minSpeed;
}

void PlayerMovement::FixedUpdate() {
    Rigidbody* body = rb.Get();
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    FollowModel();
    FollowLabel();
    GameManager* gm = GameManager::Instance();
    if (!gm->IsGameplay) return;

    const bool grounded = IsGrounded();
    UpdateAttitude(grounded, dt);
    if (!isStart) {
        isStart = true;
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayCar(true);
        body->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    }
    if (isDie) return;
    if (!grounded) flyTimer += dt;
    ReadPointer();
    if (isFinishGround && !isStop) Brake();
    UpdateSpeed(grounded);
    if (grounded) {
        const Vec3 v = body->velocity();
        body->SetVelocity({v.x, v.y, speed});
        flyTimer = 0.0f;
    }
    if (!isFinish) body->AddForce({-deltaPos * gm->turnSpeed, 0.0f, 0.0f});
    if (AudioManager* audio = AudioManager::Instance()) {
        const float vx = body->velocity().x;
        audio->PlayTire((vx > 0.3f || vx < -0.3f) && grounded);
    }
    Vec3 p = body->position();
    const float clamped = std::clamp(p.x, maxX - kSideLimit, maxX + kSideLimit);
    if (clamped != p.x) {
        p.x = clamped;
        body->SetPosition(p);
    }
}

void PlayerMovement::ResetSpeed() {
    speed = minSpeed;
    if (Rigidbody* body = rb.Get()) {
        body->SetVelocity({0.0f, 0.0f, minSpeed});
        body->SetAngularVelocity(Vec3(0.0f));
    }
}

void PlayerMovement::BoostPlayer(int multi) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::BOOST);
    if (CarTrail* trails = carTrail.Get()) {
        if (multi == 1) {
            trails->FireOnly();
        } else {
            trails->NormalOnly();
        }
    }
    Rigidbody* body = rb.Get();
    if (!body) return;
    // The launch is the needle table's push acting for a fixed time, applied at once as
    // a change of velocity. As a force over one physics step it would depend on the step
    // in force: a tap in the slow motion (short steps) would launch weaker than the
    // needle's time-out, the best result weaker than the worst; and over a normal step
    // it would add a few units per second, too little to carry the car past a band.
    const Vec3 force{0.0f, 30.0f, static_cast<float>(5 - multi) * 100.0f};
    body->AddForce(force * (kLaunchPushSeconds / std::max(body->mass, 1e-6f)), ForceMode::VelocityChange);
}

Routine PlayerMovement::WreckSlowMotion() {
    Time::SetTimeScale(kWreckTimeScale);
    co_await WaitRealSeconds{kWreckSlowSeconds};
    // Only our own slow motion ends here: a pause or a new level has set its own speed.
    if (Time::timeScale() == kWreckTimeScale) Time::SetTimeScale(1.0f);
}

void PlayerMovement::Wreck(float extraDelay) {
    GameManager* gm = GameManager::Instance();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::EXPLODE);
    // The wreck reads at once: the placing and the "YOU" label go, the camera shakes,
    // and the moment plays in slow motion.
    if (Transform* label = followPosition.Get()) label->gameObject().SetActive(false);
    if (RaceDisplay* display = RaceScreens::Gameplay()) display->HidePlacing();
    if (CameraEffects* effects = CameraEffects::Active()) effects->Shake(1.1f, 0.7f);
    StartRoutine(WreckSlowMotion());
    if (Transform* model = followed.Get()) GameObject::Destroy(&model->gameObject());
    gm->TempRank = gm->TempKill;
    isDie = true;
    gm->FinishGame(true, extraDelay);
    Rigidbody* body = rb.Get();
    if (body) body->constraints = RigidbodyConstraints::FreezeAll;
    if (ParticleManager* fx = ParticleManager::Instance()) fx->StartParticle("Car_Explode", transform().position(), 2.0f);
}

void PlayerMovement::Die() {
    streak = 0;
    speed = minSpeed;
    TrailsOff();
    Wreck(2.0f);
}

void PlayerMovement::Crash() { Wreck(0.0f); }

float PlayerMovement::GetCurrentSpeed() const {
    const float range = maxSpeed - minSpeed;
    return range != 0.0f ? (speed - minSpeed) / range : 0.0f;
}

void PlayerMovement::ChangeCar(int id) {
    const GameManager* gm = GameManager::Instance();
    const int count = static_cast<int>(gm->skins.size());
    if (id < 0 || id >= count || !gm->skins[static_cast<size_t>(id)]) {
        Log::Error("car model " + std::to_string(id) + " does not exist (" + std::to_string(count) +
                   " models); the car keeps model 0");
        id = 0;
        if (count == 0 || !gm->skins[0]) return;
    }
    skinID = id;
    if (GameObject* old = skin.Get()) GameObject::Destroy(old);
    Transform* parent = transform().parent();
    GameObject* model =
        gm->skins[static_cast<size_t>(id)]->Instantiate(transform().position(), Quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (!model) {
        skin.Reset();
        followed.Reset();
        carTrail.Reset();
        return;
    }
    // The player's own car is always close to the camera, which lags behind it at speed:
    // it keeps its full meshes at any distance instead of switching to the rivals' far ones.
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) r->farMesh.reset();
    skin = model;
    followed = &model->transform();
    model->AddComponent<PlayerCollision>();
    carTrail = model->GetComponentInChildren<CarTrail>(true);
}

void PlayerMovement::ChangeColor(int id) {
    const GameManager* gm = GameManager::Instance();
    GameObject* model = skin.Get();
    if (!model) return;
    if (skinID < 0 || skinID >= static_cast<int>(gm->carMats.size())) return;
    const auto& paints = gm->carMats[static_cast<size_t>(skinID)].carMats;
    if (id < 0 || id >= static_cast<int>(paints.size())) {
        Log::Error("car model " + std::to_string(skinID) + " has no paint " + std::to_string(id));
        return;
    }
    if (auto* renderer = model->GetComponentInChildren<MeshRenderer>(true)) renderer->material = paints[static_cast<size_t>(id)];
}

void PlayerMovement::TrailsOff() {
    if (CarTrail* trails = carTrail.Get()) trails->TrailsOff();
}

void PlayerMovement::NormalTrailsOn() {
    if (CarTrail* trails = carTrail.Get()) trails->NormalOn();
}

void PlayerMovement::FireTrailsOn() {
    if (CarTrail* trails = carTrail.Get()) trails->FireOn();
}

GAME_COMPONENT(PlayerMovement, field("anim", &PlayerMovement::anim), field("speed", &PlayerMovement::speed),
               field("turnSpeed", &PlayerMovement::turnSpeed), field("followPosition", &PlayerMovement::followPosition),
               field("position", &PlayerMovement::position), field("yOffset", &PlayerMovement::yOffset),
               field("zOffset", &PlayerMovement::zOffset), field("layer", &PlayerMovement::layer));

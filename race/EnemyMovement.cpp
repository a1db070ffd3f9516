/*
 * Drives one rival car from its spawn to the finish line or its wreck. Awake dresses it in a
 * random model and paint, Start hands the root's place to the body, and Update then works every
 * frame: it moves the model, checker and label to the body, tilts the model, and sets the forward
 * speed from DriveSpeed on the ground or caps it through HoldBackInTheAir in flight. Collisions,
 * triggers and Die change the flags that Update and LevelController read. Placings come from
 * counters in GameManager that all rivals share.
 */
#include "race/EnemyMovement.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "race/CarTrail.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceContent.h"
#include "race/RaceMath.h"
#include "race/RaceScreens.h"
#include "services/AudioManager.h"
#include "services/ParticleManager.h"

// The old model is destroyed and its references cleared first, so an early return leaves the rival
// with no model rather than a stale one. ChangeColor needs `skin` and `skinID`, so it runs after
// both are set.
void EnemyMovement::Awake() {
    rb = GetComponent<Rigidbody>();
    if (GameObject* old = skin.Get()) GameObject::Destroy(old);
    skin.Reset();
    followed.Reset();
    carTrail.Reset();
    // Models that could not be loaded were left empty by the template: wear one of the others.
    skins.erase(std::remove(skins.begin(), skins.end(), nullptr), skins.end());
    if (skins.empty()) {
        Log::Error("rival '" + gameObject().name + "' has no car models to wear");
        return;
    }
    skinID = Random::Range(0, static_cast<int>(skins.size()));
    const auto& model = skins[static_cast<size_t>(skinID)];
    GameObject* made = model ? model->Instantiate(transform().position(), Quat(1.0f, 0.0f, 0.0f, 0.0f), transform().parent())
                             : nullptr;
    if (!made) return;
    made->tag = "Enemy";
    skin = made;
    followed = &made->transform();
    ChangeColor();
    carTrail = made->GetComponentInChildren<CarTrail>(true);
}

void EnemyMovement::Start() {
    // The template is placed by its root; from here on the body carries the place.
    if (Transform* root = transform().parent()) {
        // The root's place must be copied before the root is zeroed, or it is lost. With the root
        // at local z 40, the body takes 40 and the root goes to 0.
        transform().SetLocalPosition(root->localPosition());
        root->SetLocalPosition(Vec3(0.0f));
    }
}

bool EnemyMovement::IsGrounded() const {
    return Physics::Raycast(transform().position(), {0.0f, -3.0f, 0.0f}, 3.0f, layer);
}

// The paint list is picked by `skinID` and the paint by the number drawn. If either index lies
// beyond its list, the model keeps the material it came with.
void EnemyMovement::ChangeColor() {
    const int colour = Random::Range(0, 6);
    GameObject* model = skin.Get();
    const GameManager* gm = GameManager::Instance();
    if (!model || skinID >= static_cast<int>(gm->carMats.size())) return;
    const auto& paints = gm->carMats[static_cast<size_t>(skinID)].carMats;
    if (colour >= static_cast<int>(paints.size())) return;
    if (auto* renderer = model->GetComponentInChildren<MeshRenderer>(true))
        renderer->material = paints[static_cast<size_t>(colour)];
}

bool EnemyMovement::RaysCurrent() const {
    return rays_.step == Physics::stepCount() && rays_.origin == transform().position();
}

bool EnemyMovement::GroundedThisStep() {
    if (!RaysCurrent()) {
        // Starting from a fresh struct also clears `attitudeCast`, so UpdateAttitude casts its own
        // ray again for the new step.
        rays_ = GroundRays{};
        rays_.step = Physics::stepCount();
        rays_.origin = transform().position();
        rays_.grounded = IsGrounded();
    }
    return rays_.grounded;
}

void EnemyMovement::UpdateAttitude(bool grounded, float dt) {
    Transform* model = followed.Get();
    if (!model) return;
    if (grounded) {
        if (!RaysCurrent() || !rays_.attitudeCast) {
            rays_.attitudeCast = true;
            rays_.attitudeHit = Physics::Raycast(transform().position(), {0.0f, -0.5f, 0.0f}, rays_.attitude,
                                                 Physics::Infinity, Physics::DefaultRaycastLayers);
        }
        if (rays_.attitudeHit) {
            hitPos = rays_.attitude;
            // Moves the up vector a tenth of the way to the ground normal on each call, so the
            // model eases over bumps instead of snapping to them.
            const Vec3 up = model->up();
            model->SetUp(up - (up - hitPos.normal) * 0.1f);
        }
    } else if (Rigidbody* body = rb.Get()) {
        // The nose follows the flight path: level flight gives 0 degrees, straight up -40 and
        // straight down 40. A climb at 45 degrees gives about -28. The turn is limited to 50
        // degrees per second.
        const float pitch = -40.0f * racemath::NormalizedOrZero(body->velocity()).y;
        model->SetRotation(math::RotateTowards(model->rotation(), math::Euler(pitch, 0.0f, 0.0f), 50.0f * dt));
    }
}

void EnemyMovement::Update() {
    Rigidbody* body = rb.Get();
    if (!body) return;
    const Vec3 at = transform().position();
    // The model hangs under the body's parent, not under the body, so it has to be carried along
    // by hand. A model index without a `yOffset` entry gets no drop.
    if (Transform* model = followed.Get()) {
        const float drop = skinID < static_cast<int>(yOffset.size()) ? yOffset[static_cast<size_t>(skinID)] : 0.0f;
        model->SetPosition(at + Vec3(0.0f, -drop, 0.0f));
    }
    // LevelController::Position turns `posOffset` to -0.5 once the player is level or ahead, which
    // puts the checker behind the body from the next frame.
    if (Transform* checker = positionChecker.Get()) checker->SetPosition(at + Vec3(0.0f, 0.0f, posOffset));
    if (Transform* label = followPosition.Get()) {
        label->SetPosition({at.x, at.y + 0.7f, at.z});
        if (Camera* camera = RaceCamera()) label->SetRotation(camera->transform().rotation());
    }
    if (isDie) {
        // A wrecked rival tumbles with its body.
        if (Transform* model = followed.Get()) model->SetRotation(body->rotation());
        return;
    }
    // With the game time stopped (the pause dialog) nothing of the drive may pile up
    // for the next physics step.
    if (Time::deltaTime() <= 0.0f) return;

    const bool grounded = GroundedThisStep();
    UpdateAttitude(grounded, Time::deltaTime());
    GameManager* gm = GameManager::Instance();
    // Holds the rival at the start until gameplay begins. Once `isStart` is set it drives on even
    // after gameplay has ended.
    if (!gm->IsGameplay && !isStart) return;
    LevelController* level = gm->LevelController.Get();
    PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
    // While the player is in a portal the rival stands still, so it gains no ground meanwhile.
    if (player && player->isPortal) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        body->constraints = RigidbodyConstraints::FreezeAll;
        return;
    }
    // Releases the portal's FreezeAll. Yaw and roll stay locked, so bumps cannot turn the car off
    // its line, while pitch is free for slopes.
    body->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    isStart = true;
    if (grounded) {
        // Only z is overwritten; sideways drift and vertical motion stay with the physics.
        const Vec3 v = body->velocity();
        body->SetVelocity({v.x, v.y, DriveSpeed()});
    } else {
        HoldBackInTheAir(*body);
    }
    body->AddForce({Random::Range(-25.0f, 25.0f), 0.0f, 0.0f});
    Vec3 p = body->position();
    const float clamped = std::clamp(p.x, -kSideLimit, kSideLimit);
    // The body is written only when it has left the band, so normal driving is not disturbed by a
    // position set every frame.
    if (clamped != p.x) {
        p.x = clamped;
        body->SetPosition(p);
    }
}

// With speed 30, `catchUpFrom` 8, gain 0.5 and maximum 10, a rival 20 units behind has 12 units
// beyond the threshold and drives at 36. At 40 units behind the gain would be 16, is capped at 10,
// and gives 40. Without a player still racing on the stage, the plain cruising speed applies.
float EnemyMovement::DriveSpeed() const {
    if (catchUpGain <= 0.0f || catchUpMax <= 0.0f || isDie || isFinish) return speed;
    const GameManager* gm = GameManager::Instance();
    LevelController* level = gm->LevelController.Get();
    PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
    if (!player || player->isPortal || player->isFinish || player->isDie) return speed;
    const float behind = player->transform().position().z - transform().position().z - catchUpFrom;
    return behind > 0.0f ? speed + std::min(behind * catchUpGain, catchUpMax) : speed;
}

void EnemyMovement::HoldBackInTheAir(Rigidbody& body) const {
    // A rival that took off with catch-up speed would carry it through the flight and
    // past the player; near the player it flies no faster than its own cruise or the player.
    if (catchUpGain <= 0.0f || catchUpMax <= 0.0f || isFinish) return;
    const GameManager* gm = GameManager::Instance();
    LevelController* level = gm->LevelController.Get();
    PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
    Rigidbody* car = player ? player->rb.Get() : nullptr;
    if (!car || player->isPortal || player->isFinish || player->isDie) return;
    const float behind = player->transform().position().z - transform().position().z;
    // Applies from 1 unit ahead of the player to `kCatchUpNear` behind. With a cruise of 30 and
    // the player at 35, a rival flying at 40 is cut to 35; a slower one is left alone.
    if (behind < -1.0f || behind > kCatchUpNear) return;
    const float limit = std::max(speed, car->velocity().z);
    Vec3 v = body.velocity();
    if (v.z > limit) {
        v.z = limit;
        body.SetVelocity(v);
    }
}

void EnemyMovement::Die(const Vec3& pos) {
    GameManager* gm = GameManager::Instance();
    // A second hit on a wreck must stop here, or it would take another placing from `TempKill`.
    if (isDie || !gm->IsGameplay) return;
    Rigidbody* body = rb.Get();
    // Every lock has to go, or the spin set below could not tumble the car.
    if (body) body->constraints = RigidbodyConstraints::None;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::EXPLODE);
    const float was = body ? body->velocity().z : 0.0f;
    speed = 0.0f;
    // Wrecks take placings from `TempKill` downwards, while finishers take theirs from
    // `FinishCount` upwards.
    rank = gm->TempKill;
    gm->TempKill = gm->TempKill - 1;
    isDie = true;
    if (ParticleManager* fx = ParticleManager::Instance()) {
        fx->StartParticle("Car_Hit", pos, 2.0f);
        if (Transform* model = followed.Get()) fx->StartParticle("Car_Smoke", 2.0f, model);
    }
    if (!body) return;
    // The hit throws the rival up and away from the side it was struck on, still
    // sliding on down the hill, and sets it spinning: it reads as a hit, not a stop.
    const Vec3 at = body->position();
    // A rival at x 2 struck at x 1 is thrown to the right, one at x 0 to the left; equal x counts
    // as right. A forward speed of 30 leaves 18 after the hit.
    const float away = at.x >= pos.x ? 1.0f : -1.0f;
    body->SetVelocity({away * kThrowSideways, kThrowUp, was * kThrowKeepsForward});
    body->SetAngularVelocity({Random::Range(-4.0f, 4.0f), away * Random::Range(6.0f, 9.0f), away * Random::Range(3.0f, 6.0f)});
}

std::string EnemyMovement::PlacingText(int rank) {
    const char* suffix = rank < 2 ? "ST" : rank == 2 ? "ND" : rank == 3 ? "RD" : "TH";
    return std::to_string(rank) + suffix;
}

void EnemyMovement::Position() {
    // A rival has no placing until it finishes or is destroyed; "0ST" over its roof
    // would only puzzle the player, so the label stays empty until then.
    if (TextLabel* label = position.Get()) label->text = rank > 0 ? PlacingText(rank) : std::string();
}

void EnemyMovement::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject().CompareTag(RaceTags::Finish)) return;
    if (Rigidbody* body = rb.Get()) {
        body->SetVelocity(Vec3(0.0f));
        body->constraints = RigidbodyConstraints::FreezeAll;
    }
}

void EnemyMovement::OnTriggerEnter(Collider& other) {
    GameObject& zone = other.gameObject();
    if (zone.CompareTag(RaceTags::FinishLine)) {
        GameManager* gm = GameManager::Instance();
        // Ends the catch-up, and makes LevelController count this rival as ahead whatever its
        // depth, since its placing is now settled.
        isFinish = true;
        if (Transform* label = followPosition.Get()) label->gameObject().SetActive(false);
        rank = gm->FinishCount;
        gm->FinishCount = gm->FinishCount + 1;
        if (CarTrail* trails = carTrail.Get()) trails->NormalOnly();
    } else if (zone.CompareTag(RaceTags::PositionChecker)) {
        if (!GameManager::Instance()->IsGameplay) return;
        // The checker's parent also holds the rival it belongs to, so the search starts there.
        // Both rivals then refresh their labels.
        Transform* owner = zone.transform().parent();
        if (EnemyMovement* other = owner ? owner->gameObject().GetComponentInChildren<EnemyMovement>() : nullptr)
            other->Position();
        Position();
    } else if (zone.CompareTag(RaceTags::Jump)) {
        ++streak;
        if (CarTrail* trails = carTrail.Get()) {
            // The first three ramps light the ordinary trails; from the fourth on, fire replaces
            // them.
            if (streak > 3) {
                trails->FireOnly();
            } else {
                trails->NormalOn();
            }
        }
    }
}

// `skins` is wrapped in OptionalRefs because a model may fail to load; Awake then drops the empty
// entries.
GAME_COMPONENT(EnemyMovement, field("positionChecker", &EnemyMovement::positionChecker),
               field("posOffset", &EnemyMovement::posOffset), OptionalRefs(field("skins", &EnemyMovement::skins)),
               field("followPosition", &EnemyMovement::followPosition), field("position", &EnemyMovement::position),
               field("yOffset", &EnemyMovement::yOffset), field("layer", &EnemyMovement::layer),
               field("catchUpFrom", &EnemyMovement::catchUpFrom), field("catchUpGain", &EnemyMovement::catchUpGain),
               field("catchUpMax", &EnemyMovement::catchUpMax));

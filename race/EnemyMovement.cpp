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
#include "race/RaceLayers.h"
#include "race/RaceMath.h"
#include "race/RaceScreens.h"
#include "services/AudioManager.h"
#include "services/ParticleManager.h"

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
        transform().SetLocalPosition(root->localPosition());
        root->SetLocalPosition(Vec3(0.0f));
    }
}

bool EnemyMovement::IsGrounded() const {
    return Physics::Raycast(transform().position(), {0.0f, -3.0f, 0.0f}, 3.0f, layer);
}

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

void EnemyMovement::UpdateAttitude(bool grounded, float dt) {
    Transform* model = followed.Get();
    if (!model) return;
    if (grounded) {
        if (Physics::Raycast(transform().position(), {0.0f, -0.5f, 0.0f}, hitPos, Physics::Infinity,
                             Physics::DefaultRaycastLayers)) {
            const Vec3 up = model->up();
            model->SetUp(up - (up - hitPos.normal) * 0.1f);
        }
    } else if (Rigidbody* body = rb.Get()) {
        const float pitch = -40.0f * racemath::NormalizedOrZero(body->velocity()).y;
        model->SetRotation(math::RotateTowards(model->rotation(), math::Euler(pitch, 0.0f, 0.0f), 50.0f * dt));
    }
}

void EnemyMovement::Update() {
    Rigidbody* body = rb.Get();
    if (!body) return;
    const Vec3 at = transform().position();
    if (Transform* model = followed.Get()) {
        const float drop = skinID < static_cast<int>(yOffset.size()) ? yOffset[static_cast<size_t>(skinID)] : 0.0f;
        model->SetPosition(at + Vec3(0.0f, -drop, 0.0f));
    }
    if (Transform* checker = positionChecker.Get()) checker->SetPosition(at + Vec3(0.0f, 0.0f, posOffset));
    if (Transform* label = followPosition.Get()) {
        label->SetPosition({at.x, at.y + 0.7f, at.z});
        if (Camera* camera = RaceCamera()) label->SetRotation(camera->transform().rotation());
    }
    if (isDie) return;
    // With the game time stopped (the pause dialog) nothing of the drive may pile up
    // for the next physics step.
    if (Time::deltaTime() <= 0.0f) return;

    const bool grounded = IsGrounded();
    UpdateAttitude(grounded, Time::deltaTime());
    GameManager* gm = GameManager::Instance();
    if (!gm->IsGameplay && !isStart) return;
    LevelController* level = gm->LevelController.Get();
    PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;
    if (player && player->isPortal) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        body->constraints = RigidbodyConstraints::FreezeAll;
        return;
    }
    body->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    isStart = true;
    if (grounded) {
        const Vec3 v = body->velocity();
        body->SetVelocity({v.x, v.y, speed});
    }
    body->AddForce({Random::Range(-25.0f, 25.0f), 0.0f, 0.0f});
    Vec3 p = body->position();
    const float clamped = std::clamp(p.x, -kSideLimit, kSideLimit);
    if (clamped != p.x) {
        p.x = clamped;
        body->SetPosition(p);
    }
}

void EnemyMovement::Die(const Vec3& pos) {
    GameManager* gm = GameManager::Instance();
    if (isDie || !gm->IsGameplay) return;
    Rigidbody* body = rb.Get();
    if (body) body->constraints = RigidbodyConstraints::None;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::EXPLODE);
    speed = 0.0f;
    rank = gm->TempKill;
    gm->TempKill = gm->TempKill - 1;
    if (body) body->SetVelocity(Vec3(0.0f));
    isDie = true;
    if (ParticleManager* fx = ParticleManager::Instance()) fx->StartParticle("Car_Hit", pos, 2.0f);
    if (body) {
        const Vec3 at = body->position();
        body->AddExplosionForce(3000.0f, {at.x + pos.x, at.y - 1.0f, at.z + 0.3f}, 500.0f, 0.0f, ForceMode::Force);
    }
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
    if (!collision.gameObject().CompareTag("Finish")) return;
    if (Rigidbody* body = rb.Get()) {
        body->SetVelocity(Vec3(0.0f));
        body->constraints = RigidbodyConstraints::FreezeAll;
    }
}

void EnemyMovement::OnTriggerEnter(Collider& other) {
    GameObject& zone = other.gameObject();
    if (zone.CompareTag("FinishLine")) {
        GameManager* gm = GameManager::Instance();
        isFinish = true;
        if (Transform* label = followPosition.Get()) label->gameObject().SetActive(false);
        rank = gm->FinishCount;
        gm->FinishCount = gm->FinishCount + 1;
        if (CarTrail* trails = carTrail.Get()) trails->NormalOnly();
    } else if (zone.CompareTag("PositionChecker")) {
        if (!GameManager::Instance()->IsGameplay) return;
        Transform* owner = zone.transform().parent();
        if (EnemyMovement* other = owner ? owner->gameObject().GetComponentInChildren<EnemyMovement>() : nullptr)
            other->Position();
        Position();
    } else if (zone.CompareTag("Jump")) {
        ++streak;
        if (CarTrail* trails = carTrail.Get()) {
            if (streak > 3) {
                trails->FireOnly();
            } else {
                trails->NormalOn();
            }
        }
    }
}

GAME_COMPONENT(EnemyMovement, field("positionChecker", &EnemyMovement::positionChecker),
               field("posOffset", &EnemyMovement::posOffset), OptionalRefs(field("skins", &EnemyMovement::skins)),
               field("followPosition", &EnemyMovement::followPosition), field("position", &EnemyMovement::position),
               field("yOffset", &EnemyMovement::yOffset), field("layer", &EnemyMovement::layer));

/*
 * Turns what the car model touches into effects on the PlayerMovement that stands under the same
 * root. Solid hits matter only for rivals; triggers are told apart by tag. Coins are settled
 * before the player is looked up, while boosters and portals need it. A portal changes the body's
 * place, the sideways band maxX and the speed in one go, and place and band must agree because
 * PlayerMovement::FixedUpdate clamps x to the band.
 */
#include "race/PlayerCollision.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/host/Device.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "race/CameraEffects.h"
#include "race/CameraMovement.h"
#include "race/EnemyMovement.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/PlayerMovement.h"
#include "race/RaceContent.h"
#include "race/RaceDisplay.h"
#include "race/RaceScreens.h"
#include "services/AudioManager.h"
#include "services/ParticleManager.h"

namespace {
constexpr int kCoinValue = 20;
constexpr float kBoosterStep = 4.0f;
constexpr float kShortcutBand = -5000.0f;

void Play(SFX sfx) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}
}  // namespace

PlayerMovement* PlayerCollision::Player() const {
    // The model stands beside the body under the car's root.
    if (Transform* root = transform().parent()) {
        if (auto* player = root->gameObject().GetComponentInChildren<PlayerMovement>(true)) return player;
    }
    // With no PlayerMovement under the root, the level's reference is used; if that is null too,
    // OnTriggerEnter handles nothing but coins.
    LevelController* level = GameManager::Instance()->LevelController.Get();
    return level ? level->playerMovement.Get() : nullptr;
}

void PlayerCollision::OnCollisionEnter(const Collision& collision) {
    GameObject& other = collision.gameObject();
    if (!other.CompareTag(RaceTags::Enemy)) return;
    Transform* owner = other.transform().parent();
    EnemyMovement* rival = owner ? owner->gameObject().GetComponentInChildren<EnemyMovement>() : nullptr;
    if (!rival) return;
    // A collision may carry no contact points; the rival's own position then stands in for the
    // point of impact.
    const Vec3 point = collision.contacts.empty() ? other.transform().position() : collision.contacts[0].point;
    const bool wasAlive = !rival->isDie;
    rival->Die(point);
    // The shake belongs to the hit that wrecks the rival: touching one already wrecked, or one
    // that Die leaves alive, does not shake the camera.
    if (wasAlive && rival->isDie) {
        if (CameraEffects* effects = CameraEffects::Active()) effects->Shake(0.45f, 0.3f);
    }
}

void PlayerCollision::OnTriggerEnter(Collider& other) {
    GameManager* gm = GameManager::Instance();
    GameObject& thing = other.gameObject();
    if (thing.CompareTag(RaceTags::Coin)) {
        // The place is read before the coin is destroyed, because the particle effect below still
        // needs it.
        const Vec3 at = thing.transform().position();
        GameObject::Destroy(&thing);
        Play(SFX::COIN);
        gm->TempMoney = gm->TempMoney + kCoinValue;
        if (RaceDisplay* display = RaceScreens::Gameplay()) display->GetCoin(kCoinValue);
        Vibration::Vibrate(5);
        if (ParticleManager* fx = ParticleManager::Instance()) fx->StartParticle("Get_Coin", at, 2.0f);
        return;
    }
    PlayerMovement* player = Player();
    if (!player) return;
    if (thing.CompareTag(RaceTags::Booster)) {
        Play(SFX::BOOST);
        // No cap is applied here: PlayerMovement::UpdateSpeed cuts the speed to maxSpeed while the
        // finger holds, and otherwise lets it fall off on the ground.
        player->speed += kBoosterStep;
        if (CameraEffects* effects = CameraEffects::Active()) effects->Shake(0.2f, 0.2f);
    } else if (thing.CompareTag(RaceTags::PortalEnter)) {
        Play(SFX::PORTAL_ENTER);
        isPortal = true;
        player->isPortal = true;
        player->portalEnterZ = thing.transform().position().z;
        // The band becomes -5007 to -4993. Left at 0, the next clamp would pull a car at x -5000
        // back to -7.
        player->maxX = kShortcutBand;
        player->ResetSpeed();
        LevelControllerShortcut* shortcut = gm->LevelControllerShortcut.Get();
        Rigidbody* body = player->rb.Get();
        if (shortcut && shortcut->spawnPoint && body) {
            // The sideways offset from the portal's centre carries over.
            const float side = transform().position().x - thing.transform().position().x;
            body->SetPosition(shortcut->spawnPoint->position() + Vec3(side, 0.0f, 0.0f));
        }
        if (CameraMovement* camera = gm->camMove.Get()) camera->Transition(thing.transform());
    } else if (thing.CompareTag(RaceTags::PortalExit)) {
        // Leaving plays the entry sound as well.
        Play(SFX::PORTAL_ENTER);
        player->isPortal = false;
        player->maxX = 0.0f;
        LevelController* level = gm->LevelController.Get();
        Rigidbody* body = player->rb.Get();
        // This is the level's portalExit, not the shortcut's. No sideways offset is kept: the body
        // lands exactly on it, within the restored band of -7 to 7.
        if (level && level->portalExit && body) body->SetPosition(level->portalExit->position());
        player->ResetSpeed();
        if (level) level->Position();
        if (CameraMovement* camera = gm->camMove.Get()) camera->TransitionExit(thing.transform());
    } else if (thing.CompareTag(RaceTags::PortalRed)) {
        // Die destroys the model this component sits on, so nothing that uses the model may follow
        // it.
        player->Die();
    }
}

GAME_COMPONENT(PlayerCollision, field("isPortal", &PlayerCollision::isPortal));

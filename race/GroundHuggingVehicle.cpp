#include "race/GroundHuggingVehicle.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/RaceMath.h"

void GroundHuggingVehicle::Update() {
    Transform& self = transform();
    pos = self.position();
    // The ground is felt once per physics step (the frames between read the last step's
    // rays): a car on the roadside needs no more, and a race has many frames per step.
    const uint64_t step = Physics::stepCount();
    const bool feel = step != feltStep_;
    feltStep_ = step;
    // Over a gap the last hover height stays (and before the first hit, the height it has).
    if (feel && Physics::Raycast(pos, -math::Up(), hitPos, 100.0f, layer)) hasHeight_ = true;
    if (hasHeight_) self.SetPosition({pos.x, hitPos.point.y + hoverHeight, pos.z});

    const Vec3 probe = raycastPoint ? raycastPoint->position() : self.position();
    if (feel && Physics::Raycast(probe, -math::Up(), hit)) hasNormal_ = true;
    if (hasNormal_) {
        const Vec3 up = self.up();
        self.SetUp(up - (up - hit.normal) * 0.1f);
    }

    rotationAmount = Input::HorizontalAxis() * 120.0f * Time::deltaTime();
    GameObject* model = carModel.Get();
    Transform& driven = model ? model->transform() : self;
    if (rotationAmount != 0.0f) driven.Rotate({0.0f, rotationAmount, 0.0f});
    forwardDirection = driven.forward();
    self.SetPosition(self.position() + forwardDirection * Time::deltaTime() * speed);
}

GAME_COMPONENT(GroundHuggingVehicle, field("carModel", &GroundHuggingVehicle::carModel),
               field("raycastPoint", &GroundHuggingVehicle::raycastPoint),
               field("hoverHeight", &GroundHuggingVehicle::hoverHeight), field("speed", &GroundHuggingVehicle::speed),
               field("layer", &GroundHuggingVehicle::layer));

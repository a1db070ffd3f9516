/*
 * Checks when contact-begin callbacks fire, on which side, and what they carry. Objects are driven
 * towards each other by a Rigidbody velocity or by a component that moves the transform, and
 * ContactLog records what each side hears. Most tests count entries after a fixed number of steps,
 * so start distance, speed and step count belong together: change one and the contact may no
 * longer fall inside the run. Later tests destroy or deactivate objects around a contact, and the
 * last one starts a coroutine from inside a callback.
 */
#include "PhysicsFixture.h"

namespace {

/// Moves its object by a fixed step every frame, as game code moves a car model.
class Mover : public Component {
public:
    // Applied once per Update. Step() runs one physics step per frame, so here it is also the
    // distance per step.
    Vec3 perFrame{0.0f};
    void Update() override { transform().Translate(perFrame); }
};

/// Destroys objects from inside its contact callbacks.
class Destroyer : public Component {
public:
    Ref<GameObject> victim;
    bool destroySelf = false;
    int* tally = nullptr;
    void OnTriggerEnter(Collider&) override { Act(); }
    void OnCollisionEnter(const Collision&) override { Act(); }
    // The count comes first so that a call is recorded whatever is destroyed after it. The victim
    // is looked up through its reference, which gives null if it has already gone.
    void Act() {
        if (tally) ++*tally;
        if (GameObject* v = victim.Get()) GameObject::Destroy(v);
        if (destroySelf) GameObject::Destroy(&gameObject());
    }
};

TEST_F(PhysicsTest, BodyPassingThroughStaticTriggerFiresBeginOnceOnBothSides) {
    Physics::SetGravity(Vec3(0.0f));
    // Spans z = 4 to 6. The car, half a unit long each way from its centre, overlaps it while its
    // centre is between 3.5 and 6.5.
    GameObject& trigger = Box("Zone", {0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 2.0f}, true);
    auto& zoneLog = trigger.AddComponent<ContactLog>();
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f});
    auto& carLog = car.AddComponent<ContactLog>();
    Body(car).SetVelocity({0.0f, 0.0f, 10.0f});
    Step(100);  // 2 s at 10 units/s: well through and out
    EXPECT_GT(car.transform().position().z, 15.0f) << "a trigger never stops a body";
    EXPECT_EQ(carLog.Count(true, "Zone"), 1);
    EXPECT_EQ(zoneLog.Count(true, "Car"), 1);
    // No further entry of either kind: passing through the trigger must not also be logged as a
    // collision.
    EXPECT_EQ(carLog.entries.size(), 1u);
}

TEST_F(PhysicsTest, LeavingAndComingBackFiresAgain) {
    Physics::SetGravity(Vec3(0.0f));
    Box("Zone", {0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 2.0f}, true);
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f});
    auto& log = car.AddComponent<ContactLog>();
    Rigidbody& rb = Body(car);
    rb.SetVelocity({0.0f, 0.0f, 10.0f});
    Step(100);
    // The first leg ends near z = 20, well past the zone, so the contact has ended before the car
    // turns back through it.
    rb.SetVelocity({0.0f, 0.0f, -10.0f});
    Step(100);
    EXPECT_EQ(log.Count(true, "Zone"), 2);
}

TEST_F(PhysicsTest, TriggerMovedEveryFrameFiresWhenABodyPasses) {
    Physics::SetGravity(Vec3(0.0f));
    // The checker is carried ahead of a standing rival; the car overtakes through it.
    GameObject& checker = Box("Checker", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 0.5f}, true);
    auto& mover = checker.AddComponent<Mover>();
    // Moves from z = 20 to 22 over 100 steps while the car covers about 40 units, so the car
    // passes through it and ends far ahead.
    mover.perFrame = {0.0f, 0.0f, 0.02f};
    auto& checkerLog = checker.AddComponent<ContactLog>();
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f});
    auto& carLog = car.AddComponent<ContactLog>();
    Body(car).SetVelocity({0.0f, 0.0f, 20.0f});
    Step(100);
    EXPECT_GT(car.transform().position().z, checker.transform().position().z + 5.0f);
    EXPECT_EQ(carLog.Count(true, "Checker"), 1);
    EXPECT_EQ(checkerLog.Count(true, "Car"), 1);
}

TEST_F(PhysicsTest, MovedColliderEnteringAStaticTriggerFires) {
    GameObject& pickup = Box("Coin", {0.0f, 0.0f, 3.0f}, Vec3(1.0f), true);
    auto& coinLog = pickup.AddComponent<ContactLog>();
    GameObject& model = Box("Model", {0.0f, 0.0f, 0.0f});
    // Neither object has a Rigidbody; the changing transform alone must make the model count as
    // moving. It travels 6 units and passes the coin at z = 3.
    model.AddComponent<Mover>().perFrame = {0.0f, 0.0f, 0.1f};
    auto& modelLog = model.AddComponent<ContactLog>();
    Step(60);
    EXPECT_EQ(modelLog.Count(true, "Coin"), 1);
    EXPECT_EQ(coinLog.Count(true, "Model"), 1);
}

TEST_F(PhysicsTest, TwoMovedCollidersTouchingCollideWithAContactPoint) {
    GameObject& player = Box("PlayerModel", {-3.0f, 0.0f, 0.0f});
    // The facing sides start at x = -2.5 and 2.5. The gap of 5 closes by 0.1 per step, so they
    // touch after about 50 of the 60 steps.
    player.AddComponent<Mover>().perFrame = {0.05f, 0.0f, 0.0f};
    auto& playerLog = player.AddComponent<ContactLog>();
    GameObject& rival = Box("RivalModel", {3.0f, 0.0f, 0.0f});
    rival.AddComponent<Mover>().perFrame = {-0.05f, 0.0f, 0.0f};
    auto& rivalLog = rival.AddComponent<ContactLog>();
    Step(60);
    ASSERT_EQ(playerLog.Count(false, "RivalModel"), 1);
    ASSERT_EQ(rivalLog.Count(false, "PlayerModel"), 1);
    // The count asserted above guarantees that the first entry exists before it is read.
    const Collision& hit = playerLog.entries[0].collision;
    ASSERT_GE(hit.contactCount(), 1);
    // They meet around x = 0; the normal points from the rival towards the player.
    EXPECT_NEAR(hit.GetContact(0).point.x, 0.0f, 0.2f);
    EXPECT_LT(hit.GetContact(0).normal.x, -0.9f);
    EXPECT_GT(rivalLog.entries[0].collision.GetContact(0).normal.x, 0.9f);
    // Velocity of the other object minus that of the listener: -2.5 - 2.5 = -5 as the player hears
    // it.
    EXPECT_NEAR(hit.relativeVelocity.x, -5.0f, 0.5f) << "the rival closes in at 2.5 units/s each way";
    // The rival is a bare collider moved by its transform, so there is no Rigidbody to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformMeetsTriggersAndPushesBodies) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& zone = Box("Zone", {0.0f, 0.0f, 3.0f}, Vec3(1.0f), true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& crate = Box("Crate", {0.0f, 0.0f, 8.0f});
    Rigidbody& crateBody = Body(crate);
    GameObject& plough = Box("Plough", {0.0f, 0.0f, 0.0f});
    Body(plough).isKinematic = true;
    // Covers 10 units in 100 steps. Its front face reaches the crate's near side at z = 7.5 after
    // about 70 steps, leaving 30 to push.
    plough.AddComponent<Mover>().perFrame = {0.0f, 0.0f, 0.1f};
    Step(100);
    EXPECT_EQ(zoneLog.Count(true, "Plough"), 1);
    EXPECT_GT(crate.transform().position().z, 9.0f) << "the kinematic body pushed the crate on";
    EXPECT_GT(crateBody.velocity().z, 0.0f);
}

TEST_F(PhysicsTest, MovedColliderMeasuresItsSpeedAcrossQueriesBetweenSteps) {
    GameObject& wall = Box("Wall", {0.0f, 0.0f, 0.0f});
    wall.AddComponent<Mover>().perFrame = {0.0f, 0.0f, 0.1f};  // 5 units/s
    GameObject& car = Box("Car", {0.0f, 0.0f, 1.5f});
    auto& log = car.AddComponent<ContactLog>();
    // Switched off for this body alone, so the car hangs in the wall's path instead of falling
    // away from it.
    Body(car).useGravity = false;
    // A gap of 0.5 at 0.1 per frame closes in about five steps. The limit of 20 ends the loop if
    // no contact ever comes, and the assertion below then fails.
    for (int i = 0; i < 20 && log.entries.empty(); ++i) {
        Step();
        // If the query used up the wall's movement, the next step would see a wall that had not
        // moved and report a speed near zero instead of 5.
        Physics::Raycast({0, 10, 0}, {0, -1, 0});  // a query after the frame's move, before the next step
    }
    ASSERT_EQ(log.Count(false, "Wall"), 1);
    EXPECT_NEAR(log.entries[0].collision.relativeVelocity.z, 5.0f, 0.5f);
}

TEST_F(PhysicsTest, StaticCollidersNeverReportEachOther) {
    // Overlaps B from the start, yet neither has a Rigidbody or moves, so no callback is due.
    GameObject& a = Box("A", {0.0f, 0.0f, 0.0f}, Vec3(2.0f), true);
    auto& log = a.AddComponent<ContactLog>();
    Box("B", {0.5f, 0.0f, 0.0f});
    Step(5);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(PhysicsTest, BodyLandingOnGroundCollidesOnceWhileResting) {
    Ground();
    GameObject& car = Box("Car", {0.0f, 2.0f, 0.0f});
    auto& log = car.AddComponent<ContactLog>();
    Body(car);
    Step(200);
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f);
    ASSERT_EQ(log.Count(false, "Ground"), 1) << "a resting contact must not flicker";
    const Collision& c = log.entries[0].collision;
    EXPECT_GT(c.GetContact(0).normal.y, 0.9f) << "the ground pushes up";
    // Positive because it is the ground's velocity minus the car's: the car comes down, so the
    // difference points up.
    EXPECT_GT(c.relativeVelocity.y, 3.0f) << "it fell onto the ground";
}

TEST_F(PhysicsTest, CollisionNamesTheColliderOfACompoundBodyThatWasHit) {
    Ground();
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& top = car.AddComponent<BoxCollider>();
    top.SetCenter({0.0f, 1.0f, 0.0f});
    // The sphere is centred two units below the box on the same object, so it reaches the ground
    // first.
    auto& bottom = car.AddComponent<SphereCollider>();
    bottom.SetCenter({0.0f, -1.0f, 0.0f});
    auto& log = car.AddComponent<ContactLog>();
    Body(car);
    Step(100);
    ASSERT_EQ(log.Count(false, "Ground"), 1);
    // Compared by address, since both shapes belong to one object and its name could not tell them
    // apart.
    EXPECT_EQ(log.entries[0].collision.GetContact(0).thisCollider, &bottom);
}

TEST_F(PhysicsTest, DestroyingInsideACallbackIsSafeAndSilencesTheDestroyed) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& zone = Box("Zone", {0.0f, 0.0f, 3.0f}, Vec3(2.0f), true);
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f});
    Body(car).SetVelocity({0.0f, 0.0f, 10.0f});
    // Whichever side hears first destroys both objects: no later component of
    // either object may hear of the contact.
    auto& carDestroyer = car.AddComponent<Destroyer>();
    carDestroyer.victim = Ref<GameObject>(&zone);
    carDestroyer.destroySelf = true;
    auto& zoneDestroyer = zone.AddComponent<Destroyer>();
    zoneDestroyer.victim = Ref<GameObject>(&car);
    zoneDestroyer.destroySelf = true;
    // Kept outside the components, because those are gone with their objects by the time the
    // counts are checked.
    int logsHeard = 0, destroyersHeard = 0;
    carDestroyer.tally = zoneDestroyer.tally = &destroyersHeard;
    car.AddComponent<ContactLog>().tally = &logsHeard;
    zone.AddComponent<ContactLog>().tally = &logsHeard;
    Ref<GameObject> carRef(&car), zoneRef(&zone);
    // Stops as soon as the car is destroyed; the limit keeps a contact that never comes from
    // looping for ever.
    for (int i = 0; i < 60 && carRef; ++i) Step();
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(zoneRef);
    // Two destroyers are listening, but the first to hear removes both objects, so the second must
    // stay silent.
    EXPECT_EQ(destroyersHeard, 1);
    EXPECT_EQ(logsHeard, 0);
    Step(5);
    // Both colliders have left the world as well, not just the scene.
    EXPECT_EQ(world.collisionObjectCount(), 0);
}

TEST_F(PhysicsTest, ObjectMarkedForDestroyBetweenStepsHearsNothingInTheSameFrame) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& zone = Box("Zone", {0.0f, 0.0f, 0.6f}, Vec3(1.0f), true);
    int zoneHeard = 0, carHeard = 0;
    zone.AddComponent<ContactLog>().tally = &zoneHeard;
    GameObject& car = Box("Car", {0.0f, 0.0f, -2.0f});
    car.AddComponent<ContactLog>().tally = &carHeard;
    // One unit per step. The first step brings the car's front from z = -1.5 to -0.5, still short
    // of the zone at 0.1, and the next would enter it. The destruction therefore falls just before
    // the contact.
    Body(car).SetVelocity({0.0f, 0.0f, 50.0f});
    Step();
    GameObject::Destroy(&zone);
    // Several steps in one frame: the marked zone takes part in none of them.
    engine.Tick(0.1);
    // Confirms that the frame really ran several steps; with fewer the car might not have reached
    // the zone's place.
    EXPECT_EQ(engine.lastFramePhysicsSteps(), 5);
    EXPECT_EQ(zoneHeard, 0);
    EXPECT_EQ(carHeard, 0);
}

TEST_F(PhysicsTest, DisabledColliderLeavesAndReEnabledRejoins) {
    Physics::SetGravity(Vec3(0.0f));
    GameObject& zone = Box("Zone", {0.0f, 0.0f, 0.0f}, Vec3(2.0f), true);
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f});
    auto& log = car.AddComponent<ContactLog>();
    Body(car);
    Step();
    // The car starts inside the zone, so the first step already reports the contact.
    ASSERT_EQ(log.Count(true, "Zone"), 1);
    zone.SetActive(false);
    Step();
    // Just the car is left in the world while the zone is inactive.
    EXPECT_EQ(world.collisionObjectCount(), 1);
    zone.SetActive(true);
    Step();
    // Coming back counts as a new contact, although neither object has moved.
    EXPECT_EQ(log.Count(true, "Zone"), 2);
}

}  // namespace

namespace {

/// Counts physics steps and, on its first contact, waits for the next step from inside the callback.
class WaitsInContact : public Component {
public:
    int fixedUpdates = 0;
    // Negative means no contact yet; OnTriggerEnter relies on this to act once.
    int stepsAtContact = -1;
    int stepsAtResume = -1;
    void FixedUpdate() override { ++fixedUpdates; }
    void OnTriggerEnter(Collider&) override {
        if (stepsAtContact >= 0) return;
        stepsAtContact = fixedUpdates;
        StartRoutine(Wait());
    }
    Routine Wait() {
        // The first wait begins inside a contact callback, part-way through a step. It must not be
        // satisfied by that same step.
        co_await NextPhysicsStep{};
        stepsAtResume = fixedUpdates;
        co_await NextPhysicsStep{};
        stepsAtSecondResume = fixedUpdates;
    }
    int stepsAtSecondResume = -1;
};

TEST_F(PhysicsTest, AWaitForTheNextStepFromAContactLetsOneWholeStepPass) {
    Physics::SetGravity(Vec3(0.0f));
    Box("Zone", {0.0f, 0.0f, 2.0f}, Vec3(1.0f), true);
    GameObject& car = Box("Car", {0.0f, 0.0f, 0.0f});
    Body(car).SetVelocity({0.0f, 0.0f, 10.0f});
    auto& probe = car.AddComponent<WaitsInContact>();
    // Several steps per frame, as in a slow frame.
    for (int i = 0; i < 10; ++i) engine.Tick(0.1);
    // Fails if the car never met the zone. Without it, the untouched value -1 would make the
    // comparisons below misleading.
    ASSERT_GE(probe.stepsAtContact, 1);
    // The next step's FixedUpdate has run exactly once by the time the routine goes on, even with
    // several steps in the frame.
    EXPECT_EQ(probe.stepsAtResume, probe.stepsAtContact + 1);
    EXPECT_EQ(probe.stepsAtSecondResume, probe.stepsAtContact + 2);
}

}  // namespace

#pragma once

#include "platform/scene/Component.h"

/// Marks a stage's finish: the race progress and the finish multiplier measure
/// from this object's depth. Exactly one per stage.
class Finish : public Component {};

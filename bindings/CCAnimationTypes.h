#pragma once
// Script names of the engine's frame animation and targeted action.
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionTargeted.h"

typedef engine::Animation CCAnimation;
typedef engine::Animate CCAnimate;
typedef engine::TargetedAction CCTargetedAction;

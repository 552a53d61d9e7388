#pragma once

#include "engine/GameObject.h"

// Present in every game scene and looked up by the session; it shows nothing.
class AppOpenAdController : public engine::Behaviour {};

// The application object a platform front end drives; it now lives in the engine.
#pragma once

#include "engine/scene/Application.h"

#pragma once
// The log moved to the engine core, so that every layer can report through it; this name is
// kept for code written before the move.
#include "engine/core/Log.h"

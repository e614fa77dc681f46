// The machines may include the fields.
#pragma once

#include "game/fields/Tile.h"

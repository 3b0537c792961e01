// The roof may include the floor.
#pragma once

#include "floor/Floor.h"

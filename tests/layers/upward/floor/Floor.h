// A floor header that reaches up into the roof: the layer check must refuse it.
#pragma once

#include "roof/Roof.h"

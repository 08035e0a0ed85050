#pragma once
// Base of every creature: hit points, movement, wandering and chasing, death and drops.
#include "world/PoolObject.h"

class OrganismBase : public PoolObject {};

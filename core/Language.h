/*
 * Gives the two language choices fixed 32-bit values, 0 and 1.
 */
#pragma once
#include <cstdint>

enum class Language : int32_t { EN = 0, CN = 1 };

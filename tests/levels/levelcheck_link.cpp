// The validator's checks, built into the tests so ctest runs them over the shipped layouts.
#include "tools/levelcheck/LevelCheck.cpp"

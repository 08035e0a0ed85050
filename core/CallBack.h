#pragma once
// The action types used for every callback: no result, zero to two arguments.
// CallBack<> takes none, CallBack<int> one, CallBack<bool, std::string> two.
#include <functional>

template <class... Args>
using CallBack = std::function<void(Args...)>;

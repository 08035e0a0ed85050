#pragma once
// Base of every manager: a component on an object of the start scene, started by the launcher.
#include <string>

#include "core/ClassName.h"
#include "engine/core/Component.h"

class ManagerBase : public engine::Component {
public:
    bool asyncLoadDone = true;
    virtual void Init() {}
    virtual void OnStart() {}
    virtual std::string ClassName() const = 0;
    std::string TypeName() const override { return ClassName(); }
};

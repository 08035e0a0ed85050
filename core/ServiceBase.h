#pragma once
// Base of every service: a plain object owned by the launcher's registry for the whole run.
#include <string>

#include "core/ClassName.h"

class ServiceBase {
public:
    virtual ~ServiceBase() = default;
    // True when constructed; a service that loads clears it in Init and sets it when done.
    bool asyncLoadDone = true;
    virtual void Init() {}
    virtual void OnStart() {}
    virtual std::string ClassName() const = 0;
};


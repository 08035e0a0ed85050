#pragma once
// A window that has a template but no class of its own yet: it opens, closes and counts down like
// any window, under the class name its template gives.
//
// Template fields (besides the window fields):
//   "className": the window's class name, which is also its load key ("UIGenericWindow")
#include "ui/UIBase.h"

class UIGenericWindow : public UIBase {
public:
    void Deserialize(const nlohmann::json& j) override;
    std::string ClassName() const override { return className_; }

private:
    std::string className_ = "UIGenericWindow";
};

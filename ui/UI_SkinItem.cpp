/*
 * Passes presses on a cell to the skin window and shows the marks that window decides on. Awake
 * must find the button before Init runs, since Init hooks the press to it.
 */
#include "ui/UI_SkinItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "ui/UI_SkinMenu.h"

BW_REGISTER_COMPONENT(UI_SkinItem);

// A Button on the cell itself wins; a child named selectButton is searched for only when there is
// none.
void UI_SkinItem::Awake() {
    engine::GameObject* self = gameObject();
    selectButton = self->GetComponent<engine::Button>();
    if (!selectButton)
        if (engine::GameObject* o = self->FindDeep("selectButton")) selectButton = o->GetComponent<engine::Button>();
    lockGroup = self->FindDeep("lockGroup");
    selectGroup = self->FindDeep("selectGroup");
    if (!selectButton || !lockGroup || !selectGroup)
        engine::Log::Error("UI_SkinItem {}: the cell lacks its selectButton, lockGroup or selectGroup", self->name());
}

void UI_SkinItem::Init(int32_t id, UI_SkinMenu* menu) {
    itemID = id;
    skinMenu = menu;
    // The cell lives inside the window, so the window outlives every press of it.
    if (selectButton) selectButton->onClick.AddListener([this] { SelectSelf(); }, gameObject()->Life());
}

void UI_SkinItem::UpdateItem(bool isSelect, bool isLock) {
    if (selectGroup) selectGroup->SetActive(isSelect);
    if (lockGroup) lockGroup->SetActive(isLock);
}

// Passes false, so tapping the cell already previewed does nothing.
void UI_SkinItem::SelectSelf() {
    if (skinMenu) skinMenu->UpdateMenuInfo(itemID, false);
}

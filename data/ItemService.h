#pragma once
// Item, recipe and drop tables with their lookups. Its loads arrive with the authored tables.
#include "core/ServiceBase.h"

class ItemService : public ServiceBase {
public:
    BW_CLASS_NAME(ItemService)
};

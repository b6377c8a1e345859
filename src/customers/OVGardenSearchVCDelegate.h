#pragma once

#include "customers/OVGardenModel.h"

// Who receives the compound that the compound search found or created.
class OVGardenSearchVCDelegate {
public:
    virtual ~OVGardenSearchVCDelegate() = default;
    virtual void didChooseGarden(const OVGardenModel &garden) = 0;
};

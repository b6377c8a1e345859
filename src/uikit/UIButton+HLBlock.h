#pragma once

#include "platform/ui/Button.h"

#include <functional>

// Control events of a button, as masks.
enum HLControlEvent { HLControlEventTouchDown = 1 << 0, HLControlEventTouchUpInside = 1 << 6 };

// One block per button, run with the button on the chosen events; a second call replaces the block.
void hl_addEventHandler(platform::Button *button, std::function<void(platform::Button *)> block,
                        int controlEvents);

#pragma once

// The pictures of the gift views, linked from a static library: loaded by name once.
void loadGiftResources();

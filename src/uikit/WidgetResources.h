#pragma once

// Registers the pictures of the kit's widgets and alerts (a static library does not do it by itself).
void loadWidgetResources();

#pragma once

// The pictures of the home and settings screens, linked from a static library: loaded by name once.
void loadHomeResources();

#pragma once

// The pictures of the call-back screens, linked from a static library: loaded by name once.
void loadVisitResources();

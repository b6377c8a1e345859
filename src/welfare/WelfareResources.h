#pragma once

// The pictures of the welfare screens, linked from a static library: loaded by name once.
void loadWelfareResources();

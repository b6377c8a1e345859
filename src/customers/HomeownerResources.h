#pragma once

// The pictures of my homeowners and the maintenance screens (scan, search and add buttons, the step
// marks, the companion-app marks), with the arrow the ticket screens already carry; loaded once.
void loadHomeownerResources();

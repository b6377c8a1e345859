#pragma once

// The pictures of the deposit and sale screens, linked from a static library: loaded by name once.
void loadPaymentResources();

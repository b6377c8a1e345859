#pragma once

// The pictures of the customer screens, linked from a static library: loaded by name once.
void loadCustomerResources();

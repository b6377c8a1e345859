#pragma once

// The customers screens that the folders below open through factories (the scan hub's new-customer form).
namespace OVCustomersOpeners {

// Registers every factory; the application delegate calls it once at start-up.
void registerOpeners();

}  // namespace OVCustomersOpeners

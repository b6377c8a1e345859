#pragma once

// The tickets screens that the layers below open through factories (the web screen's scanner).
namespace OVTicketsOpeners {

// Registers every factory; the application delegate calls it once at start-up.
void registerOpeners();

}  // namespace OVTicketsOpeners

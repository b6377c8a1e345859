#pragma once

// The welfare screens that the folders below open through factories (the scan hub's cash-back form).
namespace HLWelfareOpeners {

// Registers every factory; the application delegate calls it once at start-up.
void registerOpeners();

}  // namespace HLWelfareOpeners

/*
 * The initial P-array and S-box values the key schedule starts from.
 */
#pragma once

#include <cstdint>

extern const uint32_t kBlowfishInitialP[18];
extern const uint32_t kBlowfishInitialS[4][256];

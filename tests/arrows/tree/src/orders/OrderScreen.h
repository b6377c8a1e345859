#pragma once

#include "kit/Button.h"
#include "stock/StockScreen.h"

#pragma once

#include "StockRecord.h"
#include "kit/Button.h"

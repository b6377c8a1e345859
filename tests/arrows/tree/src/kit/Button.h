#pragma once

#include "app/AppSettings.h"
#include "stock/StockRecord.h"

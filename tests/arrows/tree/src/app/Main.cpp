#include "app/AppSettings.h"
#include "orders/OrderScreen.h"
#include "stock/StockScreen.h"

#include "numeric/module1.h"

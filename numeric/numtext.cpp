#include "numeric/numtext.h"
// Placeholder until the number rules land.

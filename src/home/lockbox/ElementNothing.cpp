#include "home/lockbox/ElementNothing.h"

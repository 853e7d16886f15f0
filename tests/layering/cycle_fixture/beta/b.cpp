#include "beta/b.h"

#include "gamma/c.h"

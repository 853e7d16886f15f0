// Leads into both cycles without lying on either.
#include "alpha/first.h"
#include "beta/a.h"

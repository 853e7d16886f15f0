// Its own header does not make a cycle; the first header does.
#include "alpha/second.h"

#include "alpha/first.h"

// Closes the circle beta/a -> beta/b -> gamma/c -> beta/a through the source files.
#include "gamma/c.h"

#include "beta/a.h"

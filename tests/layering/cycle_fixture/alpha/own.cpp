#include "alpha/own.h"

#pragma once

#include "gamma/leaf.h"

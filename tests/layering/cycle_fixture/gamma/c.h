#pragma once

#include "alpha/second.h"

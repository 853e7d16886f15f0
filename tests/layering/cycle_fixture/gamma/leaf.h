#pragma once

#include "alpha/own.h"

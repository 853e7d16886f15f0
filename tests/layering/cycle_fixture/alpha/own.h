#pragma once

#include <alpha/first.h>

#pragma once
#include "ring/a.h"
#include "ring/leaf.h"

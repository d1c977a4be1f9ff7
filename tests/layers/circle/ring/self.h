#pragma once
#include "self.h"

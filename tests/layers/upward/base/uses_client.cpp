#include "hostapi/client.h"
#include "base/own.h"
#include "beside.h"
#include "elsewhere/thing.h"

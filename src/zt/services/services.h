// The profile, file, process, byte, random-number and message-box services in
// one include, for code that uses several of them.
#pragma once

#include "zt/services/bytes.h"
#include "zt/services/files.h"
#include "zt/services/message_box.h"
#include "zt/services/process.h"
#include "zt/services/profile.h"
#include "zt/services/random.h"
#include "zt/services/run_directory.h"

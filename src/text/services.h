// The profile, file, process, byte, random-number and message-box services in
// one include, for code that uses several of them.
#pragma once

#include "text/bytes.h"
#include "text/files.h"
#include "text/message_box.h"
#include "text/process.h"
#include "text/profile.h"
#include "text/random.h"
#include "text/run_directory.h"

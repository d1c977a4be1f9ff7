/*
 * Turns one PlaceOfCaller snapshot into words, so the thread and the step in a sentence belong to
 * the same moment. CallOrigin's phrases begin with a space, which lets ArgumentOfCall append them
 * straight after the argument's number.
 */
#include "hostcore/call_origin.h"

#include <windows.h>

#include "hostcore/crash_guard.h"

namespace zt::hostcore {

bool InsideEntryPoint() {
  const CallerPlace place = PlaceOfCaller();
  return place.hostThread && !place.step.empty();
}

std::string CallOrigin() {
  const CallerPlace place = PlaceOfCaller();
  const std::string& step = place.step;
  if (place.hostThread) {
    return step.empty() ? " on the host's thread, outside any entry point" : " while " + step;
  }
  // The step belongs to the host's thread, not to this one, so it is told only as what happened
  // meanwhile.
  return " on thread " + std::to_string(GetCurrentThreadId()) + ", which the plug-in started, " +
         (step.empty() ? std::string("outside any entry point")
                       : "while the host's thread was " + step);
}

std::string ArgumentOfCall(const std::string& api, std::size_t argument) {
  return api + "'s argument " + std::to_string(argument) + CallOrigin();
}

}  // namespace zt::hostcore

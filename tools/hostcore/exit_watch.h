// The end of the process, as the loader announces it to a library.
#pragma once

extern "C" {

typedef void (*ZtExitWatcher)();

// `callback` runs when the process ends, whoever ends it.
#ifdef ZT_EXIT_WATCH_EXPORT
__declspec(dllexport)
#else
__declspec(dllimport)
#endif
    void ZtWatchExit(ZtExitWatcher callback);

// The thread the process started on, which loaded this library: a test
// program's runner ends the process there.
#ifdef ZT_EXIT_WATCH_EXPORT
__declspec(dllexport)
#else
__declspec(dllimport)
#endif
    unsigned long ZtStartingThread();
}

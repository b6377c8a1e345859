#pragma once

// How the sandbox probe ends (main.cpp), as HeicSandbox_test.cpp reads it; the filter ends it by SIGSYS.
namespace orvotest::probe {

enum Verdict {
    kRefused = 0,
    kGotThrough = 1,
    kNoSandbox = 2,
    // The call went neither way: the thread that made it ended, the process did not.
    kThreadEnded = 3,
};

}  // namespace orvotest::probe

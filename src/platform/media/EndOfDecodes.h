#pragma once

namespace platform::media {

// The app's end for every picture decode, on any thread: the decode budget closes, so that a decode waiting
// for its share goes at once without it, and the HEIC decoder ends the decodes at work and refuses later
// ones, leaving no decoder process. Each loader calls it before it waits for its own decodes to end: a
// decode of another loader may hold the share its decodes wait for. Any thread; once is enough.
void endAllDecodes();

}  // namespace platform::media

#pragma once

namespace platform::media::heic {

// The version of the Landlock interface this kernel offers, 0 where it offers none. A decoder process walls
// itself in with it (decoder/Sandbox.h); without it the system-call filter alone holds a decoder, which the
// app says once in its log.
int landlockVersion();

}  // namespace platform::media::heic

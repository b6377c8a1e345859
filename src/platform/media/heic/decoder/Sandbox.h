#pragma once

namespace platform::media::heic {

// The walls a decoder process puts up around itself once libheif is set up and before it reads the first
// request, so that a crafted picture that takes it over holds and reaches nothing: hard limits it cannot
// raise (DecoderBounds.h), no new privileges, where the kernel offers Landlock no file access and no TCP,
// and a system-call filter that lets through what a decode needs and ends the process at anything else
// (opening a file, a socket or a program, tracing, setting a limit). False when a wall could not be put
// up: the decoder then serves nothing. No way out of it once in.
bool enterSandbox();

}  // namespace platform::media::heic

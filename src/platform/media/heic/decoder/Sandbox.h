#pragma once

namespace platform::media::heic {

// The walls a decoder process puts up around itself once libheif is set up and before it reads the first
// request, so that a crafted picture that takes it over holds and reaches nothing: hard limits it cannot
// raise (DecoderBounds.h), no capability and no new privileges, and two walls, each of which holds alone:
// where the kernel offers Landlock no file access and no TCP, and a system-call filter that lets through
// what a decode needs and ends the process at anything else (opening a socket or a program, tracing,
// setting a limit, making memory of its own to share). False when a wall could not be put up: the decoder
// then serves nothing. No way out of it once in.
//
// The decoder puts up both; tests put up one at a time, to see each hold alone.
enum class Walls { Both, FilterAlone, LandlockAlone };
bool enterSandbox(Walls walls = Walls::Both);

// The hard limits alone, which enterSandbox() makes first: for a program that stands in for the decoder
// outside its walls.
bool holdLimits();

}  // namespace platform::media::heic

#pragma once

#include <sys/types.h>
#include <QtGlobal>
#include <chrono>
#include <optional>

// What the kernel tells of a process under /proc: the app reads its decoders' so, and a decoder its own.
namespace platform::media::heic {

// The private memory it may write, as the data limit counts it (VmData): its heap, its threads' stacks and
// every other writable mapping of its own, but not address space it only reserved. 0 when unreadable; `pid`
// 0 is the calling process.
qint64 dataBytes(pid_t pid);

// The processor time its threads have taken so far; none when unreadable.
std::optional<std::chrono::milliseconds> processorTime(pid_t pid);
// Whether one of its threads runs, waits for a core or waits on the kernel rather than sleeping (not one
// asleep or stopped); false when unreadable.
bool anyThreadAtWork(pid_t pid);
// How one thread is, as the kernel's state letter in its stat line: what anyThreadAtWork() reads.
bool atWork(char state);

// How many threads it runs; 0 when unreadable.
int threadCount(pid_t pid);

// What a decoder holds: its standard three the null device, and nothing past `socket` (its socket, handed it
// as it started); unreadable when its descriptors cannot be (a process whose program the user may not read is
// not the user's to look into). What sits at `socket` is not looked at: were it not the socket, the socket
// would be among the others, or closed, which the app's end reads as the decoder's end.
enum class Descriptors { OnlyItsOwn, Others, Unreadable };
Descriptors descriptorsOf(pid_t pid, int socket);

}  // namespace platform::media::heic

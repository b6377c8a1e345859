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

// Whether it holds no descriptor but `own`, its first ones (0 to own - 1); none when its descriptors cannot
// be read (a process whose program the user may not read is not the user's to look into).
std::optional<bool> holdsOnlyItsOwnDescriptors(pid_t pid, int own);

}  // namespace platform::media::heic

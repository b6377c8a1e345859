#pragma once

#include <sys/types.h>

namespace platform {

// Whether `group` is the person's own private group: their primary group, named as they are, with no other
// member, listed in any of its entries of the group database or by its being another account's primary
// group. Such a group's write bit (what a umask of 002 leaves) opens a folder to nobody else. The group and
// account databases are the files $ORVO_GROUP_FILE and $ORVO_PASSWD_FILE where set (tests), else the
// system's.
//
// The answer is asked before each use of the app home, and a walk through the databases can take a large
// part of a second: an answer is kept while every file the databases are read from stands as it did when
// it was read (one written in the last two seconds, when a second write could leave its size and times
// as they were, is not trusted to), and only where nothing else answers for them (the switch names no
// directory service and none of systemd's record folders or services stands). Elsewhere each ask walks them
// again.
bool isPrivateGroup(gid_t group);

// How many walks through the group database this process has made so far (tests, benchmarks).
int groupDatabaseWalks();

}  // namespace platform

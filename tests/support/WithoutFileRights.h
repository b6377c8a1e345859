#pragma once

#include <cstdint>

namespace orvotest {

// Root reads a file whatever its mode and replaces another user's file in a sticky folder: only without
// root's rights over files (to pass read, write and search bits, and to act as a file's owner) does a file
// at mode 000 stand unreadable, as it does for the person. These take those rights from the calling thread
// alone; a thread it starts meanwhile starts without them. Without root they change nothing.

// Takes the rights for the life of this object, then gives back what the thread held.
class WithoutFileRights {
public:
    WithoutFileRights();
    ~WithoutFileRights();
    WithoutFileRights(const WithoutFileRights &) = delete;
    WithoutFileRights &operator=(const WithoutFileRights &) = delete;

private:
    std::uint32_t held_[2] = {};  // the thread's effective rights before
};

// Takes them from a thread that ends soon (a library's change thread) for the rest of its life.
void dropFileRightsOfThisThread();

}  // namespace orvotest

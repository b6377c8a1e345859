/*
 * Sends and receives one datagram with descriptors passed beside it as SCM_RIGHTS, and owns
 * descriptors through Fd. Every descriptor received is wrapped in an Fd the moment it is read. So
 * one the caller has no room for, or one from a message that fails, is closed rather than left
 * open in the app.
 */
#include "platform/media/heic/HeicWire.h"

#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform::media::heic {

Fd &Fd::operator=(Fd &&other) noexcept {
    if (this != &other) {
        // The old descriptor moves into a temporary that closes it at the end of the block. The
        // self-move check keeps a descriptor from being closed under its own owner.
        Fd dropped(std::exchange(fd_, other.release()));
    }
    return *this;
}

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

bool sendMessage(int socket, const void *data, size_t size, std::span<const int> fds) {
    if (fds.size() > size_t(kMostDescriptors)) return false;
    iovec part{const_cast<void *>(data), size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(kMostDescriptors * sizeof(int))] = {};
    if (!fds.empty()) {
        message.msg_control = control;
        // The buffer has room for the most allowed, but only the space these descriptors need is
        // declared.
        message.msg_controllen = CMSG_SPACE(fds.size_bytes());
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(fds.size_bytes());
        std::memcpy(CMSG_DATA(header), fds.data(), fds.size_bytes());
    }
    ssize_t sent;
    do {
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == ssize_t(size);
}

qint64 receiveMessage(int socket, void *data, size_t size, std::span<Fd> fds) {
    iovec part{data, size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for more than are taken: whatever else comes is closed, and the message fails.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * kMostDescriptors * sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t received;
    do {
        received = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (received < 0 && errno == EINTR);
    size_t taken = 0;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        // The payload length gives the count; two descriptors give CMSG_LEN(8) - CMSG_LEN(0) = 8
        // bytes, 8 / 4 = 2.
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i, ++taken) {
            int passed;
            std::memcpy(&passed, CMSG_DATA(header) + i * sizeof(int), sizeof passed);
            Fd owned(passed);
            if (taken < fds.size()) fds[taken] = std::move(owned);
        }
    }
    const bool tooMany = taken > fds.size();
    // A truncated payload or control part fails the message as well; resetting each Fd closes
    // those already taken.
    if (received < 0 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || tooMany) {
        for (Fd &fd : fds) fd = Fd();
        // What errno says is this message's: an earlier call's reset is not taken for this one's.
        if (received >= 0) errno = EBADMSG;
        return -1;
    }
    return received;
}

}  // namespace platform::media::heic

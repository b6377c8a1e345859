// One datagram read off the decoder's socket: its length, the descriptors it carries, and why it failed.
#include "platform/media/heic/HeicWire.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

using platform::media::heic::Fd;
using platform::media::heic::receiveMessage;
using platform::media::heic::sendMessage;

namespace {

// A pipe whose write end is handed over: its read end sees the end of the pipe once no copy of the write end
// is open anywhere.
struct Pipe {
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        read = Fd(ends[0]);
        write = Fd(ends[1]);
    }
    bool ended() const {
        char byte;
        return ::read(read.get(), &byte, 1) == 0;
    }
    Fd read, write;
};

}  // namespace

// Each row sends one datagram of its size with its descriptors, and reads it into 32 bytes with room for the
// descriptors the row takes: the length read (0 at the other end's close, -1 on a failure, with errno saying
// which, whatever errno said before) and the descriptors that came, every one closed where the message fails.
TEST(HeicWire, AMessageIsReadWholeOrNotAtAll) {
    const struct {
        const char *what;
        size_t sent;         // bytes, none: the other end closes
        int descriptors;     // sent beside it
        size_t taken;        // descriptors the reader takes
        bool unreadAtClose;  // the other end closes with a message of this end's unread
        qint64 received;
        int error;  // errno after a failure
    } rows[] = {
        {"exact", 32, 0, 0, false, 32, 0},
        {"short", 20, 0, 0, false, 20, 0},
        {"long", 48, 0, 0, false, -1, EBADMSG},
        {"with its descriptors", 32, 2, 2, false, 32, 0},
        {"with a descriptor unasked", 32, 1, 0, false, -1, EBADMSG},
        {"with more descriptors than asked", 32, 2, 1, false, -1, EBADMSG},
        {"the other end closed", 0, 0, 0, false, 0, 0},
        {"the other end ended with what it was sent unread", 0, 0, 0, true, -1, ECONNRESET},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
        Fd reader(ends[0]), writer(ends[1]);
        const std::vector<char> bytes(row.sent, 'x');
        std::vector<Pipe> pipes(size_t(row.descriptors));
        std::vector<int> handed;
        for (Pipe &pipe : pipes) handed.push_back(pipe.write.get());
        if (row.unreadAtClose) ASSERT_TRUE(sendMessage(reader.get(), "request", 7));
        if (row.sent > 0) ASSERT_TRUE(sendMessage(writer.get(), bytes.data(), bytes.size(), handed));
        for (Pipe &pipe : pipes) pipe.write = Fd();
        if (row.sent == 0) writer = Fd();
        // A stale errno of an earlier call is never taken for this message's.
        errno = ECONNRESET * (row.error != ECONNRESET) + EINTR * (row.error == ECONNRESET);
        char into[32];
        Fd fds[2];
        const qint64 received =
            receiveMessage(reader.get(), into, sizeof into, std::span<Fd>(fds, row.taken));
        EXPECT_EQ(received, row.received);
        if (received < 0) EXPECT_EQ(errno, row.error);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(bool(fds[i]), received > 0 && i < size_t(row.descriptors)) << i;
        // What came with a failed message is closed at once; what came with a whole one, with its holder.
        for (const Pipe &pipe : pipes) EXPECT_EQ(pipe.ended(), received < 0);
        for (Fd &fd : fds) fd = Fd();
        for (const Pipe &pipe : pipes) EXPECT_TRUE(pipe.ended());
    }
}

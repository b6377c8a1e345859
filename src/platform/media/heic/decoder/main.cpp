// The HEIC decoder process: the app starts it with its end of a socket as descriptor 3 and its own process
// id as the one argument, and it answers the app's requests until the app closes that socket or ends.
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/DecoderService.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"
#include "platform/media/heic/decoder/Sandbox.h"

#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

int main(int argc, char **argv) {
    // Ends with the app, also while a decode runs; an app that ended before this line is seen here.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2 || ::getppid() != pid_t(std::atoll(argv[1]))) return 1;
    // Walled in before the first byte of a picture is read; a decoder that cannot be serves nothing.
    if (!platform::media::LibheifDecoder::setUpProcess() || !platform::media::heic::enterSandbox())
        ::_exit(1);
    // No exit handlers: nothing here is worth writing out, and the app has stopped listening.
    ::_exit(platform::media::heic::serveRequests(platform::media::heic::kDecoderSocket));
}

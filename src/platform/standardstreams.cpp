// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/standardstreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace {
bool keepOpen(int fd)
{
    if (::fcntl(fd, F_GETFD) >= 0)
        return true;
    // The lowest free number is this one: the ones below are open already.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd)
        ::close(opened);
    return false;
}
} // namespace

StandardStreams StandardStreams::keepOpen()
{
    StandardStreams streams;
    streams.input = ::keepOpen(STDIN_FILENO);
    streams.output = ::keepOpen(STDOUT_FILENO);
    streams.error = ::keepOpen(STDERR_FILENO);
    return streams;
}

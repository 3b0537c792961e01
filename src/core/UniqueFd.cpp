/*
 * Closes an owned descriptor and writes whole buffers through partial writes.
 */
#include "core/UniqueFd.h"

#include <cerrno>
#include <unistd.h>

UniqueFd::~UniqueFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void UniqueFd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int UniqueFd::close()
{
    const int fd = m_fd;
    // Cleared before closing, so the destructor cannot close the number a second time, even after
    // an error.
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        // A short write is normal; the loop resumes at the first unwritten byte.
        done += n;
    }
    return 0;
}

// A file descriptor that closes with its owner, and writing a whole buffer to
// one: shared by every reader and writer of the program's and the tool's files.
#pragma once

#include <QByteArrayView>

class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd();
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    void reset(int fd);
    // Closes now: 0, or the error close reports (a network file system reports
    // late write errors here).
    int close();

private:
    int m_fd;
};

// Writes every byte to fd, going on after interruptions: 0, or the error number.
// A write that takes nothing counts as no space left.
int writeAll(int fd, QByteArrayView bytes);

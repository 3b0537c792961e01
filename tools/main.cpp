// vanta-hy3: the fare-data tool's entry point; the commands live in Hy3Tool.
#include "tools/Hy3Tool.h"
#include "tools/ToolText.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard stream the tool was started without stays unusable: a file opened
// later would otherwise take its number and receive the output. /dev/null opened
// for reading makes every write fail with EBADF, the stream's real state.
void holdClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int placeholder = ::open("/dev/null", O_RDONLY);
        if (placeholder >= 0 && placeholder != fd) {
            ::dup2(placeholder, fd);
            ::close(placeholder);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    holdClosedStandardStreams();
    QCoreApplication app(argc, argv);
    hy3::installToolTranslation(app);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return hy3::finishCommand(hy3::runCommand(arguments), STDOUT_FILENO, STDERR_FILENO);
}

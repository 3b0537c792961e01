// vanta-hy3: the fare-data tool's entry point; the commands live in Hy3Tool.
#include "tools/CsvText.h"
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

// One line on the terminal, rewritten in place: "[12/81] route "7" 本線".
void showProgress(int done, int total, const QString& what)
{
    QByteArray line = "\r\x1b[K";
    // A feed's names may hold anything; escaped, none reaches the terminal as a command.
    if (done < total)
        line += QStringLiteral("[%1/%2] %3")
                    .arg(done + 1)
                    .arg(total)
                    .arg(hy3::escapeControls(what))
                    .toUtf8();
    (void)::write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
}

} // namespace

int main(int argc, char** argv)
{
    holdClosedStandardStreams();
    QCoreApplication app(argc, argv);
    hy3::installToolTranslation(app);
    if (::isatty(STDERR_FILENO))
        hy3::setProgressReport(showProgress);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return hy3::finishCommand(hy3::runCommand(arguments), STDOUT_FILENO, STDERR_FILENO);
}

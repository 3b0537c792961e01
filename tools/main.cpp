// vanta-hy3: the fare-data tool's entry point; the commands live in Hy3Tool.
#include "tools/Hy3Tool.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const hy3::CommandResult result = hy3::runCommand(arguments);
    std::fwrite(result.standardOutput.constData(), 1,
                static_cast<size_t>(result.standardOutput.size()), stdout);
    for (const QString& m : result.messages)
        std::fprintf(stderr, "%s\n", m.toUtf8().constData());
    if (std::fflush(stdout) != 0)
        return hy3::ExitBadInput;
    return result.exitCode;
}

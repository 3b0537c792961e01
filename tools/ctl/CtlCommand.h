// vanta-ctl's command line and its texts: what each argument list asks for,
// and the board's properties as status text, JSON and watch lines.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <variant>

namespace ctl {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kRefused = 1; // the program refused or failed the request
inline constexpr int kBadArguments = 2;
inline constexpr int kNoProgram = 3;     // no program running (or no session bus)
inline constexpr int kInterrupted = 130; // follow stopped by Ctrl-C before the trip's end

struct MethodCall
{
    QString method; // a method of the board interface
    QVariantList args;
};
struct Status
{
    bool json = false;
};
struct Watch
{
    bool json = false;
};
struct Follow
{
    QString file;
    double speed = 1;
    std::optional<int> start; // seconds after midnight
};
struct Help
{
};
struct Usage
{
    QString error; // one line
};

using Command = std::variant<MethodCall, Status, Watch, Follow, Help, Usage>;

Command parse(const QStringList& args);
QString usageText();

// Status as text lines, and as one JSON object.
QString statusText(const QVariantMap& properties);
QString statusJson(const QVariantMap& properties);
// One watch line for the properties that changed.
QString watchLine(const QVariantMap& changed, bool json);

} // namespace ctl

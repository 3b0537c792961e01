/*
 * Turns system errors into the program's numbers, and numbers into Japanese text; each switch has
 * a default, so no input is left without a result. Chained, ENOSPC becomes 61 and then the text
 * about disk space.
 */
#include "core/Errors.h"

#include <cerrno>

namespace err {

QString description(int number)
{
    switch (number) {
    case InvalidCall:
        return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case Overflow:
        return QStringLiteral("オーバーフローしました。");
    case OutOfMemory:
        return QStringLiteral("メモリが不足しています。");
    case IndexOutOfRange:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case OutOfStack:
        return QStringLiteral("スタック領域が不足しています。");
    case Internal:
        return QStringLiteral("内部エラーです。");
    case BadFileName:
        return QStringLiteral("ファイル名または番号が不正です。");
    case FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case DeviceIo:
        return QStringLiteral("デバイス I/O エラーです。");
    case DiskFull:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case InputPastEnd:
        return QStringLiteral("ファイルにこれ以上データがありません。");
    case DeviceUnavailable:
        return QStringLiteral("デバイスが準備されていません。");
    case PermissionDenied:
        return QStringLiteral("書き込みできません。");
    case PathFileAccess:
        return QStringLiteral("パス名が無効です。");
    case PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    case InvalidProperty:
        return QStringLiteral("プロパティの値が不正です。");
    case InvalidPicture:
        return QStringLiteral("ピクチャが不正です。");
    default:
        return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

int numberFor(std::error_code ec)
{
    // Values mean errno codes only in these two categories. std::io_errc::stream, for example, is
    // 1, the same as EPERM on Linux, and would come out as PathFileAccess.
    if (ec.category() != std::generic_category() && ec.category() != std::system_category())
        return Internal;
    switch (ec.value()) {
    case ENOENT:
        return FileNotFound;
    // A path component that is no directory; a directory that doesn't exist gives ENOENT and so
    // FileNotFound.
    case ENOTDIR:
        return PathNotFound;
    // Not PermissionDenied, whose text speaks only of writing: EACCES can also come from reading.
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
        return PathFileAccess;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return BadFileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DiskFull;
    case EIO:
        return DeviceIo;
    case ENXIO:
    case ENODEV:
        return DeviceUnavailable;
    case ENOMEM:
        return OutOfMemory;
    // Value 0, success, lands here too and gives 75, so test ec before calling.
    default:
        return PathFileAccess;
    }
}

} // namespace err

// A fixture for the tool's commands on files: a temporary folder, writing and
// reading files in it, and a command's messages as one text.
#pragma once

#include "tools/Hy3Tool.h"

#include "FareFixture.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

class ToolFiles : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        EXPECT_TRUE(writeBytes(path(name), bytes));
        return path(name);
    }

    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static std::string joined(const hy3::CommandResult& r)
    {
        return r.messages.join(u'\n').toStdString();
    }

    QTemporaryDir m_dir;
};

#pragma once

#include <QStringList>
#include <QtGlobal>

// Every message Qt and the application print while it lives, instead of the usual output.
class PrintedLines
{
public:
    PrintedLines()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { lines().append(text); });
    }
    ~PrintedLines() { qInstallMessageHandler(m_previous); }

    PrintedLines(const PrintedLines &) = delete;
    PrintedLines &operator=(const PrintedLines &) = delete;

    static QStringList &lines()
    {
        static QStringList printed;
        return printed;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

#pragma once

#include "platform/file_picker.h"

#include <QList>

// A file picker for tests and the screenshot tool: gives the answers it was handed, one per call in
// order (a cancel, an empty list, once they run out), and remembers what it was asked for.
class ScriptedFilePicker : public FilePicker
{
public:
    struct Request
    {
        QString extension;
        Selection selection;
    };

    void addAnswer(Result<QStringList> answer) { m_answers.append(std::move(answer)); }
    const QList<Request> &requests() const { return m_requests; }

    QCoro::Task<Result<QStringList>> pickFiles(QWidget *, QString extension, Selection selection) override
    {
        m_requests.append({ extension, selection });
        co_return m_answers.isEmpty() ? Result<QStringList>(QStringList()) : m_answers.takeFirst();
    }

private:
    QList<Result<QStringList>> m_answers;
    QList<Request> m_requests;
};

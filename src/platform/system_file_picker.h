#pragma once

#include "platform/file_picker.h"

// The toolkit's file dialog (the desktop's own where it has one), opened without blocking: the
// caller's coroutine waits while the event loop runs on.
class SystemFilePicker : public FilePicker
{
public:
    QCoro::Task<Result<QStringList>> pickFiles(QWidget *parent, QString extension, Selection selection) override;
};

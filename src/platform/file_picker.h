#pragma once

#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// The file-open dialog: the user chooses existing files of one extension (a firmware package, a
// signature, station photos).
class FilePicker
{
public:
    enum class Selection {
        OneFile,
        ManyFiles,
    };

    virtual ~FilePicker();

    // Shows the dialog over the window of `parent`, filtered to names ending in "." + extension
    // (the filter is a help, not a rule: callers still check what was chosen). Gives the chosen
    // files' full paths in the order chosen, an empty list when the user cancels, or a failure when
    // the dialog could not be shown or read.
    virtual QCoro::Task<Result<QStringList>> pickFiles(QWidget *parent, QString extension, Selection selection) = 0;

protected:
    FilePicker() = default;

private:
    // An implementation is used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(FilePicker)
};

#pragma once

#include "common/result.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One sheet of a written workbook as another program reads it (openpyxl, through
// tests/support/read_workbook.py): every cell with its value and looks, the merged ranges, the row
// heights and the column widths.
struct WorkbookSheet
{
    QString name;
    QJsonObject cells;
    QStringList merged;
    QStringList mergeRefs;
    QJsonObject rowHeights;
    QJsonObject widths;

    QJsonObject cell(const QString &reference) const { return cells.value(reference).toObject(); }
    QVariant value(const QString &reference) const
    {
        return cell(reference).value(QStringLiteral("value")).toVariant();
    }
    QString fill(const QString &reference) const { return cell(reference).value(QStringLiteral("fill")).toString(); }

    bool operator==(const WorkbookSheet &other) const = default;
};

// The sheets of the workbook at `path`, in order; the reader's error text when it cannot read it.
Result<QList<WorkbookSheet>> readWorkbook(const QString &path);

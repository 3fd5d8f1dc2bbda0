#pragma once

#include "apimodels/stored_image.h"
#include "extension/local_time_text.h"

#include <QAbstractTableModel>
#include <QList>

// The photos and videos of the logger as the gallery lists them: the newest (the last of the
// logger's list) first, at most as many as the gallery asks the logger for, in four columns: the
// id, the time it was recorded (local time), "Fotoğraf" or "Video", and the file name, which the
// gallery offers to open.
class StoredImagesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { IdColumn, CreatedAtColumn, FileTypeColumn, FileNameColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The logger's list, in the logger's order.
    void setImages(QList<StoredImage> images);
    // How many entries the logger's list has; more than the rows when a logger sends more than it
    // was asked for.
    qsizetype totalCount() const { return m_total; }
    // The entry shown at the row.
    const StoredImage &image(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // What a cell shows.
    QString cellText(const StoredImage &image, int column) const;

private:
    // The newest of the logger's list, in its order.
    QList<StoredImage> m_images;
    qsizetype m_total = 0;
    mutable LocalTimeText m_times;
};

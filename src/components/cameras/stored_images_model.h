#pragma once

#include "apimodels/stored_image.h"

#include <QAbstractTableModel>
#include <QList>

// The photos and videos of the logger as the gallery lists them: the newest (the last of the
// logger's list) first, in four columns: the id, the time it was recorded (local time), "Fotoğraf"
// or "Video", and the file name, which the gallery offers to open.
class StoredImagesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { IdColumn, CreatedAtColumn, FileTypeColumn, FileNameColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The logger's list, in the logger's order.
    void setImages(QList<StoredImage> images);
    // The entry shown at the row.
    const StoredImage &image(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // What a cell shows.
    static QString cellText(const StoredImage &image, int column);

private:
    QList<StoredImage> m_images;
};

/*
 * Table model over the logger's stored photos and videos. setImages keeps only the last
 * storedImageListLimit entries of the logger's list, but remembers its full size. Rows run in
 * reverse, so row 0 is the list's last entry. cellText formats each of the four columns. data
 * serves cellText for display and accessibility, a tooltip for the file name and a spoken summary
 * of the other columns. The time formatter is mutable because the const cellText formats with it.
 */
#include "components/cameras/stored_images_model.h"

#include "api/device_manager/camera_requests.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"

void StoredImagesModel::setImages(QList<StoredImage> images)
{
    beginResetModel();
    m_total = images.size();
    // Each new list starts with a fresh time formatter.
    m_times = {};
    if (images.size() > storedImageListLimit) {
        // Drops the oldest entries from the front. For example, 5 entries with a limit of 3 keeps
        // the last three, and totalCount still says 5.
        images.remove(0, images.size() - storedImageListLimit);
    }
    m_images = std::move(images);
    endResetModel();
}

const StoredImage &StoredImagesModel::image(int row) const
{
    // Reverses the order: with 3 entries, row 0 reads index 2, the last and newest.
    return m_images.at(m_images.size() - 1 - row);
}

int StoredImagesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the root has rows and columns.
    return parent.isValid() ? 0 : int(m_images.size());
}

int StoredImagesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString StoredImagesModel::cellText(const StoredImage &image, int column) const
{
    switch (column) {
    case IdColumn:
        return QString::number(image.id);
    case CreatedAtColumn:
        return m_times.format(image.createdAt);
    case FileTypeColumn:
        // A file type of 1 reads "Fotoğraf", and any other value reads "Video". These two texts do
        // not go through trEn.
        return image.fileType == 1 ? QStringLiteral("Fotoğraf") : QStringLiteral("Video");
    case FileNameColumn:
        // A logger's name of megabytes would be measured at every paint of its cell.
        return Tools::shortened(image.fileName);
    default:
        return {};
    }
}

QVariant StoredImagesModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid or out-of-range indexes before image() indexes the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const StoredImage &shown = image(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(shown, index.column());
    case Qt::ToolTipRole:
        // A name too long for its cell is cut; hovering it shows the name, up to a readable length.
        return index.column() == FileNameColumn ? QVariant(cellText(shown, FileNameColumn)) : QVariant();
    case Qt::AccessibleDescriptionRole: {
        // A card names its file; the rest of the entry comes with it.
        if (index.column() != FileNameColumn) {
            return {};
        }
        QStringList parts;
        // Covers the id, time and type columns, which come before the file name. This gives text
        // such as "ROW: 7, Record Date: …, File Type: Video", in the language headerData uses.
        for (int column = IdColumn; column < FileNameColumn; ++column) {
            parts.append(
                headerData(column, Qt::Horizontal).toString() + QStringLiteral(": ") + cellText(shown, column));
        }
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QVariant StoredImagesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have text; vertical headers and other roles get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case IdColumn:
        return trEn(QStringLiteral("SIRA"), QStringLiteral("ROW"));
    case CreatedAtColumn:
        return trEn(QStringLiteral("Kayıt Tarihi"), QStringLiteral("Record Date"));
    case FileTypeColumn:
        return trEn(QStringLiteral("Dosya Tipi"), QStringLiteral("File Type"));
    case FileNameColumn:
        return trEn(QStringLiteral("Dosya İsmi"), QStringLiteral("File Name"));
    default:
        return {};
    }
}

#pragma once

#include <QVariantMap>
#include <QWidget>

class StepCard;

// The fourth step of the setup wizard: the channels the logger records, in a table that opens a
// channel's row into its settings form. A new channel gets the next free id and a set of defaults;
// removing one asks first, and in edit mode a channel the logger's setup already had cannot be
// removed. Every change goes to the holder, which notifies, and the table is built again with every
// row closed.
//
// Controls: "addChannelButton", the table "channelsTable" with "deleteChannelButton" per row.
class Step4_ChannelSettings : public QWidget
{
    Q_OBJECT

public:
    explicit Step4_ChannelSettings(QWidget *parent = nullptr);

    // Appends a channel with the defaults and the next id (one above the largest, 1 for none).
    void addItemToList();
    // Asks, then removes every channel with the row's "id".
    void remoteItemFromList(const QVariantMap &row);

private:
    void rebuild();
    QWidget *deleteControl(const QVariantMap &row);
    QWidget *expandedRow(int rowIndex);
    QWidget *cardHeader(const QVariantMap &row);

    StepCard *m_card = nullptr;
};

#pragma once

#include <QPointer>
#include <QWidget>

class KorvalisResposiveTable;
class QLabel;
class QVBoxLayout;

// The titled panel of the connected logger's instant values: one row per channel, in the logger's
// order, from the connected-device holder. A tapped row opens a block with the rest of what the
// logger said about the channel. The panel reads nothing from the logger itself: it follows the
// holder, and every change of the holder, the theme or the language rebuilds it, closing every
// open row.
class InstantValueTabPanelItem : public QWidget
{
    Q_OBJECT

public:
    explicit InstantValueTabPanelItem(QWidget *parent = nullptr);

private:
    void rebuild();

    QVBoxLayout *m_layout = nullptr;
    QLabel *m_title = nullptr;
    QPointer<KorvalisResposiveTable> m_table;
};

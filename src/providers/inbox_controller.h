#pragma once

#include <QObject>

// The selection of the side menus: the number of the menu entry chosen last, -1 before any.
// One per process, made the first time a menu that marks its entries opens (through
// AppContext::holder), and kept for the rest of the run, so the mark survives a new login.
class InboxController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    int selectedIndex() const { return m_selectedIndex; }

    // Stores the entry number and notifies, even when it is the same number.
    void setTextIsTrue(int index);

Q_SIGNALS:
    void changed();

private:
    int m_selectedIndex = -1;
};

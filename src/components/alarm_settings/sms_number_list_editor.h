#pragma once

#include "components/dialog_handle.h"

#include <QStringList>
#include <QWidget>

class QPushButton;
class QToolButton;
class QVBoxLayout;

// The phone numbers of one alarm being edited: "Add Number" ("addNumberButton") opens the
// phone-number dialog, the copy button ("copyNumbersButton") puts the numbers joined by "," on the
// clipboard, the paste button ("pasteNumbersButton") adds the numbers of the clipboard's text that
// pass the paste rules. Below, one line per number ("smsNumberText") with its remove button
// ("removeNumberButton"), which removes it at once. A number is never listed twice.
class SmsNumberListEditor : public QWidget
{
    Q_OBJECT

public:
    explicit SmsNumberListEditor(const QStringList &numbers, QWidget *parent = nullptr);

    QStringList numbers() const { return m_numbers; }

    // Opens the phone-number dialog; the number it gives is added unless listed already.
    DialogHandle showAddSmsNumberPopup();
    void copyNumbers();
    void pasteNumbers();

private:
    void setNumbers(const QStringList &numbers);
    void showNumbers();
    void applyTheme();

    QStringList m_numbers;
    QPushButton *m_addButton;
    QToolButton *m_copyButton;
    QToolButton *m_pasteButton;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
};

#pragma once

#include <QComboBox>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// The dropdown of the setup and sensor forms. It holds one value, a number or (for a dropdown of
// texts) a text, and offers entries that each carry a value:
//  - the placeholder entries ("Please Make a Choice!" / "Lütfen Seçim Yapınız!", value -1 or the
//    empty text) are drawn in red, also in the closed box, and can be chosen like any other;
//  - a held value that no entry carries (a number the logger stored) shows an empty box and is kept:
//    value() gives it back unchanged until the user chooses an entry;
//  - every choice of the user, the present entry included, emits valueChosen(); setValue() does not.
// It takes its look from the theme holder and redraws when the theme changes. The mouse wheel scrolls
// the form around it instead of changing the choice by accident.
class ChoiceDropdown : public QComboBox
{
    Q_OBJECT

public:
    struct Choice
    {
        QVariant value;
        QString text;
        // Drawn in red: the entry that stands for no choice.
        bool placeholder = false;
    };

    explicit ChoiceDropdown(QWidget *parent = nullptr);

    // The red "Please Make a Choice!" / "Lütfen Seçim Yapınız!" entry of a dropdown of numbers: -1.
    static Choice pleaseMakeAChoice();
    // The same entry in a dropdown of texts: the empty text.
    static Choice pleaseMakeAChoiceText();
    // One entry per number, in the given order, named from the table; "N/A" where it has no name.
    static QList<Choice> numberedChoices(const QList<int> &numbers, const QMap<int, QString> &names);
    // One entry per name of the table, in key order.
    static QList<Choice> numberedChoices(const QMap<int, QString> &names);

    // Replaces the entries and shows the held value among them again.
    void setChoices(const QList<Choice> &choices);
    void setValue(const QVariant &value);
    QVariant value() const { return m_value; }
    // The held value of a dropdown of numbers.
    int intValue() const { return m_value.toInt(); }
    // The held value of a dropdown of texts.
    QString textValue() const { return m_value.toString(); }

Q_SIGNALS:
    void valueChosen(const QVariant &value);

protected:
    // The closed box cuts a label too long for it with an ellipsis instead of clipping it.
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(int index);
    void showValue();
    void colorEntries();
    void applyTheme();

    QVariant m_value;
};

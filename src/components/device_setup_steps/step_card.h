#pragma once

#include "components/korvalis_resposive_table.h"
#include "helpers/setup_texts.h"

#include <QFrame>
#include <QPointer>

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The card a wizard step shows its content in: a title in capitals (the same capitals in every
// language, so a title with a Turkish "i" that must show a dotted capital is given in capitals),
// room beside the title for the step's own controls, and the content below. It follows the theme.
class StepCard : public QFrame
{
    Q_OBJECT

public:
    explicit StepCard(const QString &title, QWidget *parent = nullptr);

    // Beside the title, at its far end; wraps below it on narrow windows.
    void addHeaderControl(QWidget *control);
    // The step's add link beside the title: the text in bold with a green plus in a circle.
    QPushButton *addHeaderLink(const QString &objectName, const QString &text);
    QVBoxLayout *contentLayout() const { return m_content; }
    // Shows a table of the step's rows in the content, in place of the one shown before. The old table
    // may be running the signal that led here (a row form's Apply), so it goes later.
    KorvalisResposiveTable *replaceTable(KorvalisResposiveTable::Options options, const QString &objectName);

    // A table cell or card line of the steps: plain text that wraps, in the theme's text colour.
    static QLabel *cellLabel(const QString &text, const QString &objectName = QStringLiteral("stepCell"));
    // A channel's data source as a cell: the source's name, or in bold red why there is none.
    static QLabel *dataSourceLabel(
        const SetupTexts::DataSource &source, const QString &objectName = QStringLiteral("stepCell"));
    // The delete icon of a row: red, or grey for a row that cannot be removed (property "locked").
    static QPushButton *deleteButton(const QString &objectName, bool locked, const QString &accessibleName);
    // The header strip of a row's card on narrow windows: its name in bold, then the row's control.
    static QWidget *cardHeader(const QString &title, const QString &titleObjectName, QWidget *control);
    // A small tag above a block of the card.
    static QLabel *tagLabel(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyTheme();
    void placeHeader();

    QLabel *m_title;
    QBoxLayout *m_header;
    QVBoxLayout *m_content;
    QVBoxLayout *m_tableSlot = nullptr;
    QPointer<KorvalisResposiveTable> m_table;
};

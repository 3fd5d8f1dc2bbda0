#pragma once

#include "components/korvalis_resposive_table.h"
#include "components/text_style.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QAbstractItemView;
class QListView;
class QTableView;

// A table model shown as KorvalisResposiveTable shows its rows, a bordered grid with a header when
// the application window is at least `breakpoint` wide and a card per row below it, for lists too
// long to be a few widgets per row: the views draw only the rows in sight, so ten thousand rows
// open at once and take no more memory than their model. Rows do not expand.
//
// The column titles are the model's horizontal header texts. Every row is as tall as any other:
// a text too long for its cell is cut with an ellipsis. The table never scrolls by itself; it is as
// tall as its rows, and keeps the current row in sight of the scroll area it stands in.
//
// One column may hold a button per row (its icon before the cell's text): a click on it, or Enter
// or Space on its row, emits actionTriggered. On a card that column's line puts its button below
// its title, where a long file name has the card's whole width.
class ResponsiveModelTable : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        int breakpoint = 768;
        // The column whose text heads each card of the narrow layout, and names it to assistive
        // technology.
        int cardTitleColumn = 0;
        // The column of buttons; -1: none.
        int actionColumn = -1;
        // The icon of its buttons, drawn in the text colour.
        QPixmap (*actionIcon)(const QColor &color, int size) = nullptr;
        TextStyle headerStyle = {}; // the titles in the grid's header
        TextStyle rowTextStyle = {}; // the cell texts, in both layouts
        TextStyle cardTitleStyle = {}; // the heading of a card
        TextStyle headerTextStyle = {}; // the column titles on the cards
        BorderSide borderSide = {};
        // The name of the views to assistive technology.
        QString accessibleName = {};
    };

    // The model is not taken over and must outlive the table.
    ResponsiveModelTable(QAbstractItemModel *model, Options options, QWidget *parent = nullptr);
    ~ResponsiveModelTable() override;

    QAbstractItemModel *model() const { return m_model; }
    // True while the grid with its header is shown, false while the cards are.
    bool isWideLayout() const;
    // The view of the layout shown.
    QAbstractItemView *view() const;
    // Where the row's button is, in the coordinates of the shown view's viewport; empty without one.
    QRect actionRect(int row) const;

    // The look both views draw with, from the theme and the styles; shared with their painters.
    struct Look;
    const Look &look() const { return *m_look; }

Q_SIGNALS:
    void actionTriggered(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindowWidth();
    void applyTheme();
    void fitHeight();
    void keepInSight(const QModelIndex &current);

    QAbstractItemModel *m_model;
    Options m_options;
    std::unique_ptr<Look> m_look;
    QTableView *m_grid;
    QListView *m_cards;
    // The row a press on a button began on; -1: none.
    int m_pressedRow = -1;
};

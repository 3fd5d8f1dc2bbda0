#pragma once

#include "components/text_style.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ColorNotifire;
class PacedBuilder;
class QLabel;
class TextSizes;
class QVBoxLayout;
class WindowWidthWatcher;

// One column of a KorvalisResposiveTable.
struct KorvalisResposiveTableColumn
{
    // Builds the content of a cell from the column's row key and the row; the table owns what it returns.
    using CellBuilder = std::function<QWidget *(const QString &rowKey, const QVariantMap &row)>;
    // Makes the text of a cell that the table draws itself, as it draws a value's text form.
    using DisplayText = std::function<QString(const QString &rowKey, const QVariantMap &row)>;

    QString title = {}; // header text, and the label of the column's line in a card
    QString rowKey = {}; // the key of the row map that the column shows
    bool showOnMobile = true;
    Qt::Alignment textAlign = Qt::AlignLeft; // left, centre or right, for the title and the content
    TextStyle headerStyle = {}; // the title in the wide layout's header
    int flex = 1; // the column's share of the row width
    CellBuilder cellBuilder = {}; // without one, the cell shows the text form of the value
    // Without a cell builder: the text shown instead of the value's text form. A drawn text costs
    // no widget, which a long table of labels would.
    DisplayText displayText = {};
};

// The line drawn around the cells of the wide layout.
struct BorderSide
{
    QColor color = QColor::fromRgba(0xFFEBEEF0);
    int width = 1;
};

// The one table view of the application: a list of row maps shown as a bordered grid with a header
// when the application window is at least `breakpoint` wide, and as one card per row below it.
// An expandable table opens a tapped row into a view that the caller builds; a tap on a control
// inside a row (a button) goes to that control and does not toggle the row. A tap inside an open
// row's content never closes it: a grid line closes by its line, a card by its header strip or the
// close toggle at the strip's end.
//
// Its colours come from the application's theme holder (AppContext), and it rebuilds when the theme
// changes. The rows are built when the table first shows, in its final window: the first
// rowsMadeAtOnce of them at once, any others a few each frame after, so that a long list neither
// holds the window nor shows nothing until its last row is made.
//
// The table keeps no state of its own: the expanded flags belong to the caller, who makes them
// anew (all false) whenever it rebuilds, so every row collapses when its screen rebuilds.
// The table never scrolls by itself; it is as tall as its content.
class KorvalisResposiveTable : public QWidget
{
    Q_OBJECT

public:
    // Builds a view for a row from its index and its map; the table owns what it returns.
    using RowBuilder = std::function<QWidget *(int rowIndex, const QVariantMap &row)>;
    using RowText = std::function<QString(int rowIndex, const QVariantMap &row)>;

    struct Options
    {
        QList<KorvalisResposiveTableColumn> columns = {};
        QList<QVariantMap> rows = {};
        int breakpoint = 768;
        bool expandable = false;
        RowBuilder expandedRowBuilder = {}; // the content of an expanded row
        RowBuilder mobileHeaderBuilder = {}; // the header strip of a card (name, action buttons)
        // A heading the table draws in bold at the start of a card's strip, before what
        // mobileHeaderBuilder makes: no widget per card for a name.
        RowText mobileHeaderText = {};
        // One flag per row, owned by the caller and flipped in place by the table.
        std::shared_ptr<QList<bool>> expandedFlags = {};
        TextStyle headerTextStyle = {}; // column titles inside the cards
        std::optional<TextStyle> rowTextStyle = {}; // cell texts no cell builder makes
        BorderSide borderSide = {};
        // The most rows shown; a note below them tells how many the list has. Every row is a few
        // widgets, so a list that a broken or hostile peer makes endless must not become as many.
        int maximumRows = defaultMaximumRows;
        // The length of the whole list when `rows` holds only its first entries (a caller need not
        // make maps for rows that are not shown); -1: `rows` is the whole list.
        qsizetype rowCount = -1;
    };

    // Far more entries than a logger keeps in any of its lists.
    static constexpr int defaultMaximumRows = 1000;
    // The rows made as soon as the table shows; made together, a few hundred would hold the window.
    static constexpr int rowsMadeAtOnce = 100;

    explicit KorvalisResposiveTable(Options options, QWidget *parent = nullptr);
    ~KorvalisResposiveTable() override;

    // True while the grid with its header is shown, false while the cards are.
    bool isWideLayout() const { return m_wide; }
    // How many rows are shown: the rows given, at most maximumRows.
    int shownRowCount() const;
    // True while rows that are shown are still being made, a few each frame.
    bool isMakingRows() const;
    // Which entries of a list a note under it says are shown.
    enum class ShownPart {
        First, // the first ones, in the list's order
        Newest, // the newest ones
        ActiveAndNewest, // the active one and the newest ones
    };
    // The note under rows that are not all shown: "Only the first 1000 of 30000 entries are shown."
    static QString rowLimitText(int shown, qsizetype total, ShownPart part = ShownPart::First);
    // The same note as a label of its own, under a list that is no table, named "listLimitNote".
    static QLabel *rowLimitLabel(int shown, qsizetype total, int pixelSize = 0, ShownPart part = ShownPart::First);

    // Flips the row's flag and rebuilds the row; nothing unless the table is expandable, has the
    // caller's flags and the row has a flag.
    void toggleRow(int rowIndex);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void followWindowWidth();
    int windowWidth() const;
    bool isExpanded(int rowIndex) const;

    QWidget *desktopHeader();
    void addRow(int rowIndex);
    QWidget *desktopLine(int rowIndex);
    QWidget *expandedContent(int rowIndex);
    QWidget *mobileCard(int rowIndex);
    QWidget *rowLimitNote(qsizetype total);
    QWidget *closeToggle(int rowIndex);

    void replaceRowWidget(int rowIndex, QWidget *replacement);
    void retire(QWidget *widget);

    Options m_options;
    ColorNotifire &m_colors;
    WindowWidthWatcher *m_watcher = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    // The items after the rows in the content's layout: the note under a cut list and the stretch.
    int m_itemsAfterRows = 0;
    // The block the next row goes into, unless it is shown already.
    QPointer<QWidget> m_rowBlock;
    PacedBuilder *m_rowBuilder = nullptr;
    // Per row: its line (wide) or its card (narrow), and below a line its expanded content.
    QList<QWidget *> m_rowWidgets;
    QList<QWidget *> m_expandedWidgets;
    bool m_wide = false;
    // The row and card-title styles, resolved once a build; the sizes of their texts are measured
    // once for the whole table.
    std::shared_ptr<TextSizes> m_rowSizes;
    QColor m_rowColor;
    std::shared_ptr<TextSizes> m_titleSizes;
    QColor m_titleColor;
};

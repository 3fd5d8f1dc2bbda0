/*
 * Tests responsive Qt widgets: ResponsiveRow, which places columns in a grid of segments by a tier
 * taken from a window width; SpreadWrapLayout, which wraps fixed-size items with spread or start
 * packing; and two tables, KorvalisResposiveTable and ResponsiveModelTable, which switch between a
 * grid and cards at a breakpoint. Most checks come in pairs: a name_data slot fills a table of
 * rows, and Qt Test runs its namesake once for each row. RowFixture and TableFixture build a row
 * or a table in a window of a chosen width. The table tests read the caller's shared flag list to
 * see which rows the table marked open. One AppFixture lives for the whole run and supplies the
 * theme the table takes its colours from; cleanup puts that theme back after each test, and
 * eventFilter hands paint events to a hook that one test sets.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/table_parts.h"

#include "components/korvalis_resposive_table.h"
#include "components/responsive_model_table.h"
#include "components/responsive_row.h"
#include "components/sensor_settings/parameter_edit_form.h"
#include "components/spread_wrap_layout.h"
#include "components/vertical_scroll_area.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>

Q_DECLARE_METATYPE(ResponsiveSpans)

namespace {

// One column of a row under test: its spans per tier and the minimum height its widget gets. With
// the default of 10, every expected rectangle in the row tables is 10 pixels tall unless a case
// gives another height.
struct ColumnCase
{
    ResponsiveSpans spans;
    int height = 10;
};

// A row of the given segments in a container of a fixed width; the window width is injected,
// so the tier is decided apart from the room the row has.
struct RowFixture
{
    RowFixture(int segments, int containerWidth, const QList<ColumnCase> &columns)
    {
        row = new ResponsiveRow(&container, segments);
        // The row asks this lambda for the window width whenever it picks a tier, so a test
        // changes the tier by setting windowWidth alone. The lambda captures this, so the fixture
        // has to stay where it was built.
        row->setWidthSource([this]() { return windowWidth; });
        for (const ColumnCase &column : columns) {
            auto *widget = new QWidget;
            widget->setMinimumHeight(column.height);
            row->addWidget(widget, column.spans);
            // widgets keeps the order of the columns, so entry i of an expected list describes
            // column i.
            widgets.append(widget);
        }
        // Only the width bears on the row cases; the 500-pixel height leaves room for every line
        // they lay out.
        container.resize(containerWidth, 500);
    }

    // Sets the width the tier is taken from, makes the row drop what it has worked out with
    // invalidate(), and then lays the row out over the whole container from its top-left corner.
    void layOut(int width)
    {
        windowWidth = width;
        row->invalidate();
        row->setGeometry(QRect(QPoint(0, 0), container.size()));
    }

    QWidget container;
    ResponsiveRow *row = nullptr;
    QList<QWidget *> widgets;
    // Stays at 1024 until layOut sets it; rowHeightFollowsChanges writes it directly, so the row
    // is moved into md without being told.
    int windowWidth = 1024;
};

// One table row as a map keyed by name, value and count, the rowKeys the default columns read.
QVariantMap tableRow(const QString &name, double value, int count)
{
    return { { QStringLiteral("name"), name }, { QStringLiteral("value"), value }, { QStringLiteral("count"), count } };
}

// A window holding one table of three rows and four columns: name, value, a count shown only in
// the grid and a button column; the expanded content and the card header are labelled by row.
struct TableFixture
{
    // The shared flag list is copied out before the options are moved into the table, so the test
    // reads the same list the table writes to when rows open or close.
    explicit TableFixture(int windowWidth, KorvalisResposiveTable::Options options = defaultOptions())
    {
        // 700 pixels tall; only the width decides between grid and cards against the breakpoint.
        window.resize(windowWidth, 700);
        auto *layout = new QVBoxLayout(&window);
        flags = options.expandedFlags;
        table = new KorvalisResposiveTable(std::move(options));
        layout->addWidget(table);
        window.show();
    }

    // Options for most table tests; a test changes a copy of them and passes it to the
    // constructor.
    static KorvalisResposiveTable::Options defaultOptions()
    {
        KorvalisResposiveTable::Options options;
        // Columns in order: Name, Value with flex 2, Count and Action. Count and Action set
        // showOnMobile to false, so cards list only Name and Value, each as a title and a value.
        options.columns = {
            { .title = QStringLiteral("Name"), .rowKey = QStringLiteral("name") },
            { .title = QStringLiteral("Value"), .rowKey = QStringLiteral("value"), .flex = 2 },
            { .title = QStringLiteral("Count"), .rowKey = QStringLiteral("count"), .showOnMobile = false },
            { .title = QStringLiteral("Action"),
                .rowKey = QStringLiteral("name"),
                .showOnMobile = false,
                .textAlign = Qt::AlignRight,
                .cellBuilder = [](const QString &rowKey, const QVariantMap &row) -> QWidget * {
                    auto *button = new QPushButton(QStringLiteral("Delete"));
                    // The Action column builds a widget instead of drawn text. Its rowKey is name,
                    // so the buttons are named delete_first, delete_second and
                    // delete_<b>third</b>.
                    button->setObjectName(QStringLiteral("delete_") + row.value(rowKey).toString());
                    return button;
                } },
        };
        // Three rows whose counts are 1, 2 and 3. The value 12 is a double, which the grid draws
        // as 12.0.
        options.rows = { tableRow(QStringLiteral("first"), 12, 1), tableRow(QStringLiteral("second"), 0.1, 2),
            tableRow(QStringLiteral("<b>third</b>"), 4.5, 3) };
        // A key the row lacks shows as nothing.
        options.rows[2].remove(QStringLiteral("value"));
        options.expandable = true;
        // Each open row gets a label reading detail, its row index and its count, so row 1 reads
        // detail 1 2. The 40-pixel minimum gives the open content a height to lay out.
        options.expandedRowBuilder = [](int rowIndex, const QVariantMap &row) -> QWidget * {
            auto *detail = new QLabel(
                QStringLiteral("detail %1 %2").arg(rowIndex).arg(row.value(QStringLiteral("count")).toInt()));
            detail->setMinimumHeight(40);
            return detail;
        };
        // Each card header carries a button named by its row index; tableButtonDoesNotToggle uses
        // it to check that a control in the header takes its own tap.
        options.mobileHeaderBuilder = [](int rowIndex, const QVariantMap &) -> QWidget * {
            auto *button = new QPushButton(QStringLiteral("Delete"));
            button->setObjectName(QStringLiteral("cardDelete_%1").arg(rowIndex));
            return button;
        };
        // One false per row, so all three rows start closed.
        options.expandedFlags = std::make_shared<QList<bool>>(QList<bool> { false, false, false });
        return options;
    }

    // The window's child of that name, or nullptr; a test that goes on with it takes it with
    // CHECKED_CHILD(&fixture.window, ...) instead.
    template <typename T = QWidget> T *find(const QString &name) const { return window.findChild<T *>(name); }

    // Texts of the open rows' labels in row order. Only rows 0 to 2 are searched, and a closed or
    // absent row adds nothing, so an empty list means no open content was found.
    QStringList expandedTexts() const
    {
        QStringList texts;
        for (int row = 0; row < 3; ++row) {
            if (auto *label = find<QLabel>(QStringLiteral("tableExpanded_%1").arg(row))) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    QWidget window;
    KorvalisResposiveTable *table = nullptr;
    // The same list object as options.expandedFlags, so comparisons against it show which rows the
    // table has marked open.
    std::shared_ptr<QList<bool>> flags;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. For each name_data slot, its
// namesake runs once per data row.
class TestResponsive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The table takes its colours from the application object.
    void initTestCase() { m_app = std::make_unique<AppFixture>(QStringLiteral("en")); }
    void cleanupTestCase() { m_app.reset(); }
    // Runs after every test and calls isavalable(false) on the theme. A test that switched it with
    // true therefore leaves the next test starting from the colours tableFollowsTheTheme expects
    // first.
    void cleanup() { m_app->theme().isavalable(false); }

    // Each case lays out a row in a container of segments × 10 pixels. One segment is then 10
    // pixels wide, and a span of n becomes n × 10 pixels.
    void rowPlacement_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QList<ColumnCase>>("columns");
        // An empty rectangle stands for a hidden column.
        QTest::addColumn<QList<QRect>>("expected");

        // Every tier has its own span, so the single column's width shows which tier the window
        // width fell into: 12 gives 120, 6 gives 60, 4 gives 40, 3 gives 30 and 2 gives 20.
        const ResponsiveSpans everyTier { .xs = 12, .sm = 6, .md = 4, .lg = 3, .xl = 2 };
        const struct
        {
            const char *name;
            int width;
            int columnWidth;
        } boundaries[] = {
            { "575 is xs", 575, 120 },
            { "576 is sm", 576, 60 },
            { "767 is sm", 767, 60 },
            { "768 is md", 768, 40 },
            { "991 is md", 991, 40 },
            { "992 is lg", 992, 30 },
            { "1199 is lg", 1199, 30 },
            { "1200 is xl", 1200, 20 },
            { "0 is xs", 0, 120 },
        };
        // Each pair shows that a tier's lower bound belongs to the wider tier: 575 still yields
        // 120 (xs), while 576 yields 60 (sm). A width of 0 counts as xs.
        for (const auto &boundary : boundaries) {
            QTest::newRow(boundary.name) << 12 << boundary.width << QList<ColumnCase> { { everyTier } }
                                         << QList<QRect> { QRect(0, 0, boundary.columnWidth, 10) };
        }

        // Only xs and md are set. A tier without its own span takes the nearest narrower one that
        // has one, so 700 (sm) uses xs 6 for 60 pixels and 1500 (xl) uses md 3 for 30 pixels.
        const ResponsiveSpans xsAndMd { .xs = 6, .md = 3 };
        QTest::newRow("sm takes xs") << 12 << 700 << QList<ColumnCase> { { xsAndMd } }
                                     << QList<QRect> { QRect(0, 0, 60, 10) };
        QTest::newRow("xl takes md") << 12 << 1500 << QList<ColumnCase> { { xsAndMd } }
                                     << QList<QRect> { QRect(0, 0, 30, 10) };
        // With no span given, xs counts as 12 and every wider tier falls back to it, so the column
        // spans 120 even at 1500.
        QTest::newRow("xs defaults to 12")
            << 12 << 1500 << QList<ColumnCase> { { ResponsiveSpans {} } } << QList<QRect> { QRect(0, 0, 120, 10) };
        // A span given for md does not reach down to narrower tiers: at 500 the column takes the
        // default xs of 12.
        QTest::newRow("md without xs") << 12 << 500 << QList<ColumnCase> { { ResponsiveSpans { .md = 4 } } }
                                       << QList<QRect> { QRect(0, 0, 120, 10) };

        // Span 0 at xs hides the first column, and it then takes no room. At 800 (md) it shows
        // with 6, and the second column, which has only xs 6, follows at x 60.
        const QList<ColumnCase> hiddenOnNarrow { { ResponsiveSpans { .xs = 0, .md = 6 } },
            { ResponsiveSpans { .xs = 6 } } };
        QTest::newRow("span 0 hidden, takes no place")
            << 12 << 500 << hiddenOnNarrow << QList<QRect> { QRect(), QRect(0, 0, 60, 10) };
        QTest::newRow("span 0 shown again at a wider tier")
            << 12 << 800 << hiddenOnNarrow << QList<QRect> { QRect(0, 0, 60, 10), QRect(60, 0, 60, 10) };

        // 4 + 4 + 6 = 14 exceeds 12, so the third column starts a new line at y 10. The last 4
        // segments of the first line stay empty.
        QTest::newRow("wraps what does not fit, rest of the line empty")
            << 12 << 500 << QList<ColumnCase> { { { .xs = 4 } }, { { .xs = 4 } }, { { .xs = 6 } }, { { .xs = 6 } } }
            << QList<QRect> { QRect(0, 0, 40, 10), QRect(40, 0, 40, 10), QRect(0, 10, 60, 10), QRect(60, 10, 60, 10) };
        // The first line is 30 tall from its taller column, so the full-width third column starts
        // at y 30 with its own height of 5.
        QTest::newRow("a line is as tall as its tallest column")
            << 12 << 500 << QList<ColumnCase> { { { .xs = 6 }, 10 }, { { .xs = 6 }, 30 }, { { .xs = 12 }, 5 } }
            << QList<QRect> { QRect(0, 0, 60, 30), QRect(60, 0, 60, 30), QRect(0, 30, 120, 5) };
        // A span of 20 is cut to the whole 12-segment line and goes below the first column.
        QTest::newRow("span beyond the segments takes a whole line")
            << 12 << 500 << QList<ColumnCase> { { { .xs = 3 } }, { { .xs = 20 } } }
            << QList<QRect> { QRect(0, 0, 30, 10), QRect(0, 10, 120, 10) };

        // Four cards with gaps as a dashboard line of 83 segments, 10 pixels a segment.
        const ResponsiveSpans card { .xs = 83, .sm = 40, .md = 20 };
        // At md, four 20-segment cards and three 1-segment gaps fill exactly 83 segments. At sm
        // the gaps have span 0, and two 40-segment cards take 80 of 83, so the third card wraps.
        // At xs every part spans the whole 830-pixel line, gaps included.
        const ResponsiveSpans gap { .xs = 83, .sm = 0, .md = 1 };
        const QList<ColumnCase> dashboard { { card }, { gap }, { card }, { gap }, { card }, { gap }, { card } };
        QTest::newRow("83 segments, md: one line")
            << 83 << 1000 << dashboard
            << QList<QRect> { QRect(0, 0, 200, 10), QRect(200, 0, 10, 10), QRect(210, 0, 200, 10),
                   QRect(410, 0, 10, 10), QRect(420, 0, 200, 10), QRect(620, 0, 10, 10), QRect(630, 0, 200, 10) };
        QTest::newRow("83 segments, sm: two cards a line")
            << 83 << 600 << dashboard
            << QList<QRect> { QRect(0, 0, 400, 10), QRect(), QRect(400, 0, 400, 10), QRect(), QRect(0, 10, 400, 10),
                   QRect(), QRect(400, 10, 400, 10) };
        QTest::newRow("83 segments, xs: a line each, gaps between")
            << 83 << 400 << dashboard
            << QList<QRect> { QRect(0, 0, 830, 10), QRect(0, 10, 830, 10), QRect(0, 20, 830, 10), QRect(0, 30, 830, 10),
                   QRect(0, 40, 830, 10), QRect(0, 50, 830, 10), QRect(0, 60, 830, 10) };
    }

    // A null expected rectangle means the widget must be hidden; any other rectangle must equal
    // the widget's geometry. heightForWidth at the container width must equal the lowest bottom
    // among the expectations, for example 30 + 5 = 35 in the tallest-column case.
    void rowPlacement()
    {
        QFETCH(int, segments);
        QFETCH(int, windowWidth);
        QFETCH(QList<ColumnCase>, columns);
        QFETCH(QList<QRect>, expected);

        // The container gets segments × 10 pixels, which gives the 10-pixel segments the data rows
        // are written in.
        RowFixture fixture(segments, segments * 10, columns);
        fixture.layOut(windowWidth);
        for (int index = 0; index < expected.size(); ++index) {
            QWidget *widget = fixture.widgets.at(index);
            const QRect rect = expected.at(index);
            QCOMPARE(widget->isHidden(), rect.isNull());
            if (!rect.isNull()) {
                QCOMPARE(widget->geometry(), rect);
            }
        }
        // QRect::bottom() is top + height − 1, hence the + 1. A null rectangle has a bottom of −1,
        // so a hidden column adds nothing.
        int height = 0;
        for (const QRect &rect : expected) {
            height = qMax(height, rect.bottom() + 1);
        }
        QCOMPARE(fixture.row->heightForWidth(segments * 10), height);
    }

    // A row of 120 pixels at the xs tier, its columns 6 pixels apart.
    void columnGaps_data()
    {
        QTest::addColumn<QList<ColumnCase>>("columns");
        QTest::addColumn<QList<QRect>>("expected");

        // Two 6-pixel gaps leave 108 pixels for three columns, 36 each, at x 0, 42 and 84. The
        // outer columns touch the row's sides.
        QTest::newRow("a full line: equal widths, the outer columns at the sides")
            << QList<ColumnCase> { { { .xs = 4 } }, { { .xs = 4 } }, { { .xs = 4 } } }
            << QList<QRect> { QRect(0, 0, 36, 10), QRect(42, 0, 36, 10), QRect(84, 0, 36, 10) };
        // A column that fills its line loses nothing to gaps.
        QTest::newRow("a column of a whole line keeps the whole width")
            << QList<ColumnCase> { { { .xs = 12 } } } << QList<QRect> { QRect(0, 0, 120, 10) };
        // The widths still follow the 3 : 9 spans with one gap between them: 26 + 6 + 88 = 120.
        QTest::newRow("a label and its field, 3 and 9")
            << QList<ColumnCase> { { { .xs = 3 } }, { { .xs = 9 } } }
            << QList<QRect> { QRect(0, 0, 26, 10), QRect(32, 0, 88, 10) };
        // The fourth column wraps to y 10 and takes the same x and width as the first column above
        // it, 0 and 36.
        QTest::newRow("a wrapped column lines up with the one above")
            << QList<ColumnCase> { { { .xs = 4 } }, { { .xs = 4 } }, { { .xs = 4 } }, { { .xs = 4 } } }
            << QList<QRect> { QRect(0, 0, 36, 10), QRect(42, 0, 36, 10), QRect(84, 0, 36, 10), QRect(0, 10, 36, 10) };
    }

    void columnGaps()
    {
        QFETCH(QList<ColumnCase>, columns);
        QFETCH(QList<QRect>, expected);

        RowFixture fixture(12, 120, columns);
        // The spacing is set before the first layout. The window width of 500 puts the row at xs.
        fixture.row->setHorizontalSpacing(6);
        fixture.layOut(500);
        for (int index = 0; index < expected.size(); ++index) {
            QCOMPARE(fixture.widgets.at(index)->geometry(), expected.at(index));
        }
    }

    // Items of 100x20, 60x40 and 80x20, 10 apart, lines 8 apart.
    void wrapPlacement_data()
    {
        QTest::addColumn<SpreadWrapLayout::Packing>("packing");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QRect>>("expected");

        using Packing = SpreadWrapLayout::Packing;
        // Spread: 100 + 60 + 80 = 240 leaves 60 of 300, split into two gaps of 30, so the items
        // sit at x 0, 130 and 220. The 20-pixel items are centred in the 40-pixel line at y 10.
        QTest::newRow("spread: one line, edge to edge, centred")
            << Packing::Spread << 300
            << QList<QRect> { QRect(0, 10, 100, 20), QRect(130, 0, 60, 40), QRect(220, 10, 80, 20) };
        // Start: the items sit 10 apart at x 0, 110 and 180, all at the top of the line.
        QTest::newRow("start: one line, a gap apart, at the top")
            << Packing::Start << 300
            << QList<QRect> { QRect(0, 0, 100, 20), QRect(110, 0, 60, 40), QRect(180, 0, 80, 20) };
        // At 200, 100 + 10 + 60 = 170 fits, but another 10 + 80 does not, so the last item goes to
        // a second line at 40 + 8 = 48. The 40 pixels left on line one become a single gap, which
        // puts the second item at 140. An item alone on a line stays at x 0.
        QTest::newRow("spread: the last item wraps")
            << Packing::Spread << 200
            << QList<QRect> { QRect(0, 10, 100, 20), QRect(140, 0, 60, 40), QRect(0, 48, 80, 20) };
        QTest::newRow("start: the last item wraps")
            << Packing::Start << 200
            << QList<QRect> { QRect(0, 0, 100, 20), QRect(110, 0, 60, 40), QRect(0, 48, 80, 20) };
    }

    // Lays out three fixed-size items with 10 pixels between items and 8 between lines, with zero
    // margins so positions start at the container's edge. heightForWidth must reach the lowest
    // item: 40 for one line, 68 when the last item wraps.
    void wrapPlacement()
    {
        QFETCH(SpreadWrapLayout::Packing, packing);
        QFETCH(int, width);
        QFETCH(QList<QRect>, expected);

        QWidget container;
        auto *layout = new SpreadWrapLayout(&container, 10, 8);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setPacking(packing);
        QList<QWidget *> items;
        for (const QSize size : { QSize(100, 20), QSize(60, 40), QSize(80, 20) }) {
            auto *item = new QWidget;
            item->setFixedSize(size);
            layout->addWidget(item);
            items.append(item);
        }
        // Calling setGeometry directly places the items without the container ever being shown.
        layout->setGeometry(QRect(0, 0, width, 200));
        int height = 0;
        for (int index = 0; index < items.size(); ++index) {
            QCOMPARE(items.at(index)->geometry(), expected.at(index));
            height = qMax(height, expected.at(index).bottom() + 1);
        }
        QCOMPARE(layout->heightForWidth(width), height);
    }

    // A row keeps the heights it has worked out until anything in it changes: then it works them
    // out again. Two columns of 10 and 20, one under the other at xs, side by side from md.
    void rowHeightFollowsChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("height");

        // The two columns stack at xs: 10 + 20 = 30.
        QTest::newRow("unchanged") << QString() << 30;
        // The second column's minimum height rises to 40: 10 + 40 = 50.
        QTest::newRow("a column grows") << QStringLiteral("grow") << 50;
        // Only the 10-pixel column remains.
        QTest::newRow("its owner hides a column") << QStringLiteral("hide") << 10;
        // A full-width 5-pixel column joins the stack: 30 + 5 = 35.
        QTest::newRow("a column joins") << QStringLiteral("add") << 35;
        // At md the two columns sit side by side, so the line is as tall as the taller one, 20.
        QTest::newRow("the window reaches md") << QStringLiteral("md") << 20;
    }

    // The row is shown and laid out once, so it has heights to keep. Each change is then made
    // without calling layOut, and heightForWidth must already return the new height. sizeHint's
    // height must also agree with heightForWidth at the hint's own width.
    void rowHeightFollowsChanges()
    {
        QFETCH(QString, change);
        QFETCH(int, height);

        RowFixture fixture(12, 120, { { { .xs = 12, .md = 6 }, 10 }, { { .xs = 12, .md = 6 }, 20 } });
        fixture.container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.container));
        fixture.layOut(500);
        QCOMPARE(fixture.row->heightForWidth(120), 30);
        QCOMPARE(fixture.row->sizeHint().height(), 30);

        if (change == QStringLiteral("grow")) {
            fixture.widgets.at(1)->setMinimumHeight(40);
        } else if (change == QStringLiteral("hide")) {
            fixture.widgets.at(1)->hide();
        } else if (change == QStringLiteral("add")) {
            auto *added = new QWidget;
            added->setMinimumHeight(5);
            fixture.row->addWidget(added, { .xs = 12 });
            // A widget added to a shown parent stays hidden until it is shown, and the test wants
            // it counted, so it is shown.
            added->show();
        } else if (change == QStringLiteral("md")) {
            // Only the window's width changes: nothing tells the row.
            fixture.windowWidth = 1000;
        }
        QCOMPARE(fixture.row->heightForWidth(120), height);
        QCOMPARE(fixture.row->sizeHint().height(), fixture.row->heightForWidth(fixture.row->sizeHint().width()));
    }

    // The tier follows the application window, not the room the row has; a widget its owner hid
    // stays hidden whatever the tier.
    void rowFollowsTheWindow()
    {
        // The window is a top-level widget, and the row sits in a child of it with a fixed
        // 120-pixel width. The tier can then change only with the window's own width.
        QWidget window;
        auto *fixedRoom = new QWidget(&window);
        fixedRoom->setGeometry(0, 0, 120, 100);
        // No segment count is given. The expected widths, 120 for span 12 and 60 for span 6 in 120
        // pixels, match twelve segments.
        auto *row = new ResponsiveRow(fixedRoom);
        auto *narrowOnly = new QWidget;
        auto *wideOnly = new QWidget;
        auto *hiddenByOwner = new QWidget;
        row->addWidget(narrowOnly, { .xs = 12, .md = 0 });
        row->addWidget(wideOnly, { .xs = 0, .md = 6 });
        row->addWidget(hiddenByOwner, { .xs = 6 });
        // Hidden by its owner before the first layout; the row must leave it hidden at every tier
        // it passes through.
        hiddenByOwner->hide();

        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // 700 is sm, which takes the xs spans: narrowOnly spans 12 for all 120 pixels, and
        // wideOnly's 0 keeps it hidden. QTRY waits for the layout that follows the show.
        QTRY_COMPARE(narrowOnly->geometry(), QRect(0, 0, 120, 0));
        QVERIFY(wideOnly->isHidden());

        // 800 is md: narrowOnly's md 0 hides it, and wideOnly's 6 gives it 60 pixels.
        window.resize(800, 400);
        QTRY_VERIFY(!wideOnly->isHidden());
        QVERIFY(narrowOnly->isHidden());
        QTRY_COMPARE(wideOnly->geometry().width(), 60);
        QVERIFY(hiddenByOwner->isHidden());
        QCOMPARE(row->tier(), ScreenTier::Md);

        // At 500 (xs) the first two columns swap back, and the owner's hidden widget still stays
        // hidden.
        window.resize(500, 400);
        QTRY_VERIFY(!narrowOnly->isHidden());
        QVERIFY(wideOnly->isHidden());
        QVERIFY(hiddenByOwner->isHidden());
    }

    void tableLayoutAtBreakpoint_data()
    {
        QTest::addColumn<int>("breakpoint");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wide");
        QTest::newRow("768 at 768: grid") << 768 << 768 << true;
        QTest::newRow("768 at 767: cards") << 768 << 767 << false;
        QTest::newRow("576 at 576: grid") << 576 << 576 << true;
        QTest::newRow("576 at 575: cards") << 576 << 575 << false;
    }

    // The breakpoint is inclusive: a window exactly as wide as it gets the grid, and one pixel
    // narrower gets cards. The grid has a header and lines named tableRow_i; cards are named
    // tableCard_i and come without a header.
    void tableLayoutAtBreakpoint()
    {
        QFETCH(int, breakpoint);
        QFETCH(int, windowWidth);
        QFETCH(bool, wide);

        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        options.breakpoint = breakpoint;
        TableFixture fixture(windowWidth, std::move(options));
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        QCOMPARE(fixture.table->isWideLayout(), wide);
        QCOMPARE(fixture.find(QStringLiteral("tableHeader")) != nullptr, wide);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(fixture.find(QStringLiteral("tableRow_%1").arg(row)) != nullptr, wide);
            QCOMPARE(fixture.find(QStringLiteral("tableCard_%1").arg(row)) != nullptr, !wide);
        }
    }

    void tableCellTexts()
    {
        // 1000 is above the breakpoint, so this table is a grid.
        TableFixture wide(1000);
        QCOMPARE(drawnTexts(wide.find(QStringLiteral("tableHeader"))),
            (QStringList {
                QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Count"), QStringLiteral("Action") }));
        // Reals keep a fractional digit; outside text stays plain text.
        QCOMPARE(drawnTexts(wide.find(QStringLiteral("tableRow_0"))),
            (QStringList { QStringLiteral("first"), QStringLiteral("12.0"), QStringLiteral("1") }));
        // Row 2 has no value, so its cell is an empty string. The Action column adds no drawn
        // text, because it is a widget.
        QCOMPARE(drawnTexts(wide.find(QStringLiteral("tableRow_2"))),
            (QStringList { QStringLiteral("<b>third</b>"), QString(), QStringLiteral("3") }));
        // The Action column's button for row 1 exists as a real child widget in the grid.
        QVERIFY(wide.find<QPushButton>(QStringLiteral("delete_second")));

        // Cards show the columns meant for them only, each as a title and its value.
        TableFixture narrow(700);
        // 700 is below the breakpoint of 768, so this table shows cards; 0.1 is drawn as 0.1.
        QCOMPARE(drawnTexts(narrow.find(QStringLiteral("tableCardBody_1"))),
            (QStringList {
                QStringLiteral("Name"), QStringLiteral("second"), QStringLiteral("Value"), QStringLiteral("0.1") }));
        // Action is not shown on cards, so no row button exists there. The card header holds the
        // button from mobileHeaderBuilder instead.
        QVERIFY(!narrow.find<QPushButton>(QStringLiteral("delete_second")));
        QVERIFY(CHECKED_CHILD(&narrow.window, QWidget, "tableCardHeader_1")->findChild<QPushButton *>());
    }

    // The table draws its texts itself; assistive technology still finds each one as a cell of its
    // line or card, in order, beside the controls, and finds them gone with the table's rebuild.
    void tableReadByAssistiveTechnology_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        // A grid line's accessible name is its cell texts joined by spaces. The header has no
        // name, and a card body's name joins its titles: Name Value.
        QTest::newRow("grid line") << 1000 << QStringLiteral("tableRow_1") << QAccessible::Row
                                   << QStringLiteral("second 0.1 2")
                                   << QStringList { QStringLiteral("second"), QStringLiteral("0.1"),
                                          QStringLiteral("2") };
        QTest::newRow("header") << 1000 << QStringLiteral("tableHeader") << QAccessible::Row << QString()
                                << QStringList { QStringLiteral("Name"), QStringLiteral("Value"),
                                       QStringLiteral("Count"), QStringLiteral("Action") };
        QTest::newRow("card") << 700 << QStringLiteral("tableCardBody_1") << QAccessible::Grouping
                              << QStringLiteral("Name Value")
                              << QStringList { QStringLiteral("Name"), QStringLiteral("second"),
                                     QStringLiteral("Value"), QStringLiteral("0.1") };
    }

    // Checks the chosen area's accessible role, name and drawn texts. Children with no QObject
    // behind them are the drawn cells, and each must be a Cell with a non-empty rect, with a
    // matching parent and index, that childAt finds again at its centre. Their count must equal
    // the number of texts. Their ids are kept to check that none resolves after the theme switch,
    // while the rebuilt area draws the same texts.
    void tableReadByAssistiveTechnology()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, area);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QStringList, texts);

        TableFixture fixture(windowWidth);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        QWidget *widget = CHECKED_CHILD(&fixture.window, QWidget, area);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(drawnTexts(widget), texts);

        QList<QAccessible::Id> drawn;
        for (int index = 0; index < accessible->childCount(); ++index) {
            QAccessibleInterface *child = accessible->child(index);
            QVERIFY(child);
            QCOMPARE(accessible->indexOfChild(child), index);
            QCOMPARE(child->parent(), accessible);
            if (!child->object()) {
                QCOMPARE(child->role(), QAccessible::Cell);
                QVERIFY(!child->rect().isEmpty());
                QCOMPARE(accessible->childAt(child->rect().center().x(), child->rect().center().y()), child);
                drawn.append(QAccessible::uniqueId(child));
            }
        }
        QCOMPARE(drawn.size(), texts.size());

        // A theme change rebuilds the table: the old line and its cells leave the tree.
        m_app->theme().isavalable(true);
        // Delivering deferred deletes now removes the widgets the rebuild left for deleteLater,
        // together with their accessible cells, before the ids are looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QAccessible::Id id : std::as_const(drawn)) {
            QVERIFY(!QAccessible::accessibleInterface(id));
        }
        QCOMPARE(drawnTexts(fixture.find(area)), texts);
    }

    void tableEmpty()
    {
        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        // The rows and the flags are both emptied, so they keep the same length.
        options.rows.clear();
        options.expandedFlags->clear();
        // options is copied rather than moved, so both fixtures can use it; the two tables then
        // share one flag list.
        TableFixture wide(1000, options);
        // The grid keeps its header even with no rows.
        QVERIFY(wide.find(QStringLiteral("tableHeader")));
        QVERIFY(!wide.find(QStringLiteral("tableRow_0")));

        TableFixture narrow(500, options);
        QVERIFY(!narrow.find(QStringLiteral("tableCard_0")));
        // Cards have no header, so an empty card table asks for no height at all.
        QCOMPARE(narrow.table->sizeHint().height(), 0);
    }

    // Tapping a row opens it; a tap on its line, or on an open card's header strip, closes it; several
    // rows can be open at once.
    void tableToggling_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("openTarget"); // %1 is the row
        QTest::addColumn<QString>("closeTarget");
        QTest::newRow("grid line") << 1000 << QStringLiteral("tableRow_%1") << QStringLiteral("tableRow_%1");
        QTest::newRow("card") << 500 << QStringLiteral("tableCardBody_%1") << QStringLiteral("tableCardHeader_%1");
    }

    void tableToggling()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, openTarget);
        QFETCH(QString, closeTarget);

        TableFixture fixture(windowWidth);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        // Taps a quarter of the way across and halfway down. On a grid line this lands left of the
        // Action column's button, so the line itself gets the tap and no control does.
        const auto tap = [&](const QString &name, int row) {
            QWidget *target = CHECKED_CHILD(&fixture.window, QWidget, name.arg(row));
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 4, target->height() / 2));
        };

        tap(openTarget, 1);
        // Row 1 opens, and its content reads detail 1 2 from index 1 and count 2.
        QCOMPARE(*fixture.flags, (QList<bool> { false, true, false }));
        QCOMPARE(fixture.expandedTexts(), QStringList { QStringLiteral("detail 1 2") });
        // Opening row 2 leaves row 1 open as well.
        tap(openTarget, 2);
        QCOMPARE(*fixture.flags, (QList<bool> { false, true, true }));
        QCOMPARE(fixture.expandedTexts(), (QStringList { QStringLiteral("detail 1 2"), QStringLiteral("detail 2 3") }));
        // Closing row 1 leaves row 2 open.
        tap(closeTarget, 1);
        QCOMPARE(*fixture.flags, (QList<bool> { false, false, true }));
        QCOMPARE(fixture.expandedTexts(), QStringList { QStringLiteral("detail 2 3") });
    }

    // An open row's content is where the user works: a tap on it, on a label or a blank spot, keeps
    // the row open, also when the content lies inside a card's body.
    void tableTapOnExpandedContent_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("grid") << 1000;
        QTest::newRow("cards") << 500;
    }

    void tableTapOnExpandedContent()
    {
        QFETCH(int, windowWidth);

        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        *options.expandedFlags = { true, false, false };
        // Row 0 is open from the start, so its content exists before any tap.
        TableFixture fixture(windowWidth, options);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        QWidget *expanded = CHECKED_CHILD(&fixture.window, QWidget, "tableExpanded_0");
        // Taps the content's top-left corner and its centre. In card mode, a further tap hits the
        // top-right pixel of the card body that holds the content.
        QTest::mouseClick(expanded, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(expanded, Qt::LeftButton, {}, expanded->rect().center());
        if (QWidget *body = fixture.find(QStringLiteral("tableCardBody_0"))) {
            QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(body->width() - 1, 0));
        }
        AppFixture::settle();
        QCOMPARE(*fixture.flags, (QList<bool> { true, false, false }));
        // Finding the same widget means the taps did not rebuild the open row.
        QCOMPARE(fixture.find(QStringLiteral("tableExpanded_0")), expanded);
    }

    // An open card closes by its header strip or by the close toggle at the strip's end; a closed
    // card has no toggle.
    void tableOpenCardCloses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("header strip") << QStringLiteral("tableCardHeader_0");
        QTest::newRow("close toggle") << QStringLiteral("tableCardClose_0");
    }

    void tableOpenCardCloses()
    {
        QFETCH(QString, target);

        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        *options.expandedFlags = { true, false, false };
        // 500 gives cards, with card 0 open.
        TableFixture fixture(500, options);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        // Closed card 1 has no close toggle.
        QVERIFY(!fixture.find(QStringLiteral("tableCardClose_1")));
        auto *toggle = CHECKED_CHILD(&fixture.window, QAbstractButton, "tableCardClose_0");
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Close"));
        QTest::mouseClick(CHECKED_CHILD(&fixture.window, QWidget, target), Qt::LeftButton, {}, QPoint(2, 2));
        AppFixture::settle();
        QCOMPARE(*fixture.flags, (QList<bool> { false, false, false }));
        QVERIFY(fixture.expandedTexts().isEmpty());
        // Closed again, body 0 draws its four title and value texts: Name, first, Value and 12.0.
        QCOMPARE(drawnTexts(fixture.find(QStringLiteral("tableCardBody_0"))).size(), 4);
        QVERIFY(!fixture.find(QStringLiteral("tableCardClose_0")));
    }

    // A control inside a row takes its tap itself; so does the card's header strip.
    void tableButtonDoesNotToggle_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("button");
        QTest::newRow("grid cell") << 1000 << QStringLiteral("delete_second");
        QTest::newRow("card header") << 500 << QStringLiteral("cardDelete_1");
    }

    void tableButtonDoesNotToggle()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, button);

        TableFixture fixture(windowWidth);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        auto *pushButton = CHECKED_CHILD(&fixture.window, QPushButton, button);
        int presses = 0;
        // Counts the button's own clicked signal. The lambda holds presses by reference, and
        // presses lives until the test returns.
        connect(pushButton, &QPushButton::clicked, this, [&presses]() { ++presses; });
        QTest::mouseClick(pushButton, Qt::LeftButton);
        QCOMPARE(presses, 1);
        // The button's click opened no row.
        QCOMPARE(*fixture.flags, (QList<bool> { false, false, false }));
        // In cards, a tap on closed card 1's header strip must not open it either.
        if (!fixture.table->isWideLayout()) {
            QTest::mouseClick(
                CHECKED_CHILD(&fixture.window, QWidget, "tableCardHeader_1"), Qt::LeftButton, {}, QPoint(1, 1));
            QCOMPARE(*fixture.flags, (QList<bool> { false, false, false }));
        }
    }

    // Without the expandable switch nothing reacts, and the flags are not even needed; an open row
    // without an expanded-row builder shows nothing in the grid and an empty body in its card.
    void tableWithoutExpansion_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("grid") << 1000;
        QTest::newRow("cards") << 500;
    }

    void tableWithoutExpansion()
    {
        QFETCH(int, windowWidth);

        KorvalisResposiveTable::Options notExpandable = TableFixture::defaultOptions();
        notExpandable.expandable = false;
        // With expandable off, the flags are dropped altogether, and the table has to manage with
        // none.
        notExpandable.expandedFlags.reset();
        TableFixture still(windowWidth, notExpandable);
        QVERIFY(QTest::qWaitForWindowExposed(&still.window));
        const QString target
            = still.table->isWideLayout() ? QStringLiteral("tableRow_0") : QStringLiteral("tableCardBody_0");
        // A tap near the top-left of row 0 opens nothing, and the tapped line or card remains in
        // place.
        QTest::mouseClick(CHECKED_CHILD(&still.window, QWidget, target), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(still.expandedTexts().isEmpty());
        QVERIFY(still.find(target));

        KorvalisResposiveTable::Options noBuilder = TableFixture::defaultOptions();
        // No builder, but row 0 starts open.
        noBuilder.expandedRowBuilder = {};
        *noBuilder.expandedFlags = { true, false, false };
        TableFixture open(windowWidth, noBuilder);
        QVERIFY(open.expandedTexts().isEmpty());
        if (!open.table->isWideLayout()) {
            // The open card 0 shows an empty body, while closed card 1 still shows its four texts.
            QVERIFY(drawnTexts(open.find(QStringLiteral("tableCardBody_0"))).isEmpty());
            QCOMPARE(drawnTexts(open.find(QStringLiteral("tableCardBody_1"))).size(), 4);
        }
    }

    // Crossing the breakpoint switches the layout at once; open rows stay open.
    void tableFollowsTheWindow()
    {
        TableFixture fixture(1000);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        // Opens row 2 in the grid.
        QTest::mouseClick(CHECKED_CHILD(&fixture.window, QWidget, "tableRow_2"), Qt::LeftButton, {}, QPoint(2, 2));

        // 767 is one pixel below the breakpoint, so the table switches to cards. QTRY waits
        // because the resize reaches the table through events.
        fixture.window.resize(767, 700);
        QTRY_VERIFY(!fixture.table->isWideLayout());
        QVERIFY(fixture.find(QStringLiteral("tableCard_2")));
        QCOMPARE(fixture.expandedTexts(), QStringList { QStringLiteral("detail 2 3") });

        // 768 brings the grid back, and row 2 is still open.
        fixture.window.resize(768, 700);
        QTRY_VERIFY(fixture.table->isWideLayout());
        QCOMPARE(fixture.expandedTexts(), QStringList { QStringLiteral("detail 2 3") });
    }

    // A row opened in a page that scrolls is drawn laid out for its new height from its first paint:
    // the page grows before it is drawn, and a form in the row has its fields above its button, not
    // squeezed into the page's old height and drawn over it.
    void tableRowOpensLaidOutForItsFirstPaint_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("openTarget"); // %1 is the row
        QTest::addColumn<QString>("closeTarget");
        QTest::newRow("card") << 360 << QStringLiteral("tableCardBody_%1") << QStringLiteral("tableCardHeader_%1");
        QTest::newRow("grid line") << 1000 << QStringLiteral("tableRow_%1") << QStringLiteral("tableRow_%1");
    }

    void tableRowOpensLaidOutForItsFirstPaint()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, openTarget);
        QFETCH(QString, closeTarget);

        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        // Each open row holds a ParameterEditForm, whose last field and apply button give the
        // paint check two positions to compare.
        options.expandedRowBuilder = [](int rowIndex, const QVariantMap &) -> QWidget * {
            return new ParameterEditForm(ModbusParameter().toRow(rowIndex), {});
        };
        // A page taller than the window once a row is open.
        QWidget window;
        window.resize(windowWidth, 400);
        // The table sits above a stretch inside a page that verticalScrollArea wraps, so the page
        // can grow taller than the 400-pixel window.
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        auto *table = new KorvalisResposiveTable(std::move(options));
        pageLayout->addWidget(table);
        pageLayout->addStretch();
        auto *windowLayout = new QVBoxLayout(&window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        windowLayout->addWidget(verticalScrollArea(QStringLiteral("pageScroll"), page));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits up to 5 seconds for the third row's open target to exist before any tap is made.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QWidget *>(openTarget.arg(2)), 5000);

        // Where the last field and the button stand as the form is painted.
        struct Paint
        {
            int fieldBottom = 0;
            int buttonTop = 0;
        };
        // Set only once per opening, from the form's first paint after it.
        std::optional<Paint> firstPaint;
        QWidget *form = nullptr;
        // Clears the paint hook on every exit from the test, a failed check included, so
        // eventFilter stops calling a lambda whose captured locals are gone.
        const auto stopWatching = qScopeGuard([this] { m_onPaint = {}; });
        // Ignores paints of other objects and every paint after the first one. At the first paint,
        // it records the bottom of functionCodeDropdown and the top of parameterApplyButton in the
        // form's coordinates.
        m_onPaint = [&](QObject *painted) {
            if (painted != form || firstPaint) {
                return;
            }
            const auto *field = CHECKED_CHILD(form, QWidget, "functionCodeDropdown");
            const auto *button = CHECKED_CHILD(form, QWidget, "parameterApplyButton");
            firstPaint
                = Paint { field->mapTo(form, QPoint(0, field->height())).y(), button->mapTo(form, QPoint(0, 0)).y() };
        };
        // Taps a quarter of the way across and at most 10 pixels down, so a tap on a tall target
        // stays near its top edge.
        const auto tap = [&window](const QString &name) {
            QWidget *target = CHECKED_CHILD(&window, QWidget, name);
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 4, qMin(target->height() / 2, 10)));
        };

        // Opened and closed many times: where the fault was found it showed only now and then.
        for (int opening = 0; opening < 60; ++opening) {
            // Reset before each opening, so only the new form's first paint counts.
            firstPaint.reset();
            tap(openTarget.arg(0));
            // The form of this opening; the previous one was waited out at the end of the last
            // pass.
            form = CHECKED_CHILD(&window, ParameterEditForm);
            // With the test object as its filter, the form's paint events pass through eventFilter
            // to m_onPaint.
            form->installEventFilter(this);
            QTRY_VERIFY_WITH_TIMEOUT(firstPaint.has_value(), 5000);
            QVERIFY2(firstPaint->fieldBottom <= firstPaint->buttonTop,
                qPrintable(QStringLiteral("opening %1: the last field ends at %2, the button starts at %3")
                               .arg(opening)
                               .arg(firstPaint->fieldBottom)
                               .arg(firstPaint->buttonTop)));
            form->removeEventFilter(this);
            form = nullptr;
            tap(closeTarget.arg(0));
            // Waits until the closed row's form is gone before the next opening.
            QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<ParameterEditForm *>(), 5000);
        }
    }

    // A flag list shorter than the rows leaves the rest closed and untouchable.
    void tableShortFlags()
    {
        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        *options.expandedFlags = { false };
        TableFixture fixture(1000, options);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        // Row 2 has no flag: the tap adds none, so the list keeps its single entry and nothing
        // opens.
        QTest::mouseClick(CHECKED_CHILD(&fixture.window, QWidget, "tableRow_2"), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(*fixture.flags, QList<bool> { false });
        QVERIFY(fixture.expandedTexts().isEmpty());
    }

    // Every cell of a line is as tall as the tallest; only the last column draws a right-hand line.
    void tableGrid()
    {
        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        options.rows[0][QStringLiteral("name")]
            = QStringLiteral("a long name that wraps over several lines of its cell");
        // A red 1-pixel border; its colour is what the pixel checks below look for.
        options.borderSide = { QColor(Qt::red), 1 };
        TableFixture fixture(1000, options);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        QWidget *line = CHECKED_CHILD(&fixture.window, QWidget, "tableRow_0");
        QTRY_VERIFY(line->height() > CHECKED_CHILD(&fixture.window, QWidget, "tableRow_1")->height());
        // Three drawn texts and the button, as tall as the line but for its rule.
        const QList<TablePart> cells = tableParts(line);
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells.at(0).text, QStringLiteral("a long name that wraps over several lines of its cell"));
        QVERIFY(cells.at(3).control);
        for (int index = 0; index < 3; ++index) {
            // Each drawn cell is one pixel shorter than the line, which leaves room for the
            // 1-pixel rule.
            QCOMPARE(cells.at(index).rect.height(), line->height() - 1);
        }
        // Flex 1, 2, 1, 1 of the width, the last column up to the line's end.
        QVERIFY(qAbs(cells.at(1).rect.width() - 2 * cells.at(0).rect.width()) <= 2);
        // The Count cell's right edge plus one flex-1 width reaches the line's end, which leaves
        // the last share to the Action column.
        QVERIFY(qAbs(cells.at(2).rect.right() + cells.at(0).rect.width() - line->width()) <= 2);

        const QImage image = line->grab().toImage();
        const int middle = line->height() / 2;
        // Maps a widget x into the grabbed image, which can hold more pixels than the widget on a
        // scaled screen.
        const auto pixelAt = [&](int x) { return image.pixelColor(x * image.width() / line->width(), middle); };
        // The Name cell's right edge has no rule, while the line's last pixel column shows the red
        // one.
        QCOMPARE(pixelAt(cells.at(0).rect.right()), QColor(Qt::white));
        QCOMPARE(pixelAt(line->width() - 1), QColor(Qt::red));
    }

    // A theme change redraws the table in the new colours; open rows stay open, since the flags
    // are the caller's and only the caller's rebuild makes them anew.
    void tableFollowsTheTheme_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("tapTarget");
        QTest::newRow("grid") << 1000 << QStringLiteral("tableRow_1");
        QTest::newRow("cards") << 500 << QStringLiteral("tableCardBody_1");
    }

    void tableFollowsTheTheme()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, tapTarget);

        TableFixture fixture(windowWidth);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        // Opens row 1 before the theme switch.
        QTest::mouseClick(CHECKED_CHILD(&fixture.window, QWidget, tapTarget), Qt::LeftButton, {}, QPoint(3, 3));
        // A spot without text: inside a grid cell's padding, or beside a card's lines. A missing line
        // or card fails the test and has no colour.
        const auto fill = [&fixture]() -> QRgb {
            if (fixture.table->isWideLayout()) {
                QWidget *line = CheckedChild::find<QWidget>(&fixture.window, "tableRow_0");
                const QList<TablePart> parts = tableParts(line);
                if (parts.isEmpty()) {
                    return 0;
                }
                const QRect cell = parts.constFirst().rect;
                // A point 4 pixels inside the first cell's top-right corner, which lies in its
                // padding.
                return line->grab().toImage().pixelColor(cell.right() - 4, cell.top() + 4).rgba();
            }
            QWidget *card = CheckedChild::find<QWidget>(&fixture.window, "tableCard_0");
            // 6 pixels from the card's left edge at half its height, beside its text lines.
            return card ? card->grab().toImage().pixelColor(6, card->height() / 2).rgba() : 0;
        };
        // White before the switch.
        QCOMPARE(fill(), QRgb(0xFFFFFFFF));

        m_app->theme().isavalable(true);
        // After isavalable(true) the fill takes the new colour. QTRY waits for the rebuild.
        QTRY_COMPARE(fill(), QRgb(0xFF383C4D));
        // Row 1 is still open, and its content is built again with the rest.
        QCOMPARE(*fixture.flags, (QList<bool> { false, true, false }));
        QCOMPARE(fixture.expandedTexts(), QStringList { QStringLiteral("detail 1 2") });
    }

    // A column may give the text the table draws for a cell instead of the value's own: drawn, not
    // a widget, in the grid and on the cards alike.
    void tableDisplayText_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("grid") << 1000 << QStringLiteral("tableRow_1")
                              << QStringList { QStringLiteral("second"), QStringLiteral("0.1 m") };
        QTest::newRow("card") << 700 << QStringLiteral("tableCardBody_1")
                              << QStringList { QStringLiteral("Name"), QStringLiteral("second"),
                                     QStringLiteral("Value"), QStringLiteral("0.1 m") };
    }

    void tableDisplayText()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, area);
        QFETCH(QStringList, texts);

        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        // Keeps only Name and Value, so no column builds a widget.
        options.columns = { options.columns.at(0), options.columns.at(1) };
        // Draws the value with a space and m after it, so 0.1 becomes 0.1 m.
        options.columns[1].displayText = [](const QString &rowKey, const QVariantMap &row) -> QString {
            return row.value(rowKey).toString() + QStringLiteral(" m");
        };
        TableFixture fixture(windowWidth, options);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        QCOMPARE(drawnTexts(fixture.find(area)), texts);
        // The table has no QLabel children: its texts are painted, and no row is open to add a
        // detail label.
        QVERIFY(fixture.table->findChildren<QLabel *>().isEmpty());
    }

    // A card's line puts its value beside its title while both fit and below it once they do not,
    // following the window both ways.
    void cardLineFollowsTheWidth()
    {
        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        // Row 0 gets a long value, which cannot share a line with its title at 300 pixels.
        options.rows[0][QStringLiteral("value")] = QStringLiteral("a value of some forty characters or so");
        TableFixture fixture(700, options);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        QWidget *body = CHECKED_CHILD(&fixture.window, QWidget, "tableCardBody_0");
        // A card body's parts run Name title, name, Value title, value. The value counts as below
        // its title when its top lies past the title's bottom.
        const auto valueBelowTitle = [body] {
            const QList<TablePart> parts = tableParts(body);
            return parts.at(3).rect.top() > parts.at(2).rect.bottom();
        };
        QTRY_VERIFY(!valueBelowTitle());
        const int wideHeight = body->height();

        fixture.window.resize(300, 700);
        QTRY_VERIFY(valueBelowTitle());
        // Putting the value under its title makes the body taller.
        QVERIFY(body->height() > wideHeight);

        fixture.window.resize(700, 700);
        QTRY_VERIFY(!valueBelowTitle());
        // Back at 700, the body returns to exactly its earlier height.
        QTRY_COMPARE(body->height(), wideHeight);
    }

    // A table of a model switches between its grid and its cards with the window, and is as tall
    // as its rows, also when rows come and go.
    void modelTableLayout_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wide");
        QTest::newRow("one below the breakpoint") << 767 << false;
        QTest::newRow("at the breakpoint") << 768 << true;
    }

    void modelTableLayout()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, wide);

        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels({ QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("File") });
        // Appends rows numbered from the current count + 1, so the second call adds rows 4, 5 and
        // 6.
        const auto addRows = [&model](int count) {
            for (int index = 0; index < count; ++index) {
                const QString number = QString::number(model.rowCount() + 1);
                model.appendRow({ new QStandardItem(number), new QStandardItem(QStringLiteral("name ") + number),
                    new QStandardItem(QStringLiteral("file_%1.jpg").arg(number)) });
            }
        };
        addRows(3);
        QWidget window;
        window.resize(1000, 700);
        auto *layout = new QVBoxLayout(&window);
        // Both options point at column 2, the file name.
        auto *table = new ResponsiveModelTable(&model, { .cardTitleColumn = 2, .actionColumn = 2 });
        layout->addWidget(table);
        layout->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window starts at 1000 and is then resized, so the 767 case crosses the breakpoint
        // after the first layout.
        window.resize(windowWidth, 700);
        QTRY_COMPARE(table->isWideLayout(), wide);
        QVERIFY(table->view()->isVisible());

        const int threeRows = table->view()->height();
        addRows(3);
        QTRY_VERIFY(table->view()->height() > threeRows);
        const int sixRows = table->view()->height();
        // Three more rows add sixRows − threeRows, so a grid's header is whatever of threeRows
        // three rows do not fill. For example, a 30-pixel header and 20-pixel rows give 90 and
        // 150: the difference is 60, the header is 90 − 60 = 30, and 30 + 2 × 60 = 150. Cards have
        // no header, so six rows must be exactly twice the difference.
        const int header = table->isWideLayout() ? threeRows - (sixRows - threeRows) : 0;
        QCOMPARE(header + 2 * (sixRows - threeRows), sixRows);
        // The last row lies wholly inside the view: nothing of it is cut off.
        const QRect last = table->view()->visualRect(table->view()->model()->index(5, 0));
        // Index 5 is the sixth and last row.
        QVERIFY(table->view()->viewport()->rect().contains(last));
    }

    // The table never scrolls itself; moving through its rows with the keyboard scrolls the page
    // around it so that the current row stays in sight.
    void modelTableKeepsTheCurrentRowInSight()
    {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({ QStringLiteral("Id"), QStringLiteral("File") });
        for (int row = 0; row < 200; ++row) {
            model.appendRow(
                { new QStandardItem(QString::number(row)), new QStandardItem(QStringLiteral("f%1").arg(row)) });
        }
        // The table is the scroll area's content, so the area does the scrolling, not the view.
        auto *table = new ResponsiveModelTable(&model, { .cardTitleColumn = 1, .actionColumn = 1 });
        QScrollArea *page = verticalScrollArea(QStringLiteral("page"), table);
        page->resize(1000, 400);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QAbstractItemView *view = table->view();
        view->setFocus();
        // Row 150 lies far below the 400-pixel page.
        view->setCurrentIndex(model.index(150, 0));
        // The page has already scrolled when setCurrentIndex returns, without waiting.
        QVERIFY(page->verticalScrollBar()->value() > 0);
        const QRect current = view->visualRect(model.index(150, 0));
        // The current row's rect, moved from the view's viewport coordinates into the page
        // viewport's.
        const QRect inPage(view->viewport()->mapTo(page->viewport(), current.topLeft()), current.size());
        QVERIFY2(page->viewport()->rect().contains(inPage),
            qPrintable(QStringLiteral("%1,%2").arg(inPage.y()).arg(inPage.bottom())));
        // The page has no parent, so it is deleted here, while model still exists.
        delete page;
    }

    // A long list shows its first rows at once and the rest a few a frame, up to its bound, with the
    // note under the last row; a row made late opens below its own line.
    void longListIsMadeAFewRowsAFrame_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("grid") << 1024;
        QTest::newRow("cards") << 600;
    }

    void longListIsMadeAFewRowsAFrame()
    {
        QFETCH(int, windowWidth);
        const int total = 400;
        const int bound = 250;
        KorvalisResposiveTable::Options options = TableFixture::defaultOptions();
        options.rows.clear();
        for (int index = 0; index < total; ++index) {
            options.rows.append(tableRow(QStringLiteral("row%1").arg(index), index, index));
        }
        options.maximumRows = bound;
        // One flag for each of the 400 rows.
        options.expandedFlags = std::make_shared<QList<bool>>(total, false);
        TableFixture fixture(windowWidth, std::move(options));
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        const QString rowName
            = fixture.table->isWideLayout() ? QStringLiteral("tableRow_%1") : QStringLiteral("tableCard_%1");
        // Right after exposure, rows up to rowsMadeAtOnce − 1 already exist.
        QVERIFY(fixture.find(rowName.arg(KorvalisResposiveTable::rowsMadeAtOnce - 1)));

        // Waits until the table reports that it has stopped making rows.
        QTRY_VERIFY(!fixture.table->isMakingRows());
        QWidget *last = CHECKED_CHILD(&fixture.window, QWidget, rowName.arg(bound - 1));
        // Rows 0 to 249 exist and row 250 does not, because maximumRows bounds what is made.
        QVERIFY(!fixture.find(rowName.arg(bound)));
        auto *note = CHECKED_CHILD(&fixture.window, QLabel, "tableRowLimitNote");
        QCOMPARE(note->text(), QStringLiteral("Only the first 250 of 400 entries are shown."));
        // The note starts at or below the last row's bottom.
        QVERIFY(
            last->mapTo(&fixture.window, QPoint(0, last->height())).y() <= note->mapTo(&fixture.window, QPoint()).y());

        // Opens row 249, one of the rows made late, through toggleRow.
        fixture.table->toggleRow(bound - 1);
        AppFixture::settle();
        auto *detail = CHECKED_CHILD(&fixture.window, QLabel, QStringLiteral("tableExpanded_%1").arg(bound - 1));
        // Each row's count equals its index, so the text reads detail 249 249.
        QCOMPARE(detail->text(), QStringLiteral("detail %1 %1").arg(bound - 1));
        QTRY_VERIFY(detail->isVisible());
        // In the grid, the content must open below the row's own line.
        if (fixture.table->isWideLayout()) {
            QWidget *line = CHECKED_CHILD(&fixture.window, QWidget, rowName.arg(bound - 1));
            QVERIFY(detail->mapTo(&fixture.window, QPoint()).y()
                >= line->mapTo(&fixture.window, QPoint(0, line->height())).y());
        }
    }

protected:
    // Passes each paint event of a watched object to m_onPaint while one is set. It returns the
    // base class's answer, so the paint itself goes ahead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_onPaint) {
            m_onPaint(watched);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Made in initTestCase with the language en and released in cleanupTestCase; theme switches go
    // through it.
    std::unique_ptr<AppFixture> m_app;
    // The paint hook that tableRowOpensLaidOutForItsFirstPaint sets; it is empty at all other
    // times.
    std::function<void(QObject *)> m_onPaint;
};

// QTEST_MAIN supplies main, which creates the application object and runs the test slots.
QTEST_MAIN(TestResponsive)
#include "tst_responsive.moc"

#include "components/responsive_row.h"

#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(ResponsiveSpans)

namespace {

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
        row->setWidthSource([this]() { return windowWidth; });
        for (const ColumnCase &column : columns) {
            auto *widget = new QWidget;
            widget->setMinimumHeight(column.height);
            row->addWidget(widget, column.spans);
            widgets.append(widget);
        }
        container.resize(containerWidth, 500);
    }

    void layOut(int width)
    {
        windowWidth = width;
        row->invalidate();
        row->setGeometry(QRect(QPoint(0, 0), container.size()));
    }

    QWidget container;
    ResponsiveRow *row = nullptr;
    QList<QWidget *> widgets;
    int windowWidth = 1024;
};

} // namespace

class TestResponsive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowPlacement_data()
    {
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QList<ColumnCase>>("columns");
        // An empty rectangle stands for a hidden column.
        QTest::addColumn<QList<QRect>>("expected");

        const ResponsiveSpans everyTier{.xs = 12, .sm = 6, .md = 4, .lg = 3, .xl = 2};
        const struct
        {
            const char *name;
            int width;
            int columnWidth;
        } boundaries[] = {
            {"575 is xs", 575, 120}, {"576 is sm", 576, 60},  {"767 is sm", 767, 60},   {"768 is md", 768, 40},
            {"991 is md", 991, 40},  {"992 is lg", 992, 30},  {"1199 is lg", 1199, 30}, {"1200 is xl", 1200, 20},
            {"0 is xs", 0, 120},
        };
        for (const auto &boundary : boundaries) {
            QTest::newRow(boundary.name) << 12 << boundary.width << QList<ColumnCase>{{everyTier}}
                                         << QList<QRect>{QRect(0, 0, boundary.columnWidth, 10)};
        }

        const ResponsiveSpans xsAndMd{.xs = 6, .md = 3};
        QTest::newRow("sm takes xs") << 12 << 700 << QList<ColumnCase>{{xsAndMd}} << QList<QRect>{QRect(0, 0, 60, 10)};
        QTest::newRow("xl takes md") << 12 << 1500 << QList<ColumnCase>{{xsAndMd}} << QList<QRect>{QRect(0, 0, 30, 10)};
        QTest::newRow("xs defaults to 12")
            << 12 << 1500 << QList<ColumnCase>{{ResponsiveSpans{}}} << QList<QRect>{QRect(0, 0, 120, 10)};
        QTest::newRow("md without xs") << 12 << 500 << QList<ColumnCase>{{ResponsiveSpans{.md = 4}}}
                                       << QList<QRect>{QRect(0, 0, 120, 10)};

        const QList<ColumnCase> hiddenOnNarrow{{ResponsiveSpans{.xs = 0, .md = 6}}, {ResponsiveSpans{.xs = 6}}};
        QTest::newRow("span 0 hidden, takes no place")
            << 12 << 500 << hiddenOnNarrow << QList<QRect>{QRect(), QRect(0, 0, 60, 10)};
        QTest::newRow("span 0 shown again at a wider tier")
            << 12 << 800 << hiddenOnNarrow << QList<QRect>{QRect(0, 0, 60, 10), QRect(60, 0, 60, 10)};

        QTest::newRow("wraps what does not fit, rest of the line empty")
            << 12 << 500 << QList<ColumnCase>{{{.xs = 4}}, {{.xs = 4}}, {{.xs = 6}}, {{.xs = 6}}}
            << QList<QRect>{QRect(0, 0, 40, 10), QRect(40, 0, 40, 10), QRect(0, 10, 60, 10), QRect(60, 10, 60, 10)};
        QTest::newRow("a line is as tall as its tallest column")
            << 12 << 500 << QList<ColumnCase>{{{.xs = 6}, 10}, {{.xs = 6}, 30}, {{.xs = 12}, 5}}
            << QList<QRect>{QRect(0, 0, 60, 30), QRect(60, 0, 60, 30), QRect(0, 30, 120, 5)};
        QTest::newRow("span beyond the segments takes a whole line")
            << 12 << 500 << QList<ColumnCase>{{{.xs = 3}}, {{.xs = 20}}}
            << QList<QRect>{QRect(0, 0, 30, 10), QRect(0, 10, 120, 10)};

        // Four cards with gaps as a dashboard line of 83 segments, 10 pixels a segment.
        const ResponsiveSpans card{.xs = 83, .sm = 40, .md = 20};
        const ResponsiveSpans gap{.xs = 83, .sm = 0, .md = 1};
        const QList<ColumnCase> dashboard{{card}, {gap}, {card}, {gap}, {card}, {gap}, {card}};
        QTest::newRow("83 segments, md: one line")
            << 83 << 1000 << dashboard
            << QList<QRect>{QRect(0, 0, 200, 10),   QRect(200, 0, 10, 10), QRect(210, 0, 200, 10),
                            QRect(410, 0, 10, 10),  QRect(420, 0, 200, 10), QRect(620, 0, 10, 10),
                            QRect(630, 0, 200, 10)};
        QTest::newRow("83 segments, sm: two cards a line")
            << 83 << 600 << dashboard
            << QList<QRect>{QRect(0, 0, 400, 10), QRect(), QRect(400, 0, 400, 10), QRect(),
                            QRect(0, 10, 400, 10), QRect(), QRect(400, 10, 400, 10)};
        QTest::newRow("83 segments, xs: a line each, gaps between")
            << 83 << 400 << dashboard
            << QList<QRect>{QRect(0, 0, 830, 10),  QRect(0, 10, 830, 10), QRect(0, 20, 830, 10),
                            QRect(0, 30, 830, 10), QRect(0, 40, 830, 10), QRect(0, 50, 830, 10),
                            QRect(0, 60, 830, 10)};
    }

    void rowPlacement()
    {
        QFETCH(int, segments);
        QFETCH(int, windowWidth);
        QFETCH(QList<ColumnCase>, columns);
        QFETCH(QList<QRect>, expected);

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
        int height = 0;
        for (const QRect &rect : expected) {
            height = qMax(height, rect.bottom() + 1);
        }
        QCOMPARE(fixture.row->heightForWidth(segments * 10), height);
    }

    // The tier follows the application window, not the room the row has; a widget its owner hid
    // stays hidden whatever the tier.
    void rowFollowsTheWindow()
    {
        QWidget window;
        auto *fixedRoom = new QWidget(&window);
        fixedRoom->setGeometry(0, 0, 120, 100);
        auto *row = new ResponsiveRow(fixedRoom);
        auto *narrowOnly = new QWidget;
        auto *wideOnly = new QWidget;
        auto *hiddenByOwner = new QWidget;
        row->addWidget(narrowOnly, {.xs = 12, .md = 0});
        row->addWidget(wideOnly, {.xs = 0, .md = 6});
        row->addWidget(hiddenByOwner, {.xs = 6});
        hiddenByOwner->hide();

        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(narrowOnly->geometry(), QRect(0, 0, 120, 0));
        QVERIFY(wideOnly->isHidden());

        window.resize(800, 400);
        QTRY_VERIFY(!wideOnly->isHidden());
        QVERIFY(narrowOnly->isHidden());
        QTRY_COMPARE(wideOnly->geometry().width(), 60);
        QVERIFY(hiddenByOwner->isHidden());
        QCOMPARE(row->tier(), ScreenTier::Md);

        window.resize(500, 400);
        QTRY_VERIFY(!narrowOnly->isHidden());
        QVERIFY(wideOnly->isHidden());
        QVERIFY(hiddenByOwner->isHidden());
    }
};

QTEST_MAIN(TestResponsive)
#include "tst_responsive.moc"

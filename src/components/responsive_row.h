#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class WindowWidthWatcher;

// The five width tiers of responsive rows, chosen by the width of the application window:
// xs below 576 logical pixels, sm below 768, md below 992, lg below 1200, xl from 1200.
enum class ScreenTier { Xs, Sm, Md, Lg, Xl };

ScreenTier screenTierForWidth(int windowWidth);

// How many segments of its row a column takes at each tier. A tier without a span of its own
// takes the span of the next smaller tier; xs is 12 unless given. A span of 0 hides the column.
struct ResponsiveSpans
{
    int xs = 12;
    std::optional<int> sm = std::nullopt;
    std::optional<int> md = std::nullopt;
    std::optional<int> lg = std::nullopt;
    std::optional<int> xl = std::nullopt;

    int spanFor(ScreenTier tier) const;
};

// A row of segments (12 unless given) whose columns take a span of segments per window-width
// tier. Columns are placed left to right; a column that does not fit into what is left of its
// line starts a new line and the rest of the line it leaves stays empty. A line is as tall as
// its tallest column. Columns of span 0 are hidden while their tier lasts; widgets hidden by
// their owner stay hidden and take no place. spacing() parts the lines; horizontalSpacing() parts
// the columns that share a line (none unless set).
//
//     auto *row = new ResponsiveRow(83);
//     row->addWidget(card, {.xs = 83, .sm = 40, .md = 20});
class ResponsiveRow : public QLayout
{
    Q_OBJECT

public:
    explicit ResponsiveRow(int segments = 12);
    explicit ResponsiveRow(QWidget *parent, int segments = 12);
    ~ResponsiveRow() override;

    int segments() const { return m_segments; }

    void addWidget(QWidget *widget, const ResponsiveSpans &spans = {});
    void addLayout(QLayout *layout, const ResponsiveSpans &spans = {});
    // An empty column of the given size, such as a gap between cards that only shows on narrow windows.
    void addSpacing(const QSize &size, const ResponsiveSpans &spans = {});
    void addItem(QLayoutItem *item, const ResponsiveSpans &spans);

    ResponsiveSpans spansAt(int index) const;

    // The gap between neighbouring columns of a line. The outer columns still reach the row's sides,
    // columns of the same span are equally wide, and they line up from line to line.
    void setHorizontalSpacing(int spacing);
    int horizontalSpacing() const { return m_horizontalSpacing; }

    // The tier the row lays itself out for now.
    ScreenTier tier() const;

    // Replaces the width of the application window as what chooses the tier (tests set it).
    void setWidthSource(std::function<int()> source);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    struct Column
    {
        QLayoutItem *item = nullptr;
        ResponsiveSpans spans;
        bool hiddenByRow = false;
    };

    struct Placement
    {
        int column = 0;
        QRect rect;
    };

    void init();
    int windowWidth() const;
    int clampedSpan(const Column &column, ScreenTier tier) const;
    bool takesPart(const Column &column, ScreenTier tier) const;
    // Lays the columns out within the given rectangle; gives the height used.
    int arrange(const QRect &rect, ScreenTier tier, QList<Placement> *placements) const;
    void applyVisibility(ScreenTier tier);
    void watchWindow();

    // What a layout pass asks for many times over, kept until the row or anything in it changes
    // (invalidate): the heights of the last few widths and the size hints, each with its tier.
    struct Height
    {
        ScreenTier tier;
        int width;
        int height;
    };
    static constexpr qsizetype cachedHeights = 4;
    mutable QList<Height> m_heights;
    mutable std::optional<std::pair<ScreenTier, QSize>> m_sizeHint;
    mutable std::optional<std::pair<ScreenTier, QSize>> m_minimumSize;

    int m_segments;
    int m_horizontalSpacing = 0;
    QList<Column> m_columns;
    std::function<int()> m_widthSource;
    QPointer<WindowWidthWatcher> m_watcher;
    std::optional<ScreenTier> m_laidOutTier;
    bool m_applyingVisibility = false;
};

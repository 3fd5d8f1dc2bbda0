#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>

#include <functional>

// The application's style as it is, except that it draws every widget with one palette object per
// set of colours. The style keeps the frames and panels it draws in the toolkit's pixmap cache under
// a key that names the palette object: a widget styled by a style sheet gets a palette object of its
// own, so each combo box, spin box or button drawn by the style added entries (and, once the cache
// was full, keys it never gives back) that no other widget could use. Drawn with the shared palette,
// a frame of the same colours, size and state is drawn once and reused; what is drawn is the same.
class SharedPaletteStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the given style; the application's default style when none is given.
    explicit SharedPaletteStyle(QStyle *base = nullptr);

    // Puts one over the application's present style, unless the application already has one.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

    // The palette object shared by every palette of these colours (a copy of `palette` itself
    // when it is the first of them, or when the bound of kept palettes has just been passed).
    QPalette shared(const QPalette &palette) const;

    using Draw = std::function<void(const QStyleOption *)>;

private:
    // `draw` with the option, or with a copy of it holding the shared palette of its colours.
    void drawShared(const QStyleOption *option, bool complex, const Draw &draw) const;

    QPalette sharedByColours(const QPalette &palette) const;

    // More sets of colours than the two themes and their styled widgets use; past it they start over.
    static constexpr qsizetype maximumPalettes = 256;

    mutable QHash<size_t, QPalette> m_palettes;
    // The key of the palette asked for last (a key is never given to another palette) and its answer.
    mutable qint64 m_lastAsked = 0;
    mutable QPalette m_lastShared;
};

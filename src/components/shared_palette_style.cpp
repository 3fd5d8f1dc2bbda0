#include "components/shared_palette_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// `draw` with a copy of the option holding `palette`, when the option is exactly of this class;
// false otherwise, as a copy of another class would lose what its own class adds.
template <typename Option>
bool drawAs(const QStyleOption *option, const QPalette &palette, const SharedPaletteStyle::Draw &draw)
{
    if (option->type != Option::Type || option->version != Option::Version) {
        return false;
    }
    Option copy(*static_cast<const Option *>(option));
    copy.palette = palette;
    draw(&copy);
    return true;
}

template <typename... Options>
bool drawAsAny(const QStyleOption *option, const QPalette &palette, const SharedPaletteStyle::Draw &draw)
{
    return (drawAs<Options>(option, palette, draw) || ...);
}

// The options of complex controls, and the other option classes of the toolkit but a view's item,
// whose drawing the style keeps nothing of. A style tells an option's class by its type and
// version, so a copy of that exact class is all it can read.
bool drawComplex(const QStyleOption *option, const QPalette &palette, const SharedPaletteStyle::Draw &draw)
{
    return drawAsAny<QStyleOptionComboBox, QStyleOptionSpinBox, QStyleOptionSlider, QStyleOptionToolButton,
        QStyleOptionTitleBar, QStyleOptionGroupBox, QStyleOptionSizeGrip>(option, palette, draw);
}

bool drawAnyKnown(const QStyleOption *option, const QPalette &palette, const SharedPaletteStyle::Draw &draw)
{
    return drawAsAny<QStyleOption, QStyleOptionButton, QStyleOptionFrame, QStyleOptionFocusRect, QStyleOptionTab,
               QStyleOptionTabWidgetFrame, QStyleOptionTabBarBase, QStyleOptionHeader, QStyleOptionHeaderV2,
               QStyleOptionToolBar, QStyleOptionProgressBar, QStyleOptionMenuItem, QStyleOptionDockWidget,
               QStyleOptionToolBox, QStyleOptionRubberBand>(option, palette, draw)
        || drawComplex(option, palette, draw);
}

size_t colourKey(const QPalette &palette)
{
    size_t key = 0;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole) {
                continue;
            }
            const QBrush &brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            key = qHashMulti(key, int(brush.style()), quint64(brush.color().rgba64()));
        }
    }
    return key;
}

} // namespace

SharedPaletteStyle::SharedPaletteStyle(QStyle *base)
    : QProxyStyle(base)
{ }

void SharedPaletteStyle::install()
{
    if (qobject_cast<SharedPaletteStyle *>(QApplication::style())) {
        return;
    }
    // The same style the application has now (a platform's own, or one chosen with -style).
    QApplication::setStyle(new SharedPaletteStyle(QStyleFactory::create(QApplication::style()->name())));
}

QPalette SharedPaletteStyle::shared(const QPalette &palette) const
{
    // A widget's parts come one after the other with its palette: its colours are compared once.
    if (palette.cacheKey() != m_lastAsked) {
        m_lastAsked = palette.cacheKey();
        m_lastShared = sharedByColours(palette);
    }
    QPalette same = m_lastShared;
    same.setCurrentColorGroup(palette.currentColorGroup());
    return same;
}

QPalette SharedPaletteStyle::sharedByColours(const QPalette &palette) const
{
    const size_t key = colourKey(palette);
    const auto found = m_palettes.constFind(key);
    if (found == m_palettes.cend()) {
        if (m_palettes.size() >= maximumPalettes) {
            m_palettes.clear();
        }
        m_palettes.insert(key, palette);
        return palette;
    }
    if (*found != palette) {
        // Two sets of colours with one key: the second is drawn with its own palette, as before.
        return palette;
    }
    return *found;
}

void SharedPaletteStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    drawShared(option, false,
        [&](const QStyleOption *withPalette) { QProxyStyle::drawPrimitive(element, withPalette, painter, widget); });
}

void SharedPaletteStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    drawShared(option, false,
        [&](const QStyleOption *withPalette) { QProxyStyle::drawControl(element, withPalette, painter, widget); });
}

void SharedPaletteStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    drawShared(option, true, [&](const QStyleOption *withPalette) {
        QProxyStyle::drawComplexControl(
            control, static_cast<const QStyleOptionComplex *>(withPalette), painter, widget);
    });
}

void SharedPaletteStyle::drawShared(const QStyleOption *option, bool complex, const Draw &draw) const
{
    if (!option) {
        draw(option);
        return;
    }
    const QPalette palette = shared(option->palette);
    if (palette.cacheKey() == option->palette.cacheKey()
        || !(complex ? drawComplex(option, palette, draw) : drawAnyKnown(option, palette, draw))) {
        draw(option);
    }
}

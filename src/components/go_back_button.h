#pragma once

#include <QColor>
#include <QToolButton>

#include <optional>

// The back arrow of a page: closes the current screen (one step back on the navigator).
class GoBackButton : public QToolButton
{
    Q_OBJECT

public:
    explicit GoBackButton(QWidget *parent = nullptr);

    // A colour of its own instead of the theme's text colour, for a page with a ground of its own.
    void setIconColor(const QColor &color);

private:
    void applyTheme();

    std::optional<QColor> m_iconColor;
};

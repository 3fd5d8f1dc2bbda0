#pragma once

#include <QToolButton>

// The back arrow of a page: closes the current screen (one step back on the navigator).
class GoBackButton : public QToolButton
{
    Q_OBJECT

public:
    explicit GoBackButton(QWidget *parent = nullptr);

private:
    void applyTheme();
};

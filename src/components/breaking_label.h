#pragma once

#include <QLabel>

// A plain-text label for long names without spaces, such as file names: it fills each line and
// breaks anywhere, so a narrow window shows the whole name on several lines instead of cutting
// it off or widening the page.
class BreakingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit BreakingLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The height of the text laid out in lines of that width.
    int textHeight(int width) const;
};

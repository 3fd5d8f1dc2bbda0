#pragma once

#include <QLabel>

// A plain-text label for long names without spaces, such as file names and ids: it breaks between
// words where it can (a date from its time) and anywhere inside a word too long for a line, so a
// narrow window shows the whole text on several lines instead of cutting it off or widening the page.
// A name longer than a screenful is cut to a readable length.
class BreakingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit BreakingLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The lines the text is shown in at the label's width, without the blanks they break at.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The height of the text laid out in lines of that width.
    int textHeight(int width) const;
};

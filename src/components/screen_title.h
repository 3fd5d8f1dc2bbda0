#pragma once

#include <QLabel>

// A page title in bold that is cut with an ellipsis when it does not fit its width.
class ScreenTitle : public QLabel
{
    Q_OBJECT

public:
    explicit ScreenTitle(const QString &text, QWidget *parent = nullptr);

    QString fullText() const { return m_fullText; }
    void setFullText(const QString &text);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
};

#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

// An operation card of the home screen: white title and description on a blue gradient that
// shifts while the mouse is over the card. A click anywhere on the card (or Space/Enter while it
// has the focus) runs its action.
class FunctionItem : public QAbstractButton
{
    Q_OBJECT

public:
    FunctionItem(
        const QString &title, const QString &description, std::function<void()> onTap, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString description() const { return m_description; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void animateHover(bool hovered);

    QString m_title;
    QString m_description;
    QVariantAnimation *m_hover;
};

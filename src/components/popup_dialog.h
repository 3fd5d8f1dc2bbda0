#pragma once

#include <QDialog>
#include <QPointer>

class ColorNotifire;
class QFrame;
class QVBoxLayout;

// A modal dialog drawn over the whole navigator: a dimmed layer that takes every click and key,
// with the dialog's card in its middle. A dismissible dialog closes on Escape and on a click
// outside its card; a dialog that is not dismissible ignores both and is closed only by its opener
// (closeDialog, through its DialogHandle) or when the navigator replaces all its screens.
// A closed dialog is hidden at once and deleted when control returns to the event loop.
class PopupDialog : public QDialog
{
    Q_OBJECT

public:
    PopupDialog(QWidget *host, ColorNotifire &theme, bool dismissible);
    ~PopupDialog() override;

    bool isDismissible() const { return m_dismissible; }
    bool isOpen() const { return m_open; }
    // An alert (an error) rather than a plain dialog, for assistive technology.
    bool isAlert() const { return m_alert; }
    void setAlert(bool alert) { m_alert = alert; }

    // The card in the middle of the layer; the content goes into its layout.
    QFrame *card() const { return m_card; }
    QVBoxLayout *cardLayout() const { return m_cardLayout; }
    // The card is at most this wide (the window's width less a margin on narrow windows).
    void setCardWidth(int width);

    // Shows the dialog over its host and moves the keyboard focus into it.
    void openOverHost();
    // Closes the dialog whatever its kind. Safe to call more than once.
    void closeDialog();

    // Escape and a click outside the card end up here: they close only a dismissible dialog.
    void reject() override;
    void accept() override;

Q_SIGNALS:
    // Emitted once, when the dialog closes or is destroyed while open.
    void dialogClosed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void fitToHost();

    bool m_dismissible;
    bool m_open = false;
    bool m_alert = false;
    int m_cardWidth = 400;
    QFrame *m_card;
    QVBoxLayout *m_cardLayout;
    QPointer<QWidget> m_previousFocus;
};

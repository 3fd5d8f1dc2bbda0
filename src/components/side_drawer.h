#pragma once

#include <QPointer>
#include <QWidget>

// A side menu drawn over its host screen: a dimmed layer over the whole screen with the menu's
// panel along its left edge, or its right edge for a screen's end drawer. A click on the dimmed part or Escape closes it; so does the menu
// itself through closeDrawer. A closed drawer is hidden at once and deleted when control returns
// to the event loop, together with the menu it holds. objectName "sideDrawer".
class SideDrawer : public QWidget
{
    Q_OBJECT

public:
    enum class Edge {
        Start,
        End,
    };

    // Opens over the host at once; takes ownership of the panel.
    SideDrawer(QWidget *host, QWidget *panel, Edge edge = Edge::Start);

    // The drawer that holds the given view, or nullptr.
    static SideDrawer *of(const QWidget *view);

    QWidget *panel() const { return m_panel; }
    bool isOpen() const { return m_open; }
    void closeDrawer();

    // The panel's width: this much, or the host's width less a strip for closing it.
    static constexpr int panelWidth = 304;

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void fitToHost();

    QPointer<QWidget> m_host;
    QWidget *m_panel;
    Edge m_edge;
    bool m_open = true;
};

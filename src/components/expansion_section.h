#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

// A titled group that opens and closes: a header with an icon, the title and a chevron, and under
// it the content, shown only while the group is open. Follows the theme.
class ExpansionSection : public QWidget
{
    Q_OBJECT

public:
    // The icon is drawn in the theme's text colour at the given size.
    using IconPainter = std::function<QPixmap(const QColor &color, int size)>;

    ExpansionSection(const QString &title, IconPainter icon, bool expanded, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    QPushButton *header() const { return m_header; }
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    void applyTheme();
    // The chevron of the present state beside the section's icon.
    void showIcon();

    IconPainter m_icon;
    QPushButton *m_header;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
};
